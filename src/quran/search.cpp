/*
 * Finds verses by a typed text and lays the hits out for the list, the results file and the
 * printer. SearchQuran folds the typed text with SearchForm, has BuildCondition turn it into
 * placeholders and values, and runs that against the folded column Aia, while the text shown comes
 * from QuranText. RefoldSearchText keeps Aia in the same folding; where the two differ, typed
 * words miss verses that hold them. SearchFileText and PrintLines work from the finished entries
 * and do not query again.
 */
#include "quran/search.h"

#include "core/database/recordset.h"
#include "platform/numbers/numbers.h"
#include "platform/system/savefile.h"
#include "quran/searchform.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <tuple>

namespace Quran {

// The position of each caption equals the value of its SearchMode, so the two orders must change
// together.
QStringList SearchModeCaptions(bool arabic)
{
    if (!arabic)
        return {QStringLiteral("Normal"),   QStringLiteral("Exact"),      QStringLiteral("All Words"),
                QStringLiteral("Any Word"), QStringLiteral("Start Word"), QStringLiteral("End Word")};
    return {QStringLiteral("بحث عادي"),          QStringLiteral("بحث مطابق"),  QStringLiteral("بحث جميع الكلمات"),
            QStringLiteral("بحث اي من الكلمات"), QStringLiteral("بداية كلمة"), QStringLiteral("نهاية كلمة")};
}

QString SearchResult::countCaption() const
{
    return QStringLiteral(" نتيجة البحث ") + QString::number(verses()) + QStringLiteral(" اية ")
        + QString::number(occurrences) + QStringLiteral(" تكرار ");
}

// Returns SQL holding only question marks, with the values in the order of those marks. In
// AllWords mode "a+b c" gives the patterns "%a b%" and "%c%", so a and b must stand together while
// c may be elsewhere.
SearchCondition BuildCondition(const QString &text, SearchMode mode)
{
    // "+" binds words: it becomes a blank only after the words were split
    const QString t = TrimBlanks(text);
    const QString plain = QString(t).replace(u'+', u' ');
    SearchCondition c;
    // Besides returning the SQL piece, each call appends its pattern to c.values, so it must be
    // called exactly once per placeholder.
    const auto like = [&c](const QString &pattern) {
        c.values << QString(pattern).replace(u'+', u' ');
        return QStringLiteral("Aia LIKE ?");
    };
    switch (mode) {
    case SearchMode::Normal:
        c.sql = like(u'%' + t + u'%');
        break;
    case SearchMode::Exact:
        // A whole word or phrase can stand in the middle, at the start or at the end of a verse,
        // or be the entire verse. The three LIKE pieces are identical and joined by OR, so the
        // order in which the arguments are evaluated does not matter; the value for "Aia = ?" must
        // still be added after them.
        c.sql = QStringLiteral("(%1) OR (%2) OR (%3) OR (Aia = ?)")
                    .arg(like(QStringLiteral("% ") + t + QStringLiteral(" %")), like(t + QStringLiteral(" %")),
                         like(QStringLiteral("% ") + t));
        c.values << plain;
        break;
    case SearchMode::AllWords:
    case SearchMode::AnyWord: {
        // Runs of blanks are reduced to one, since an empty word between two blanks would become
        // the pattern "%%", which matches any text and would make AnyWord return the whole range.
        QString single = t;
        while (single.contains(QStringLiteral("  ")))
            single.replace(QStringLiteral("  "), QStringLiteral(" "));
        QStringList parts;
        for (const QString &w : single.split(u' '))
            parts << like(u'%' + w + u'%');
        c.sql = parts.join(mode == SearchMode::AllWords ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
        break;
    }
    case SearchMode::StartWord:
        // A word starts after a blank or at the start of the verse, hence two patterns; EndWord
        // mirrors them.
        c.sql = QStringLiteral("(%1) OR (%2)").arg(like(QStringLiteral("% ") + t + u'%'), like(t + u'%'));
        break;
    case SearchMode::EndWord:
        c.sql = QStringLiteral("(%1) OR (%2)").arg(like(u'%' + t), like(u'%' + t + QStringLiteral(" %")));
        break;
    }
    return c;
}

qint32 CountOccurrences(const QString &haystack, const QString &needle)
{
    // An empty needle is found at each position and would give a meaningless count.
    if (needle.isEmpty())
        return 0;
    qint32 n = 0;
    qsizetype from = 0;
    while (true) {
        const qsizetype p = haystack.indexOf(needle, from);
        if (p < 0)
            break;
        ++n;
        // Moves on by one character, not by the needle's length, so overlapping hits count: "aa"
        // occurs twice in "aaa".
        from = p + 1;
    }
    return n;
}

// PrintLines looks for the ") -" written here to part the heading from the verse, so the two must
// change together.
QString EntryText(const QString &suraName, int verse, const QString &verseText)
{
    return QStringLiteral(" ( ") + suraName + QStringLiteral(" - ") + QString::number(verse) + QStringLiteral(" ) - ")
        + verseText;
}

// A cheap probe for one outdated letter decides whether the full pass is needed. The pass collects
// the changed rows first and writes them afterwards, so the table is not updated while it is being
// read.
bool RefoldSearchText(QuranText &quran, QString *why)
{
    if (!quran.isOpen())
        return true;
    QSqlDatabase db = quran.connection()->db();
    // a letter that no current form holds: the teh marbuta, the alef forms, the hamza seats, the
    // alef maqsura, the tatweel
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("SELECT 1 FROM Quran WHERE Aia GLOB "
                                   "'*[\u0629\u0622\u0623\u0625\u0671\u0624\u0626\u0649\u0640]*' LIMIT 1"))) {
        if (why)
            *why = probe.lastError().text();
        return false;
    }
    if (!probe.next())
        return true;
    probe.finish();
    QList<std::tuple<int, int, QString>> changed;
    QSqlQuery all(db);
    all.setForwardOnly(true);
    if (!all.exec(QStringLiteral("SELECT SoraNo, AiaNo, Aia FROM Quran"))) {
        if (why)
            *why = all.lastError().text();
        return false;
    }
    while (all.next()) {
        const QString stored = all.value(2).toString(), folded = SearchForm(stored);
        if (folded != stored)
            changed.append({all.value(0).toInt(), all.value(1).toInt(), folded});
    }
    all.finish();
    if (!db.transaction()) {
        if (why)
            *why = db.lastError().text();
        return false;
    }
    QSqlQuery u(db);
    u.prepare(QStringLiteral("UPDATE Quran SET Aia = ? WHERE SoraNo = ? AND AiaNo = ?"));
    for (const auto &[sura, verse, form] : changed) {
        // The statement is prepared once and bound anew for each row, in the order of its question
        // marks: form, sura, verse.
        u.addBindValue(form);
        u.addBindValue(sura);
        u.addBindValue(verse);
        if (!u.exec()) {
            if (why)
                *why = u.lastError().text();
            db.rollback();
            return false;
        }
    }
    if (!db.commit()) {
        if (why)
            *why = db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}

// Failure and refusal come back as flags in the result, with no entries; a search without hits has
// neither flag set.
SearchResult SearchQuran(QuranText &quran, const QString &text, SearchMode mode, int sura)
{
    SearchResult r;
    // the typed text in the search form of the stored verses: what people type finds them
    const QString typed = SearchForm(text);
    const QString kept = TrimBlanks(typed);
    if (!quran.isOpen()) {
        r.failed = true;
        r.error = QStringLiteral("The Quran database is not open");
        return r;
    }
    // n words have n - 1 blanks between them, so 99 blanks (100 words) pass and 100 blanks are
    // refused. The other modes use a fixed number of patterns and need only the length limit.
    if (kept.size() > MaxSearchLength
        || ((mode == SearchMode::AllWords || mode == SearchMode::AnyWord) && kept.count(u' ') >= MaxSearchWords)) {
        r.tooLong = true;
        return r;
    }
    const SearchCondition c = BuildCondition(typed, mode);
    // The brackets around the condition are needed: AND binds tighter than OR, so without them the
    // sura limit would apply only to the last alternative.
    QString sql = QStringLiteral("SELECT SoraNo, AiaNo, Aia FROM Quran WHERE ( ") + c.sql + QStringLiteral(" )");
    if (sura > 0)
        sql += QStringLiteral(" AND SoraNo = ?");
    sql += QStringLiteral(" ORDER BY SoraNo, AiaNo");
    QSqlQuery q(quran.connection()->db());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        r.failed = true;
        r.error = q.lastError().text() + QStringLiteral("\r\n") + sql;
        return r;
    }
    // Bound in the order of the placeholders: the patterns first, the sura last.
    for (const QString &v : c.values)
        q.addBindValue(v);
    if (sura > 0)
        q.addBindValue(sura);
    if (!q.exec()) {
        r.failed = true;
        r.error = q.lastError().text() + QStringLiteral("\r\n") + sql;
        return r;
    }
    while (q.next()) {
        const int s = q.value(0).toInt(), v = q.value(1).toInt();
        const VerseCut cut = quran.getAia(s, v);
        // Counts the whole typed text in the folded verse, not its separate words, so an AllWords
        // hit with the words in another order adds 0.
        r.occurrences += CountOccurrences(q.value(2).toString(), kept);
        // Verse 2:14 gets the key 2014; this stays unique as long as verse numbers are below 1000.
        r.entries << SearchEntry{EntryText(cut.name, v, cut.text), s * 1000 + v};
    }
    return r;
}

