/*
 * Keeps recorded verse corrections in the Fixes table, writes them out as text, and holds helpers
 * for walking and comparing verses and for exporting the suras as pages. The Fixes methods test
 * that the database is open before they build a query, mostly through prepared. ExportText builds
 * the list that Export saves. ScanStart reads a typed sura number of the kind ForEachVerse starts
 * from, and FormsDiffer and HoldsWord are tests on a single verse's text.
 */
#include "quran/fixes.h"

#include "core/database/recordset.h"
#include "core/helpers/text.h"
#include "platform/system/savefile.h"
#include "quran/searchform.h"
#include "quran/surapage.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

namespace Quran {

// An empty access word refuses access even when the variable is set but empty; the plain
// comparison would find the two equal.
bool AccessGranted(const QString &accessWord, const QByteArray &environmentValue, bool environmentSet)
{
    return environmentSet && !accessWord.isEmpty() && QString::fromLocal8Bit(environmentValue) == accessWord;
}

namespace {
// The values are bound by position, so they must stand in the order of the question marks. The
// connection must be open.
QSqlQuery prepared(QuranText &q, const QString &sql, const QVariantList &values)
{
    QSqlQuery query(q.connection()->db());
    query.prepare(sql);
    for (const QVariant &v : values)
        query.addBindValue(v);
    return query;
}
} // namespace

// A value comes back only for exactly one row; a closed database, a failed query, no row and
// several rows all give none. HasRow is content with one row or more.
std::optional<QString> Fixes::Fixed(int sura, int verse)
{
    if (!quran_.isOpen())
        return std::nullopt;
    QSqlQuery q =
        prepared(quran_, QStringLiteral("SELECT FixedAia FROM Fixes WHERE SoraNo = ? AND AiaNo = ?"), {sura, verse});
    if (!q.exec() || !q.next())
        return std::nullopt;
    const QString text = q.value(0).toString();
    if (q.next())
        return std::nullopt; // not exactly one row
    return text;
}

bool Fixes::HasRow(int sura, int verse)
{
    if (!quran_.isOpen())
        return false;
    QSqlQuery q = prepared(quran_, QStringLiteral("SELECT 1 FROM Fixes WHERE SoraNo = ? AND AiaNo = ?"), {sura, verse});
    return q.exec() && q.next();
}

bool Fixes::Record(int sura, int verse, const QString &stored, const QString &fixed, QString *why)
{
    if (!quran_.isOpen()) {
        if (why)
            *why = QStringLiteral("The Quran database is not open");
        return false;
    }
    // the key keeps one row per verse: a second recording replaces the first
    QSqlQuery q = prepared(
        quran_, QStringLiteral("INSERT OR REPLACE INTO Fixes (SoraNo, AiaNo, Aia, FixedAia) VALUES (?, ?, ?, ?)"),
        {sura, verse, stored, fixed});
    if (!q.exec()) {
        if (why)
            *why = q.lastError().text();
        return false;
    }
    return true;
}

// Deleting a verse that has no row succeeds too, since the statement itself does not fail.
bool Fixes::Delete(int sura, int verse, QString *why)
{
    if (!quran_.isOpen())
        return false;
    QSqlQuery q = prepared(quran_, QStringLiteral("DELETE FROM Fixes WHERE SoraNo = ? AND AiaNo = ?"), {sura, verse});
    if (!q.exec()) {
        if (why)
            *why = q.lastError().text();
        return false;
    }
    return true;
}

// A first row for 2:14 gives Case 1 : xStr="2,14,text" and a line end. In SQLite a replaced row
// gets a new rowid, so a verse recorded again moves behind the others.
QString Fixes::ExportText(QString *why)
{
    QString out;
    if (!quran_.isOpen())
        return out;
    QSqlQuery q(quran_.connection()->db());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT SoraNo, AiaNo, FixedAia FROM Fixes ORDER BY rowid"))) {
        if (why)
            *why = q.lastError().text();
        return out;
    }
    int n = 0;
    // The verse text is filled in last, so a percent sign with a digit in it is not taken for a
    // place marker.
    while (q.next())
        out += QStringLiteral("Case %1 : xStr=\"%2,%3,%4\"\r\n")
                   .arg(++n)
                   .arg(q.value(0).toInt())
                   .arg(q.value(1).toInt())
                   .arg(q.value(2).toString());
    return out;
}

bool Fixes::Export(const QString &path, QString *why)
{
    QString err;
    const QString text = ExportText(&err);
    // Failure is judged by the error text, not by an empty result: an empty table is no error and
    // gives an empty file.
    if (!err.isEmpty()) {
        if (why)
            *why = err;
        return false;
    }
    if (!Platform::saveWhole(path, text.toUtf8(), &err)) {
        if (why)
            *why = QStringLiteral("%1: %2").arg(path, err);
        return false;
    }
    return true;
}

std::optional<QString> Fixes::SearchForm(int sura, int verse)
{
    if (!quran_.isOpen())
        return std::nullopt;
    QSqlQuery q =
        prepared(quran_, QStringLiteral("SELECT Aia FROM Quran WHERE SoraNo = ? AND AiaNo = ?"), {sura, verse});
    if (!q.exec() || !q.next())
        return std::nullopt;
    const QString aia = q.value(0).toString();
    if (q.next())
        return std::nullopt;
    return aia;
}

// There is no upper limit: 115 is accepted, and ForEachVerse then visits nothing.
std::optional<int> ScanStart(const QString &typed)
{
    bool ok = false;
    const int n = typed.trimmed().toInt(&ok);
    if (!ok || n < 1)
        return std::nullopt;
    return n;
}

// verseCount is asked again before every verse, 8 times for a sura of 7, so it should be cheap. A
// count of 0 skips the sura, and a false from visit ends the whole walk, not just the sura.
void ForEachVerse(int firstSura, const std::function<int(int)> &verseCount, const std::function<bool(int, int)> &visit)
{
    for (int s = std::max(firstSura, 1); s <= 114; ++s)
        for (int v = 1; v <= verseCount(s); ++v)
            if (!visit(s, v))
                return;
}

// Both texts go through the same key, so differences that SpellingKey removes do not count.
bool FormsDiffer(const QString &searchForm, const QString &verseText)
{
    return SpellingKey(searchForm) != SpellingKey(verseText);
}

// Only the verse is normalised, so word must come in normalised form. It also matches inside
// longer words, and a blank word matches every verse.
bool HoldsWord(const QString &verseText, const QString &word)
{
    return Common::NormalizeArabic(verseText).contains(TrimBlanks(word));
}

// Stops at the first failure; pages finished before it stay in the folder. progress is called
// before the work on each sura.
bool ExportAllSuras(QuranText &quran, const QString &folder, QString *why, const std::function<void(int)> &progress)
{
    const QDir dir(folder);
    for (int s = 1; s <= 114; ++s) {
        if (progress)
            progress(s);
        const SuraPageResult r = ViewSora(quran, s, -1, -1, false, folder);
        if (!r.ok) {
            if (why)
                *why = r.error;
            return false;
        }
        const QString numbered = dir.filePath(QStringLiteral("%1.html").arg(s));
        // an older export's page is replaced
        QFile::remove(numbered);
        if (!QFile::rename(r.file, numbered)) {
            if (why)
                *why = QStringLiteral("%1 -> %2").arg(r.file, numbered);
            return false;
        }
    }
    return true;
}

} // namespace Quran
