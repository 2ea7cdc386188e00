/*
 * Brings the stored Quran text up to its revised form, by a signed data file or by replacements
 * built into the program. UpdateQuranText decides whether the file is needed and where it comes
 * from, then ImportFixFile reads it, has VerifySigned check the raw bytes, and only then lets
 * ReadFixFields and ImportFixFields turn them into database rows. SplitField breaks each sura's
 * field into verses before the first write. FixKnownTexts is a separate path that needs no file
 * and no key. The public functions that change the text through a QuranText reload it around their
 * writes, because their tests compare against the text it returns.
 */
#include "quran/revisions.h"

#include "core/database/recordset.h"
#include "core/helpers/notinstalled.h"
#include "platform/numbers/numbers.h"
#include "platform/system/codepage.h"
#include "platform/system/userstore.h"
#include "quran/corrections.h"
#include "quran/qurantext.h"
#include "quran/textchange.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <sodium.h>

namespace Quran {

// Matched with contains, character by character, so the order of the vowel marks counts: the same
// verse with its marks in another order would not be recognised as the old edition.
const QString UnrevisedVerse2_14 =
    QString::fromUtf16(u"وَإِذَا لَقُواْ الَّذِينَ آمَنُواْ قَالُواْ آمَنَّا وَإِذَا خَلَوْاْ إِلَى شَيَاطِينِهِمْ قَالُواْ إِنَّا مَعَكْمْ إِنَّمَا نَحْنُ مُسْتَهْزِءُونَ");
const QString UnrevisedVerse18_26 = QString::fromUtf16(
    u"قُلِ اللَّهُ أَعْلَمُ بِمَا لَبِثُوا لَهُ غَيْبُ السَّمَاوَاتِ وَالْأَرْضِ أَبْصِرْ بِهِ وَأَسْمِعْ لَهُمْ مِنْ دُونِهِ مِنْ وَلِيٍّ وَلَا يُشْرِكُ فِي حُكْمِهِ أَحَدًا");

namespace {
const QString kOld40_18 =
    QString::fromUtf16(u"وَأَنْذِرْهُمْ يَوْمَ الْآَزِفَةِ إِذِ الْقُلُوبُ لَدَى الْحَنَاجِرِ كَاظِمِينَ مَا لِلظَّالِمِينَ مِنْ حَمِيمٍ وَلَا شَفِيعٍ يُطَاعُ");
const QString kOld53_57 = QString::fromUtf16(u"أَزِفَتِ الْآَزِفَةُ");

// Only the alef with madda becomes the alef with hamza; the rest of the verse, its last damma
// included, stays as it is.
QString hamzaForMadda(QString text) { return text.replace(QChar(0x0622), QChar(0x0623)); }
} // namespace

// Built from the constants above, which must stay defined before this list because globals of one
// source file are initialised from top to bottom. Each new text no longer contains its old one, so
// a later run finds nothing more to replace.
const QList<Replacement> KnownReplacements = {
    {40, kOld40_18, hamzaForMadda(kOld40_18)},
    {53, kOld53_57, hamzaForMadda(kOld53_57)},
};

QString FixPublicKey()
{
    // Trimmed so that a setting holding only blanks counts as unset.
    return Platform::GetSetting(Platform::AppName, QStringLiteral("Settings"), QStringLiteral("QuranFixKey"), QString())
        .trimmed();
}

// Checks cheap conditions first and the signature last; each refusal passes through fail, so the
// caller gets one reason and false. It expects the bytes exactly as they were signed, before any
// text conversion.
bool VerifySigned(const QByteArray &data, const QByteArray &signature, const QString &publicKey, QString *why)
{
    const auto fail = [why](const char *reason) {
        if (why)
            *why = QString::fromLatin1(reason);
        return false;
    };
    if (publicKey.trimmed().isEmpty())
        return fail("no makers' key is set to check it with");
    // sodium_init returns 1 when the library is already running, so only a negative result is a
    // failure and repeated calls are fine.
    if (sodium_init() < 0)
        return fail("the signature library could not start");
    // Decoding is strict because Qt's default skips characters that are not base64, and a damaged
    // key would then still decode to something. Blanks and line ends around the key are trimmed
    // first, since strict decoding would reject them.
    const auto key =
        QByteArray::fromBase64Encoding(publicKey.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // The size must be tested here: the verify call below takes bare pointers for the key and the
    // signature, with no lengths, and would read past a shorter array.
    if (!key || key.decoded.size() != qsizetype(crypto_sign_PUBLICKEYBYTES))
        return fail("the public key is not a key");
    const auto sig = QByteArray::fromBase64Encoding(signature.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    // A signature file that could not be opened arrives here as an empty array, decodes to zero
    // bytes and is refused for its size.
    if (!sig || sig.decoded.size() != qsizetype(crypto_sign_BYTES))
        return fail("the signature is not a signature");
    if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(sig.decoded.constData()),
                                    reinterpret_cast<const unsigned char *>(data.constData()),
                                    static_cast<unsigned long long>(data.size()),
                                    reinterpret_cast<const unsigned char *>(key.decoded.constData()))
        != 0)
        return fail("the signature does not match");
    return true;
}

// Walks the text once with i as the read position. For example, the line "a, b" x, c with its
// first part in double quotes gives two fields: a, b and c; the comma inside the quotes does not
// split, and the x after them is dropped.
QStringList ReadFixFields(const QString &text)
{
    QStringList fields;
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto lineEnd = [](QChar c) { return c == u'\r' || c == u'\n'; };
    while (i < n) {
        // Blanks at the very end of the text stop the loop here, so they do not add an empty
        // field.
        while (i < n && (text[i] == u' ' || text[i] == u'\t'))
            ++i;
        if (i >= n)
            break;
        QString field;
        if (text[i] == u'"') {
            const qsizetype close = text.indexOf(u'"', i + 1);
            // Without a closing quote the field takes all the remaining text and i becomes n + 1,
            // which is why each later read tests i < n first.
            const qsizetype end = close < 0 ? n : close;
            field = text.mid(i + 1, end - i - 1);
            i = end + 1;
            // whatever follows the closing quote up to the delimiter is not part of the field
            while (i < n && text[i] != u',' && !lineEnd(text[i]))
                ++i;
        } else {
            const qsizetype start = i;
            while (i < n && text[i] != u',' && !lineEnd(text[i]))
                ++i;
            field = TrimBlanks(text.mid(start, i - start));
        }
        // One comma or one line end (CR, LF or CR LF) is consumed per field. A delimiter at the
        // very end adds no field, but a blank line in the middle adds an empty one, which
        // SplitField then refuses instead of letting the following suras shift unnoticed.
        if (i < n && text[i] == u',') {
            ++i;
        } else {
            if (i < n && text[i] == u'\r')
                ++i;
            if (i < n && text[i] == u'\n')
                ++i;
        }
        fields << field;
    }
    return fields;
}

// Cuts the field at each bracketed number. "abc (1) def (2)" gives verse 1 with "abc " and verse 2
// with "def ". On false, out may already hold the verses read before the fault.
bool SplitField(const QString &field, int sura, QList<FieldVerse> &out, QString *why)
{
    out.clear();
    QString rest = field;
    int last = 0;
    while (!rest.isEmpty()) {
        const qsizetype open = rest.indexOf(u'(');
        if (open < 0) {
            if (why)
                *why = QStringLiteral("text after the last verse of sura %1: %2").arg(sura).arg(rest.left(40));
            return false;
        }
        const qsizetype close = rest.indexOf(u')', open);
        if (close < 0) {
            if (why)
                *why = QStringLiteral("File Error at %1,%2").arg(sura).arg(last);
            return false;
        }
        double number = 0;
        // The range is tested before the cast, so the cast stays within int; the last comparison
        // refuses fractions, as 2.5 becomes 2 and differs.
        if (!Common::StrictNumber(rest.mid(open + 1, close - open - 1), number) || number < 1 || number > 999
            || number != static_cast<int>(number)) {
            if (why)
                *why = QStringLiteral("File Error at %1,%2: \"%3\" is not a verse number")
                           .arg(sura)
                           .arg(last)
                           .arg(rest.mid(open + 1, close - open - 1));
            return false;
        }
        // Kept for the messages, which name the last verse read well; 0 there means the fault lies
        // before the first one.
        last = static_cast<int>(number);
        out << FieldVerse{last, rest.left(open)};
        rest = rest.mid(close + 1).trimmed();
    }
    if (out.isEmpty()) {
        if (why)
            *why = QStringLiteral("sura %1 holds no verse").arg(sura);
        return false;
    }
    return true;
}

bool ImportFixFields(const QStringList &fields, DataBase::Connection &quranText, DataBase::Connection *holyQuran,
                     QString *why)
{
    // With a null or closed second database, only the Quran-text database is written.
    const bool holy = holyQuran && holyQuran->isOpen();
    QSqlQuery rows(quranText.db());
    rows.setForwardOnly(true);
    if (!rows.exec(QStringLiteral("SELECT SoraNo FROM Soras ORDER BY SoraNo"))) {
        if (why)
            *why = rows.lastError().text();
        return false;
    }
    // Fields are matched by position to this sorted list, so field i belongs to the i-th stored
    // sura number.
    QList<int> suras;
    while (rows.next())
        suras << rows.value(0).toInt();
    rows.finish();
    // every field is read before anything is written: a fault anywhere leaves the text as it was
    const qsizetype count = std::min(fields.size(), suras.size());
    QList<QList<FieldVerse>> verses(count);
    for (qsizetype i = 0; i < count; ++i)
        if (!SplitField(fields[i], suras[i], verses[i], why))
            return false;

    // Both databases join the change before the first update. Each early return below leaves
    // without commit, so a failure in the second database also withdraws what was written to the
    // first.
    TextChange change;
    if (!change.take(&quranText, why) || !change.take(holy ? holyQuran : nullptr, why))
        return false;
    const auto exec = [why](QSqlQuery &q) {
        if (q.exec())
            return true;
        if (why)
            *why = q.lastError().text();
        return false;
    };
    for (qsizetype i = 0; i < count; ++i) {
        QSqlQuery q(quranText.db());
        q.prepare(QStringLiteral("UPDATE Soras SET Sora = ? WHERE SoraNo = ?"));
        q.addBindValue(fields[i]);
        q.addBindValue(suras[i]);
        if (!exec(q))
            return false;
        if (!holy)
            continue;
        QSqlQuery h(holyQuran->db());
        h.prepare(QStringLiteral("UPDATE Soras SET Sora = ? WHERE SoraNo = ?"));
        h.addBindValue(fields[i]);
        h.addBindValue(suras[i]);
        if (!exec(h))
            return false;
        for (const FieldVerse &v : verses[i]) {
            QSqlQuery a(holyQuran->db());
            a.prepare(QStringLiteral("UPDATE Quran SET AiaRead = ? WHERE SoraNo = ? AND AiaNo = ?"));
            a.addBindValue(v.text);
            a.addBindValue(suras[i]);
            a.addBindValue(v.verse);
            if (!exec(a))
                return false;
            // An update that matches no row is not an SQL error, so it must be caught by its
            // count. A field naming verse 1:8, for instance, affects 0 rows and ends the import
            // before commit.
            if (a.numRowsAffected() != 1) {
                if (why)
                    *why = QStringLiteral("no verse %1:%2 in the HolyQuran database").arg(suras[i]).arg(v.verse);
                return false;
            }
        }
    }
    return change.commit(why);
}

namespace {

QString inLanguage(const RevisionHost &host, const char *english, const char *arabic)
{
    return host.arabic() ? QString::fromUtf8(arabic) : QString::fromUtf8(english);
}

} // namespace

// Returns true only after the import is committed; each failure has been reported to the user by
// then, so callers need no message of their own.
bool ImportFixFile(QuranText &quran, DataBase::Connection *holyQuran, RevisionHost &host)
{
    const QDir folder(host.programFolder());
    const QString title = QStringLiteral("Rovuzu");
    const auto failed = [&](const QString &reason) {
        host.report(inLanguage(host, "Error Updating Files ", "خطأ في تحديث الملفات ") + reason, title);
        return false;
    };
    QFile file(folder.filePath(FixFileName));
    if (!file.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("%1: %2").arg(file.fileName(), file.errorString()));
    // The file is read once, and the same bytes are verified and then imported, so a change on
    // disk in between cannot matter.
    const QByteArray data = file.readAll();
    file.close();
    QFile sigFile(folder.filePath(FixSignatureName));
    const QByteArray signature = sigFile.open(QIODevice::ReadOnly) ? sigFile.readAll() : QByteArray();
    QString why;
    if (!VerifySigned(data, signature, host.publicKey(), &why)) {
        host.report(inLanguage(host, "The revised Quran text is not signed by the makers; it was not used. ",
                               "نص المصحف المحدث غير موقع من المصدر؛ لم يتم استعماله. ")
                        + why,
                    QStringLiteral("Updating Qorvi"));
        return false;
    }
    host.busy(true);
    // The isOpen test comes first because connection() is dereferenced for the import. Conversion
    // from the ANSI code page waits until here, as the signature covers the raw bytes.
    const bool ok = quran.isOpen()
        && ImportFixFields(ReadFixFields(Platform::fromAnsi(data)), *quran.connection(), holyQuran, &why);
    // Reloaded on success and on failure alike, so the text in use matches what is stored.
    quran.Reload();
    host.busy(false);
    if (!ok)
        return failed(quran.isOpen() ? why : QStringLiteral("the Quran database is not open"));
    host.inform(host.arabic() ? QStringLiteral("تم التحديث بنجاح\r\n\r\nالحمد لله")
                              : QStringLiteral("Updated Successfully\r\n\r\n"));
    host.setQuranNeedsFix(false);
    return true;
}

// Returns early when sura 2 cannot be read, or when it lacks the old verse and the reader has not
// raised its flag. Otherwise it needs a key, then the user's consent, then the file.
void UpdateQuranText(QuranText &quran, DataBase::Connection *holyQuran, RevisionHost &host)
{
    quran.Reload();
    SuraRow row;
    if (!quran.Sura(2, row))
        return;
    if (!row.Sora.contains(UnrevisedVerse2_14) && !host.quranNeedsFix())
        return;
    const QString unrevised = host.arabic()
        ? QStringLiteral("نسخة المصحف الشريف غير مدققة وبها اخطاء في تشكيل الحركات\r\n\r\n")
        : QStringLiteral("Quran Text is Not Revised\r\n\r\n");
    // without the makers' key no revised text can be checked, wherever it comes from: the user
    // is told so, and nothing is offered or fetched
    if (host.publicKey().isEmpty()) {
        host.inform(unrevised + Common::NoDownloadKeyText(host.arabic()));
        return;
    }
    const QDir folder(host.programFolder());
    const QString text = folder.filePath(FixFileName), sig = folder.filePath(FixSignatureName);
    const bool here = QFile::exists(text);
    // The Arabic prompt puts the Latin file name between the isolate marks U+2066 and U+2069, so
    // that it keeps its left-to-right order inside right-to-left text.
    const QString offer = unrevised
        + (here ? (host.arabic() ? QStringLiteral("استعمال النص المدقق الموجود في مجلد البرنامج (%1)؟")
                                       .arg(QChar(0x2066) + FixFileName + QChar(0x2069))
                                 : QStringLiteral("Use the revised text in the program folder (%1)?").arg(FixFileName))
                : (host.arabic()
                       ? QStringLiteral("تنزيل النص المدقق من موقع الانترنت؟ لا يستعمل الا اذا صح توقيع المصدر.")
                       : QStringLiteral("Download the revised text from the mirror site? It is used only when "
                                        "the makers' signature holds.")));
    if (!host.askYesNo(offer))
        return;
    // A file that already lay in the folder is kept even when its import fails; only downloaded
    // files are deleted below.
    if (here) {
        ImportFixFile(quran, holyQuran, host);
        return;
    }
    const QString site = host.mirrorSite();
    // The signature comes first, and its failure skips the larger step. Both files are then
    // removed, because the next run tests only for the text file and would take a leftover one as
    // ready to use.
    if (!host.download(site + QStringLiteral("/") + FixSignatureName, sig)
        || !host.download(site + QStringLiteral("/") + FixFileName, text)) {
        QFile::remove(sig);
        QFile::remove(text);
        host.report(inLanguage(host, "Could Not Download Updates", "تعذر تنزيل التحديثات"), QStringLiteral("Rovuzu"));
        return;
    }
    if (!ImportFixFile(quran, holyQuran, host)) {
        // a downloaded file that was not used goes, so that the next offer fetches it again
        QFile::remove(sig);
        QFile::remove(text);
    }
}

// Safe to repeat on each load: a step runs only while its old text is still found. The second
// database is used by doFixes alone; the loop updates just the Quran-text database.
bool FixKnownTexts(QuranText &quran, DataBase::Connection *holyQuran, QString *why)
{
    quran.Reload();
    SuraRow row;
    if (quran.Sura(18, row) && row.Sora.contains(UnrevisedVerse18_26) && !doFixes(quran, holyQuran, why))
        return false;
    for (const Replacement &r : KnownReplacements) {
        if (!quran.Sura(r.sura, row) || !row.Sora.contains(r.from))
            continue;
        QSqlQuery q(quran.connection()->db());
        q.prepare(QStringLiteral("UPDATE Soras SET Sora = ? WHERE SoraNo = ?"));
        // Replaces the verse inside a copy of the whole sura, so its other verses are written back
        // unchanged.
        q.addBindValue(QString(row.Sora).replace(r.from, r.to));
        q.addBindValue(r.sura);
        const bool ok = q.exec();
        // The next round reads its sura through quran, so the reload must follow each write.
        quran.Reload();
        if (!ok) {
            if (why)
                *why = q.lastError().text();
            return false;
        }
    }
    return true;
}

} // namespace Quran
