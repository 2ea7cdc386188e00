/*
 * Writes corrected verses into two databases and carries out the commands of the correction
 * window. A correction goes through fixOne, which replaces the verse inside its sura's text and
 * then sets the reader's copy. FixAia and doFixes run it inside a TextChange: both connections are
 * taken before the first write, commit comes last, and a failure on the way leads to a rollback.
 * Both reload the QuranText before reading and again at the end, whatever the outcome. FixModel's
 * three fix commands record into Fixes, update the search text, or call doFixes.
 */
#include "quran/corrections.h"

#include "core/database/recordset.h"
#include "core/helpers/text.h"
#include "platform/numbers/numbers.h"
#include "quran/fixes.h"
#include "quran/qurantext.h"
#include "quran/revisions.h"
#include "quran/searchform.h"
#include "quran/textchange.h"

#include <QSqlError>

#include <algorithm>
#include <cmath>
#include <QSqlQuery>

namespace Quran {

namespace {

// The shadda before the vowel written on the same letter, as the reading text has it (an editor
// may keep the canonical order, vowel first).
QString shaddaFirst(QString text)
{
    // After a swap the index steps back, so that with the loop's increment the pair to the left is
    // tested next. A shadda behind two vowel marks thus moves past both; the lower bound of 0
    // makes the next test start at 1 again.
    for (qsizetype i = 1; i < text.size(); ++i)
        if (text[i] == QChar(0x0651) && text[i - 1] >= QChar(0x064B) && text[i - 1] <= QChar(0x0650)) {
            std::swap(text[i], text[i - 1]);
            i = std::max<qsizetype>(0, i - 2);
        }
    return text;
}

// line is "sura,verse,text". Only the third part is kept as the text, so the text itself must hold
// no ASCII comma.
BuiltInEntry entry(int number, const QString &line, const QString &unrevised)
{
    const QStringList parts = line.split(u',');
    return BuiltInEntry{number, parts.value(0).toInt(), parts.value(1).toInt(), shaddaFirst(parts.value(2)), unrevised};
}

// Repeats until no double blank is left: four blanks become two, then one. Used on both sides of a
// comparison, so spacing alone does not make two texts differ.
QString singleBlanks(const QString &text)
{
    QString t = TrimBlanks(text);
    while (t.contains(QStringLiteral("  ")))
        t.replace(QStringLiteral("  "), QStringLiteral(" "));
    return t;
}

bool isOpen(DataBase::Connection *cn) { return cn && cn->isOpen(); }

// The query must be prepared and its values bound already. why may be null.
bool run(QSqlQuery &q, QString *why)
{
    if (q.exec())
        return true;
    if (why)
        *why = q.lastError().text();
    return false;
}

// The correction of one verse, inside a change that holds both connections.
bool fixOne(QuranText &quran, DataBase::Connection *holy, int sura, int verse, const QString &newAia, QString *why)
{
    // The blanks are made single before the search, so the verse is looked for in the sura in that
    // form.
    QString found = quran.getAia(sura, verse).text;
    while (found.contains(QStringLiteral("  ")))
        found.replace(QStringLiteral("  "), QStringLiteral(" "));
    SuraRow row;
    if (quran.Sura(sura, row)) {
        // The new text brings a blank on each side. Where the sura already had one there, two now
        // stand together, and the pass below makes them one.
        QString text = row.Sora;
        // an empty find changes nothing, as the classic replace does
        if (!found.isEmpty())
            text.replace(found, QStringLiteral(" ") + TrimBlanks(newAia) + QStringLiteral(" "));
        // one pass: a run of three or more blanks is shortened, not made single
        text.replace(QStringLiteral("  "), QStringLiteral(" "));
        QSqlQuery q(quran.connection()->db());
        q.prepare(QStringLiteral("UPDATE Soras SET Sora = ? WHERE SoraNo = ?"));
        q.addBindValue(text);
        q.addBindValue(sura);
        if (!run(q, why))
            return false;
        // Later reads in the same change, such as the next entry in doFixes or copySuras, must see
        // the sura just written.
        quran.Reload();
    }
    // The reader's copy is written even when the sura was not found above. Without an open second
    // database this step is skipped and counts as success.
    if (isOpen(holy)) {
        QSqlQuery q(holy->db());
        q.prepare(QStringLiteral("UPDATE Quran SET AiaRead = ? WHERE SoraNo = ? AND AiaNo = ?"));
        q.addBindValue(TrimBlanks(newAia));
        q.addBindValue(sura);
        q.addBindValue(verse);
        if (!run(q, why))
            return false;
    }
    return true;
}

// Copies the suras in their state after the corrections, so it must run after the last fixOne and
// before the commit. Without an open target there is nothing to do, which is success.
bool copySuras(QuranText &quran, DataBase::Connection *holy, QString *why)
{
    if (!isOpen(holy))
        return true;
    QSqlQuery rows(holy->db());
    rows.setForwardOnly(true);
    if (!rows.exec(QStringLiteral("SELECT SoraNo FROM Soras"))) {
        if (why)
            *why = rows.lastError().text();
        return false;
    }
    // The numbers are collected and the SELECT is finished first, so no read is still open on the
    // table while its rows are updated.
    QList<int> suras;
    while (rows.next())
        suras << rows.value(0).toInt();
    rows.finish();
    for (int s : suras) {
        SuraRow row;
        // A sura that the source does not have keeps its old text in the target.
        if (!quran.Sura(s, row))
            continue;
        QSqlQuery q(holy->db());
        q.prepare(QStringLiteral("UPDATE Soras SET Sora = ? WHERE SoraNo = ?"));
        q.addBindValue(row.Sora);
        q.addBindValue(s);
        if (!run(q, why))
            return false;
    }
    return true;
}

} // namespace

const QList<BuiltInEntry> &BuiltInEntries()
{
    // The list of the revised edition has 286 entries; this program holds the text of the two
    // that the revision steps are known by. The others are not guessed. Each revised text is the
    // shipped edition's reading text of the verse (its spelling: "السَّمَاوَاتِ", not the older
    // "السَّمَوَاتِ" the list once carried), so a corrected verse reads as every other one.
    static const QList<BuiltInEntry> entries = {
        entry(1,
              QString::fromUtf16(
                  u"2,14,وَإِذَا لَقُواْ الَّذِينَ آمَنُواْ قَالُوٓاْ آمَنَّا وَإِذَا خَلَوْاْ إِلَى شَيَاطِينِهِمْ قَالُوٓاْ إِنَّا مَعَكُمْ إِنَّمَا نَحْنُ مُسْتَهْزِءُونَ"),
              UnrevisedVerse2_14),
        entry(55,
              QString::fromUtf16(u"18,26,قُلِ اللَّهُ أَعْلَمُ بِمَا لَبِثُواْ لَهُ غَيْبُ السَّمَاوَاتِ وَالْأَرْضِ أَبْصِرْ بِهِ وَأَسْمِعْ مَا لَهُم مِّن دُونِهِ مِن "
                                 u"وَلِيٍّ وَلَا يُشْرِكُ فِي حُكْمِهِٓ أَحَدًا"),
              UnrevisedVerse18_26),
    };
    return entries;
}

// The number is the entry's place in the full list, not an index here: 55 gives "18,26," and the
// text, while 2 gives an empty string.
QString BuiltInFix(int n)
{
    for (const BuiltInEntry &e : BuiltInEntries())
        if (e.number == n)
            return QStringLiteral("%1,%2,%3").arg(e.sura).arg(e.verse).arg(e.text);
    return {};
}

bool FixAia(QuranText &quran, DataBase::Connection *holyQuran, int sura, int verse, const QString &newAia, QString *why)
{
    if (!quran.isOpen()) {
        if (why)
            *why = QStringLiteral("The Quran database is not open");
        return false;
    }
    TextChange change;
    quran.Reload();
    // The chain stops at the first step that fails, so nothing is written unless both connections
    // were taken. A closed second database is passed on as null.
    const bool ok = change.take(quran.connection(), why) && change.take(isOpen(holyQuran) ? holyQuran : nullptr, why)
        && fixOne(quran, holyQuran, sura, verse, newAia, why) && change.commit(why);
    if (!ok)
        change.rollback();
    quran.Reload();
    return ok;
}

bool doFixes(QuranText &quran, DataBase::Connection *holyQuran, QString *why)
{
    if (!quran.isOpen()) {
        if (why)
            *why = QStringLiteral("The Quran database is not open");
        return false;
    }
    TextChange change;
    quran.Reload();
    bool ok = change.take(quran.connection(), why) && change.take(isOpen(holyQuran) ? holyQuran : nullptr, why);
    // Each entry is compared with the text as it stands now, so a second run finds the revised
    // text and skips it. After a failure the remaining entries are passed over and ok stays false.
    for (const BuiltInEntry &e : BuiltInEntries()) {
        // only a verse that still reads as the text the correction is for
        if (!ok || singleBlanks(quran.getAia(e.sura, e.verse).text) != singleBlanks(e.unrevised))
            continue;
        ok = fixOne(quran, holyQuran, e.sura, e.verse, e.text, why);
    }
    // The sura texts are copied even when no entry matched.
    ok = ok && copySuras(quran, holyQuran, why) && change.commit(why);
    if (!ok)
        change.rollback();
    quran.Reload();
    return ok;
}

// ---- the correction window ---------------------------------------------------------------------

QString FixModel::said(const char *english, const char *arabic, const QString &detail) const
{
    QString text = arabic_ ? QString::fromUtf8(arabic) : QString::fromUtf8(english);
    if (!detail.isEmpty())
        text += QStringLiteral("\n") + detail;
    return text;
}

// The limit of 999 is only a bound: sura 1 with verse 300 passes here though there is no such
// verse, so callers must cope with a missing row.
std::optional<std::pair<int, int>> FixModel::verse(QString *why) const
{
    // whole numbers only: "2.5" names no verse
    double s = 0, v = 0;
    if (!Common::StrictNumber(txtSora, s) || !Common::StrictNumber(txtAia, v) || s != std::floor(s)
        || v != std::floor(v) || s < 1 || s > 114 || v < 1 || v > 999) {
        if (why)
            *why = said("The sura and verse boxes must hold a sura number (1 to 114) and a verse number.",
                        "يجب ان يحوي مربعا السورة والآية رقم سورة (1 الى 114) ورقم آية.");
        return std::nullopt;
    }
    return std::make_pair(int(s), int(v));
}

// Stores the text kept at unlocking beside the edited one. The sura's text itself is not changed.
bool FixModel::cmdFix_Click(QString *why)
{
    const auto key = verse(why);
    if (!key)
        return false;
    Fixes fixes(quran_);
    QString reason;
    if (!fixes.Record(key->first, key->second, UnlockedAia, txtQuran, &reason)) {
        if (why)
            *why = said("The correction could not be recorded.", "تعذر حفظ التصحيح.", reason);
        return false;
    }
    quranWritten = true;
    return true;
}

bool FixModel::cmdFixDB_Click(QString *why)
{
    const auto key = verse(why);
    if (!key)
        return false;
    if (!quran_.isOpen()) {
        if (why)
            *why = said("The Quran database is not open.", "قاعدة بيانات القرآن غير مفتوحة.");
        return false;
    }
    const QString form = SearchForm(txtQuran);
    QSqlQuery q(quran_.connection()->db());
    q.prepare(QStringLiteral("UPDATE Quran SET Aia = ? WHERE SoraNo = ? AND AiaNo = ?"));
    q.addBindValue(form);
    q.addBindValue(key->first);
    q.addBindValue(key->second);
    if (!q.exec()) {
        if (why)
            *why = said("The search text could not be saved.", "تعذر حفظ نص البحث.", q.lastError().text());
        return false;
    }
    // An UPDATE that matches no row is not an SQL error, so the row count is what shows that the
    // verse is missing.
    if (q.numRowsAffected() != 1) {
        if (why)
            *why = said("The Quran table has no row for this verse.", "لا يوجد سطر لهذه الآية في جدول القرآن.",
                        QStringLiteral("%1:%2").arg(key->first).arg(key->second));
        return false;
    }
    // The box and the flag change only after the write went through, so a failure leaves the old
    // search text on view.
    txtSearch = form;
    searchWritten = true;
    return true;
}

bool FixModel::cmdFixAll_Click(QString *why)
{
    QString reason;
    if (!doFixes(quran_, holy_, &reason)) {
        if (why)
            *why = said("The built-in corrections could not be saved; the text is unchanged.",
                        "تعذر حفظ التصحيحات المدمجة؛ لم يتغير النص.", reason);
        return false;
    }
    return true;
}

// A second unlock must do nothing; otherwise it would replace the kept original with text already
// edited.
void FixModel::cmdUnlock_Click()
{
    if (!locked)
        return;
    locked = false;
    UnlockedAia = txtQuran;
}

// Works only after an unlock, since that is what fills UnlockedAia. The box stays unlocked.
void FixModel::cmdOriginal_Click()
{
    if (!locked)
        txtQuran = UnlockedAia;
}

// One point per click; the two font commands keep the size from 8 to 200.
void FixModel::cmdFontM_Click()
{
    if (fontSize > 8)
        --fontSize;
}

void FixModel::cmdFontP_Click()
{
    if (fontSize < 200)
        ++fontSize;
}

} // namespace Quran
