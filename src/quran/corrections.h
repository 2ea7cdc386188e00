#pragma once
// The correction of single verses of the stored Quran text: a verse's vowelled text replaced in
// its sura's whole text (Quran-text database) and as the reader's text (HolyQuran database), the
// built-in corrections of the revised edition applied all at once, and the correction window's
// state and commands apart from its widgets.
#include <QList>
#include <QString>

#include <optional>

namespace DataBase {
class Connection;
}

namespace Quran {

class QuranText;

// A built-in correction: its place in the list, the verse, the verse's revised text, and the
// text it corrects.
struct BuiltInEntry {
    int number = 0;
    int sura = 0;
    int verse = 0;
    QString text;
    QString unrevised;
};
// The built-in corrections whose revised text this program holds (verses 2:14 and 18:26, the
// ones the revision steps recognise), in list order.
const QList<BuiltInEntry> &BuiltInEntries();
// frmFix.BuiltInFix: entry n as "sura,verse,text"; empty for a number the list does not hold.
QString BuiltInFix(int n);

// frmFix.FixAia: the verse's current text (cut out of its sura, blanks made single) replaced by
// " newAia " at every place in the sura's whole text, double blanks halved once, and the reader's
// text of the verse set to newAia (when holyQuran is given and open). One change over both
// databases: on failure neither is changed. False with the reason.
bool FixAia(QuranText &quran, DataBase::Connection *holyQuran, int sura, int verse, const QString &newAia,
            QString *why = nullptr);
// frmFix.doFixes: every built-in correction whose verse still holds the text it corrects (a
// verse revised already, or edited since, is left as it is), then the Quran-text sura texts
// copied into the HolyQuran database's Soras; all in one change. The revised texts are written
// as the shipped edition writes them, so a corrected verse reads as the rest of the text.
bool doFixes(QuranText &quran, DataBase::Connection *holyQuran, QString *why = nullptr);

// The correction window's state and commands. Callers fill the four texts and leave txtQuran
// locked.
class FixModel {
public:
    FixModel(QuranText &quran, DataBase::Connection *holyQuran, bool arabic)
        : quran_(quran), holy_(holyQuran), arabic_(arabic)
    {}

    QString txtSearch, txtQuran, txtSora, txtAia;
    bool locked = true;         // txtQuran
    QString UnlockedAia;        // txtQuran's text when it was unlocked
    bool quranWritten = false;  // txtQuran light yellow: its text is (or was) recorded
    bool searchWritten = false; // txtSearch light yellow
    int fontSize = 26;          // txtQuran's points

    // "Fix": the verse's correction recorded in Fixes. False with a message in the interface
    // language (the boxes keep what they hold).
    bool cmdFix_Click(QString *why);
    // "Fix DB": the verse's search form rewritten from txtQuran.
    bool cmdFixDB_Click(QString *why);
    // "FixALL": the built-in corrections.
    bool cmdFixAll_Click(QString *why);
    void cmdUnlock_Click();
    void cmdOriginal_Click();
    void cmdFontM_Click();
    void cmdFontP_Click();

private:
    // The verse named by the two boxes; none (with the message) unless both are verse numbers.
    std::optional<std::pair<int, int>> verse(QString *why) const;
    QString said(const char *english, const char *arabic, const QString &detail = {}) const;
    QuranText &quran_;
    DataBase::Connection *holy_;
    bool arabic_;
};

} // namespace Quran
