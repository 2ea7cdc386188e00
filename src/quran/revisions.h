#pragma once
// Revisions of the stored Quran text, run each time the search window loads:
//  - an older edition (recognised by its verse 2:14, or flagged by the reader) is offered the
//    revised text, a data file from the makers' site signed with their Ed25519 key; the file is
//    checked against the key that ships with the program before anything is read from it, and
//    imported into both Quran databases as one change;
//  - fixed replacements in suras 40 and 53, and the built-in verse corrections when sura 18
//    still holds its unrevised verse 18:26.
// Nothing is downloaded as a program, and nothing is run.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace DataBase {
class Connection;
}

namespace Quran {

class QuranText;

// The texts the revisions look for and what they become (shadda before its vowel sign).
extern const QString UnrevisedVerse2_14;
extern const QString UnrevisedVerse18_26;
struct Replacement {
    int sura;
    QString from;
    QString to;
};
// Verses 40:18 and 53:57.
extern const QList<Replacement> KnownReplacements;

// The revised text's file and its detached signature (base64 of the 64 signature bytes), both in
// the program folder and both fetched from the makers' site under these names.
inline const QString FixFileName = QStringLiteral("FixQorvi.txt");
inline const QString FixSignatureName = QStringLiteral("FixQorvi.txt.sig");

// The makers' public key (base64 of its 32 bytes) that the revised text must be signed with:
// the settings store's "Settings" / "QuranFixKey"; empty when unset (the program then uses the
// makers' download key, and without one nothing is accepted).
QString FixPublicKey();

// True when signature (base64) is a valid Ed25519 signature of data under publicKey (base64).
// Otherwise false, with the reason in why.
bool VerifySigned(const QByteArray &data, const QByteArray &signature, const QString &publicKey,
                  QString *why = nullptr);

// The fields of the revised text's file, by the delimited-field rule: one field per line, leading
// blanks skipped, a field that begins with a double quote runs to the next double quote (which
// may lie on a later line), any other field ends at the first comma or at the line end.
QStringList ReadFixFields(const QString &text);

// One field's verses: the text before each "(" (a blank before it kept) and the number between
// it and the next ")"; the rest trimmed of blanks after each ")".
struct FieldVerse {
    int verse = 0;
    QString text;
};
// False with the reason when the field is not in that form ("File Error at sura,lastVerse" for a
// "(" without ")", text after the last verse number, a verse number that is not a number).
bool SplitField(const QString &field, int sura, QList<FieldVerse> &out, QString *why);

// Imports the revised text's fields into the Quran-text database's Soras (field i to sura i, as
// many as the table has rows) and, when holyQuran is given and open, into its Soras and the
// verses' AiaRead. Everything is checked before anything is written, and each database changes
// in one transaction: on failure neither database is changed. False with the reason.
bool ImportFixFields(const QStringList &fields, DataBase::Connection &quranText, DataBase::Connection *holyQuran,
                     QString *why);

// What the revision steps need of the program around them.
class RevisionHost {
public:
    virtual ~RevisionHost() = default;
    virtual bool arabic() const = 0;
    virtual QString programFolder() const = 0;
    // The program's themed box (scheme 7, icon 9) with "Yes" / "No"; true for "Yes".
    virtual bool askYesNo(const QString &prompt) = 0;
    // The program's themed box with "OK" (scheme 7, icon 9).
    virtual void inform(const QString &prompt) = 0;
    // The plain report box.
    virtual void report(const QString &prompt, const QString &title) = 0;
    // The makers' site in use (the mirror's base address).
    virtual QString mirrorSite() = 0;
    // Fetches url into file; true only when the whole file arrived.
    virtual bool download(const QString &url, const QString &file) = 0;
    virtual QString publicKey() = 0;
    // The reader found the unrevised text (a successful import clears it).
    virtual bool quranNeedsFix() const = 0;
    virtual void setQuranNeedsFix(bool on) = 0;
    // The hourglass around the import.
    virtual void busy(bool on) = 0;
};

// frmQuran.UpdateQuranText: the offer, the download of the signed file (when none lies in the
// program folder), its check and its import.
void UpdateQuranText(QuranText &quran, DataBase::Connection *holyQuran, RevisionHost &host);
// frmQuran.ImportFixFile on the file in the program folder: checked, imported, reported.
bool ImportFixFile(QuranText &quran, DataBase::Connection *holyQuran, RevisionHost &host);
// frmQuran.FixKnownTexts: the built-in corrections when sura 18 is unrevised, then the fixed
// replacements. False with the reason when a step could not be saved (nothing of it changed).
bool FixKnownTexts(QuranText &quran, DataBase::Connection *holyQuran, QString *why = nullptr);

} // namespace Quran