QString SearchFileText(const QString &typed, const SearchResult &result)
{
    QString out = QStringLiteral("results of searching for ") + typed + QStringLiteral("\r\n");
    out += result.countCaption() + QStringLiteral("\r\n");
    out += QString(38, u'-') + QStringLiteral("\r\n");
    for (qsizetype i = 0; i < result.entries.size(); ++i)
        out += QString::number(i) + QStringLiteral(" : ") + result.entries[i].text + QStringLiteral("\r\n");
    return out;
}

bool WriteSearchFile(const QString &path, const QString &typed, const SearchResult &result, QString *why)
{
    // UTF-8: the desktop's text viewer reads it so, and the vowelled text has marks that the
    // Arabic code page cannot hold
    return Platform::saveWhole(path, SearchFileText(typed, result).toUtf8(), why);
}

QList<PrintLine> PrintLines(const QString &typed, const QList<SearchEntry> &entries)
{
    QList<PrintLine> out;
    QString title = QStringLiteral(" البحث عن ( ") + typed + QStringLiteral(" ) ");
    // Centres the title on a width of 100 characters: a title of 40 gets 30 blanks in front, and
    // one of 100 or more gets none.
    if (title.size() < 100)
        title.prepend(QString(static_cast<int>(Common::RoundHalfEven((100 - title.size()) / 2.0)), u' '));
    out << PrintLine{title, 18};
    for (const SearchEntry &e : entries) {
        const qsizetype mark = e.text.indexOf(QStringLiteral(") -"));
        // Skips the three characters of ") -" and splits at the next blank, so the heading keeps
        // that blank and the verse starts right after it. An entry without the mark is printed as
        // one line.
        const qsizetype split = mark >= 0 ? e.text.indexOf(u' ', mark + 3) : -1;
        if (split < 0) {
            out << PrintLine{e.text, 12};
            continue;
        }
        out << PrintLine{e.text.left(split + 1), 12};
        QString rest = e.text.mid(split + 1);
        while (!rest.isEmpty()) {
            // a piece ends at the first blank at or after its 170th character, blank included
            qsizetype end = rest.size() > 169 ? rest.indexOf(u' ', 169) : -1;
            // With the first such blank at index 175 the piece is 176 characters long. Without
            // one, it is cut at 170 or takes what is left, so each round removes something and the
            // loop ends.
            const qsizetype take = end >= 0 ? end + 1 : std::min<qsizetype>(170, rest.size());
            out << PrintLine{QString(30, u' ') + rest.left(take), 12};
            rest = rest.mid(take);
        }
    }
    return out;
}

} // namespace Quran
