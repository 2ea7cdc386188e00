/*
 * Looks a term up in the word tables or in a book's entries and keeps what it finds as two
 * parallel lists, words_ and keys_, which the meaning look-ups read by position. search folds the
 * term, has runQuery fill lastRows_ when the term does not extend the last queried one, and
 * otherwise filters those rows with matches. addResultWord then merges and keys the rows, and a
 * sort puts them in list order. A positive key is an ID in the opposite word table, a negative one
 * an ID in UserDic, and for books the key is the book number. A dictionary must be chosen before
 * the search whose results are read, since setDictionary empties the lists.
 */
#include "library/dictionaryengine.h"

#include "platform/system/codepage.h"
#include "platform/system/files.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

#include <sqlite3.h>

namespace Library {

namespace {

// One replace does not look again at what it has just written: four blanks become two, and only
// the next pass makes them one. The new text must not contain the old, or the loop would not end.
void replaceWhile(QString &t, const QString &from, const QString &to)
{
    while (t.contains(from))
        t.replace(from, to);
}

QChar foldAscii(QChar c) { return (c >= u'A' && c <= u'Z') ? QChar(c.unicode() + 32) : c; }

// Matches the pattern from pi against the text from ti, and succeeds only when both are used up
// together. Only "%" needs recursion, as its length is found by trying; the other characters are
// taken one for one.
bool likeAt(const QString &t, qsizetype ti, const QString &p, qsizetype pi)
{
    while (pi < p.size()) {
        const QChar pc = p[pi];
        if (pc == u'%') {
            // A run of "%" means the same as one, so it is skipped whole and the recursion does
            // not branch again for each.
            while (pi < p.size() && p[pi] == u'%')
                ++pi;
            if (pi == p.size())
                return true;
            for (qsizetype k = ti; k <= t.size(); ++k)
                if (likeAt(t, k, p, pi))
                    return true;
            return false;
        }
        if (ti >= t.size())
            return false;
        if (pc != u'_' && foldAscii(pc) != foldAscii(t[ti]))
            return false;
        ++ti;
        ++pi;
    }
    return ti == t.size();
}

// A term inside a LIKE pattern stands for itself: its "%" and "_" are no wildcards.
QString likeEscaped(const QString &term)
{
    QString t = term;
    // The backslash must come first. "5%" becomes "5\%"; were "%" escaped before it, the new
    // backslash would be doubled to "5\\%" and the "%" would be a wildcard again. Queries that
    // take this text have to name the backslash in ESCAPE.
    t.replace(u'\\', QStringLiteral("\\\\"));
    t.replace(u'%', QStringLiteral("\\%"));
    t.replace(u'_', QStringLiteral("\\_"));
    return t;
}

// The end of the range of the texts that begin with term (in the database's order of texts).
QString rangeEnd(const QString &term)
{
    // U+10FFFF is the highest code point, so a text that goes on from term with any lower
    // character sorts before this bound: for "ab" the range takes in "ab" and "abz" but not "ac".
    // It needs two QChars because it lies beyond 16 bits.
    return term + QChar(QChar::highSurrogate(0x10FFFF)) + QChar(QChar::lowSurrogate(0x10FFFF));
}

} // namespace

// Turns each kind of separator into a comma and then strips the blanks around the commas: "red =
// blue. green" becomes "red,blue,green". Two separators in a row leave an empty part between them,
// which WordParts and addResultWord drop.
QString SplitWords(const QString &text)
{
    QString t = text;
    replaceWhile(t, QStringLiteral("  "), QStringLiteral(" "));
    t.replace(u'،', u',');
    // a full stop parts words, but not the digits of a number ("3.258") nor the letters of an
    // abbreviation ("ق.م", "U.S.")
    const auto letter = [&t](qsizetype i) { return i >= 0 && i < t.size() && t[i].isLetter(); };
    // Both tests accept positions outside the text and answer false there, so the loop can look
    // two places back and one ahead at either end.
    const auto digit = [&t](qsizetype i) { return i >= 0 && i < t.size() && t[i].isDigit(); };
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] != u'.')
            continue;
        const bool number = digit(i - 1) && digit(i + 1);
        // A lone letter before the stop, with no letter or digit in front of it: true for the "U"
        // of "U.S.", false for the "t" of "cat.dog", whose stop therefore becomes a comma.
        const bool initial = letter(i - 1) && !letter(i - 2) && !digit(i - 2);
        // The last stop of "U.S." has no letter after it and is kept because the character two
        // places back is still a stop. This relies on going left to right and leaving kept stops
        // in place.
        const bool abbreviation = initial && (letter(i + 1) || (i >= 2 && t[i - 2] == u'.'));
        if (!number && !abbreviation)
            t[i] = u',';
    }
    t.replace(u'=', u',');
    t.replace(QStringLiteral(" )"), QStringLiteral(")"));
    t.replace(QStringLiteral("( "), QStringLiteral("("));
    t.replace(u')', u' ');
    t.replace(u'(', u' ');
    // The brackets are blanks by now, so a joining word written right against a bracket also has
    // the blank on each side that this pattern asks for.
    t.replace(QStringLiteral(" او "), QStringLiteral(","));
    t.replace(QStringLiteral(" أو "), QStringLiteral(","));
    replaceWhile(t, QStringLiteral(", "), QStringLiteral(","));
    replaceWhile(t, QStringLiteral(" ,"), QStringLiteral(","));
    // blanks only: the database's trim, not every kind of white space
    qsizetype b = 0, e = t.size();
    while (b < e && t[b] == u' ')
        ++b;
    while (e > b && t[e - 1] == u' ')
        --e;
    return t.mid(b, e - b);
}

QStringList WordParts(const QString &text)
{
    QStringList out;
    // SplitWords strips blanks only, so the parts are trimmed again here to lose tabs and line
    // breaks as well.
    for (const QString &part : SplitWords(text).split(u','))
        if (!part.trimmed().isEmpty())
            out << part.trimmed();
    return out;
}

// Each character gives one character or none, and no output character is itself folded further, so
// folding a folded text changes nothing. The Part column of ArabicParts holds this function's
// output: a change to the rules here needs that table filled again, or typed terms and stored
// words no longer meet.
QString PlainTerm(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // tanween, short vowels, shadda, sukun, the combining hamza and madda, dagger alef,
        // tatweel, the small signs pasted texts carry
        if ((u >= 0x064B && u <= 0x065F) || u == 0x0670 || u == 0x0640 || (u >= 0x0610 && u <= 0x061A))
            continue;
        switch (u) {
        case 0x0622:
        case 0x0623:
        case 0x0625:
        case 0x0671:
            out += QChar(0x0627);
            break;
        case 0x0624:
            out += QChar(0x0648);
            break;
        case 0x0626:
        case 0x0649:
            out += QChar(0x064A);
            break;
        case 0x0629:
            out += QChar(0x0647);
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The statements only create; they fill nothing, and the index needs EnglishWords to exist. IF NOT
// EXISTS lets them run again, but it also leaves an existing ArabicParts without its Word column
// as it is, a form the constructor tests for. WITHOUT ROWID stores the rows in key order, so a
// range of Part or one Pair is read in a single stretch.
QStringList DictionaryIndexes()
{
    return {
        QStringLiteral("CREATE TABLE IF NOT EXISTS ArabicParts (Part TEXT NOT NULL, ID INTEGER NOT NULL, "
                       "ptr REAL NOT NULL, Word TEXT, PRIMARY KEY (Part, ID)) WITHOUT ROWID"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS EnglishByWordNoCase ON EnglishWords (txtEng COLLATE NOCASE, ptr)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS EnglishPairs (Pair TEXT NOT NULL, Ord INTEGER NOT NULL, "
                       "txtEng TEXT, ptr REAL, ID INTEGER NOT NULL, PRIMARY KEY (Pair, Ord)) WITHOUT ROWID"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS EnglishPairSizes (Pair TEXT NOT NULL PRIMARY KEY, "
                       "Words INTEGER NOT NULL) WITHOUT ROWID")};
}

// "Banana" gives "ba", "an", "na", in order of first appearance; a text shorter than two
// characters gives an empty list.
QStringList EnglishPairs(const QString &text)
{
    QString folded = text;
    for (QChar &c : folded)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < folded.size(); ++i) {
        const QString pair = folded.mid(i, 2);
        if (!out.contains(pair))
            out << pair;
    }
    return out;
}

bool WordBefore(const QString &a, const QString &b)
{
    // The exact comparison decides only between words that differ in nothing but case: "Apple"
    // comes before "apple" because "A" has the lower code. Equal words are not before each other,
    // as the standard sorting functions require.
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

// An empty list starts with high at -1 and gives -1 at once. When the word occurs more than once,
// the result is whichever copy the halving meets first. A list in another order than WordBefore's
// can miss a word it holds.
int BinarySearch(const QStringList &list, const QString &word)
{
    int low = 0, high = int(list.size()) - 1, result = -1;
    while (result == -1 && high >= low) {
        const int mid = (low + high) / 2;
        if (list[mid] == word)
            result = mid;
        else if (WordBefore(word, list[mid]))
            high = mid - 1;
        else
            low = mid + 1;
    }
    return result;
}

bool Like(const QString &text, const QString &pattern) { return likeAt(text, 0, pattern, 0); }

// Trimming comes last so that blanks inside the brackets go too: "[ Cat ]" gives "cat".
QString NormaliseTerm(const QString &text)
{
    QString t = text;
    t.remove(u'[');
    t.remove(u']');
    return t.toLower().trimmed();
}

QString HeadWord(const QString &entry)
{
    // For "$abc: text" the colon is at 4, and the three characters after the "$" are the head
    // word. A colon at 0 leaves no room for the "$" and is refused together with a missing one.
    const qsizetype p = entry.indexOf(u':');
    if (p <= 0 || !entry.startsWith(u'$'))
        return {};
    return entry.mid(1, p - 1).trimmed();
}

QString BookMeaningText(const QString &stored)
{
    QString t = stored;
    t.remove(u'$');
    // The stored line breaks go before the stops are replaced, because the replacement brings in
    // line breaks of its own that have to stay. Each stop is consumed, including one inside a
    // number.
    t.remove(QStringLiteral("\r\n"));
    t.replace(u'.', QStringLiteral("\r\n\r\n"));
    return t;
}

QByteArray MeaningPage(const QString &text)
{
    // Escaping comes before the paragraph tags are put in; afterwards it would turn the tags into
    // visible text. The conversion to bytes comes last, over markup and text together, since the
    // page declares its character set.
    QString body = text.toHtmlEscaped();
    body.replace(QStringLiteral("\r\n\r\n"), QStringLiteral("</p><p>"));
    const QString page =
        QStringLiteral("<html><head>\r\n"
                       "<META http-equiv=Content-Type content=text/html; charset=windows-1256>"
                       "</head><body bgcolor=#FEF4EB dir=rtl><font name=Tahoma color=blue size=4><p>\r\n")
        + body + QStringLiteral("\r\n</p></font></body></html>\r\n");
    return Platform::toAnsi(page);
}

QString OnlineLookupUrl(const QString &host, const QString &term, int code)
{
    QString h = host.trimmed();
    // The path below begins with its own slash, so those at the end of the host are dropped first.
    while (h.endsWith(u'/'))
        h.chop(1);
    QString url = h + QStringLiteral("/cgi-bin/info.cgi?word=")
        + QString::fromLatin1(QUrl::toPercentEncoding(term.trimmed())) + QStringLiteral("&lang=");
    // For -1 the lang parameter stays empty and the other parameters ask for the combined layout;
    // a code such as 15 is written right after "lang=". Percent-encoding keeps an "&" inside the
    // term from starting a new parameter.
    if (code == -1)
        url += QStringLiteral("&ot=2&layout=combo2.html&n=10&keeplang=4");
    else
        url += QString::number(code) + QStringLiteral("&type=hp&layout=combo.html&n=10&list=");
    return url;
}

QList<QPair<QString, int>> OnlineLanguages()
{
    // The second value, not the position in the list, is what OnlineLookupUrl takes: English
    // stands sixth and has code 0.
    return {{QStringLiteral("All translations"), -1},
            {QStringLiteral("Arabic"), 15},
            {QStringLiteral("Chinese"), 9},
            {QStringLiteral("Chinese (S)"), 10},
            {QStringLiteral("Dutch"), 4},
            {QStringLiteral("English"), 0},
            {QStringLiteral("Esperanto"), 17},
            {QStringLiteral("French"), 1},
            {QStringLiteral("German"), 6},
            {QStringLiteral("Greek"), 11},
            {QStringLiteral("Hebrew"), 14},
            {QStringLiteral("Italian"), 2},
            {QStringLiteral("Japanese"), 8},
            {QStringLiteral("Korean"), 12},
            {QStringLiteral("Portuguese"), 5},
            {QStringLiteral("Russian"), 7},
            {QStringLiteral("Spanish"), 3},
            {QStringLiteral("Thai"), 16},
            {QStringLiteral("Turkish"), 13}};
}

// --- the engine ---------------------------------------------------------------------------------

DictionaryEngine::DictionaryEngine(QSqlDatabase stories, QSqlDatabase books)
    : stories_(std::move(stories)), books_(std::move(books))
{
    // The tables are looked for once, here. Tables made later through the same connection are not
    // used until a new engine is built.
    if (storiesOpen()) {
        QSqlQuery q(stories_);
        arabicParts_ = q.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'ArabicParts'")) && q.next();
        // Without the Word column the table still serves the search, which then lists the folded
        // form in place of the written one.
        partsShown_ = arabicParts_
            && q.exec(QStringLiteral("SELECT 1 FROM pragma_table_info('ArabicParts') WHERE name = 'Word'")) && q.next();
        // Both tables have to be there: rarestPair reads the sizes and runQuery the pairs. With
        // only one the count is 1, and the free search reads EnglishWords instead.
        englishPairs_ = q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' "
                                              "AND name IN ('EnglishPairs', 'EnglishPairSizes')"))
            && q.next() && q.value(0).toInt() == 2;
    }
}

bool DictionaryEngine::storiesOpen() const { return stories_.isValid() && stories_.isOpen(); }

bool DictionaryEngine::booksOpen() const { return books_.isValid() && books_.isOpen(); }

QList<DictionaryBook> DictionaryEngine::dictionaryBooks() const
{
    QList<DictionaryBook> out;
    if (!booksOpen())
        return out;
    QSqlQuery q(books_);
    if (!q.exec(QStringLiteral("SELECT BookNo, name FROM Books WHERE BookNo BETWEEN 800 AND 899")))
        return out;
    while (q.next()) {
        QString name = q.value(1).toString();
        name.remove(u'\r');
        name.remove(u'\n');
        out.append({q.value(0).toInt(), name});
    }
    return out;
}

// An empty queryWord_ is what makes the next search query again. The old rows must not be narrowed
// for another dictionary, because their texts and keys mean something else there. The free search
// setting carries over.
void DictionaryEngine::setDictionary(int index, int bookNo)
{
    index_ = index;
    bookNo_ = bookNo;
    queryWord_.clear();
    lastRows_.clear();
    clearResults();
}

void DictionaryEngine::setFreeSearch(bool on)
{
    free_ = on;
    // Rows fetched for words that begin with the term lack those that hold it further in, so
    // narrowing them would miss results. The list already shown stays until the next search.
    queryWord_.clear();
}

// The two lists are emptied together to keep their positions in step. lastRows_ and queryWord_
// stay, so a longer term can still narrow.
void DictionaryEngine::clearResults()
{
    words_.clear();
    keys_.clear();
}

// Used only while narrowing, on rows that met the same condition for a shorter term. A new kind of
// query in runQuery needs its condition here too, or narrowed and fresh searches would differ. For
// Arabic this test is looser than the result: search checks afterwards that a word begins with the
// term.
bool DictionaryEngine::matches(const QString &text) const
{
    // the conditions of the queries below, the term taken as it stands
    switch (index_) {
    case ArabicToEnglish:
        return (arabicParts_ ? text : PlainTerm(text)).contains(plainWord_);
    case EnglishToArabic:
        return free_ ? text.contains(curWord_, Qt::CaseInsensitive) : text.startsWith(curWord_, Qt::CaseInsensitive);
    default:
        return free_
            ? text.contains(curWord_, Qt::CaseInsensitive)
            : text.startsWith(curWord_, Qt::CaseInsensitive) || text.startsWith(u'-' + curWord_, Qt::CaseInsensitive);
    }
}

// True means the query has been dealt with, even when it could not be prepared; false sends
// runQuery on to the driver. It reads through the handle of stories_ and binds each parameter as
// text, which suits the word table queries; the book queries, with their numeric book number, do
// not come here.
bool DictionaryEngine::readStraight(const QString &sql, const QVariantList &params)
{
    // A broad term lists thousands of rows: read straight from SQLite, the generic driver layer
    // costs as much as the query. Without the handle the driver reads them.
    const QVariant handle = stories_.driver() ? stories_.driver()->handle() : QVariant();
    // The type name is checked before the cast, because reading the variant's data as a sqlite3
    // pointer is valid only when it holds one.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3 *h = *static_cast<sqlite3 *const *>(handle.constData());
    if (!h)
        return false;
    sqlite3_stmt *st = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(h, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK)
        return true; // a query that fails lists nothing from its table
    for (qsizetype i = 0; i < params.size(); ++i) {
        const QByteArray v = params.at(i).toString().toUtf8();
        // SQLite has to copy the bytes, since v is gone at the end of each pass while the
        // statement still needs them. Its parameters count from 1.
        sqlite3_bind_text(st, int(i) + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    }
    // Any result other than a row ends the loop, so an error part way keeps the rows read until
    // then.
    while (sqlite3_step(st) == SQLITE_ROW) {
        Row r;
        r.text =
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), sqlite3_column_bytes(st, 0));
        double link = sqlite3_column_double(st, 1);
        r.key = CommonMethods::DecodeLink(link, sqlite3_column_int(st, 2));
        // A NULL in the Word column leaves shown empty, and search then lists the folded text.
        if (sqlite3_column_count(st) > 3 && sqlite3_column_type(st, 3) == SQLITE_TEXT)
            r.shown = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 3)),
                                        sqlite3_column_bytes(st, 3));
        lastRows_.append(r);
    }
    sqlite3_finalize(st);
    return true;
}

// Picks one query by dictionary, free search and the tables present. The column order is fixed for
// both readers: text, link, ID and possibly the written word for the word tables; text and book
// number for books. The query is counted even when it fails.
void DictionaryEngine::runQuery()
{
    lastRows_.clear();
    ++queries_;
    const bool book = index_ >= 2;
    QSqlQuery q(book ? books_ : stories_);
    q.setForwardOnly(true);
    QString sql;
    QVariantList params;
    // Only the LIKE branches take the escaped term. The range branches compare plain texts, where
    // an added backslash would spoil the match.
    const QString like = likeEscaped(curWord_);
    if (index_ == ArabicToEnglish && arabicParts_) {
        // The table of the entries' words gives the words that begin with the term and their
        // rows by a range of its index, without reading or cutting any other row: the same
        // words, in the same rows, as a row that contains the term cut into its words.
        sql = partsShown_
            ? QStringLiteral("SELECT Part, ptr, ID, Word FROM ArabicParts WHERE Part >= ? AND Part < ? ORDER BY ID")
            : QStringLiteral("SELECT Part, ptr, ID FROM ArabicParts WHERE Part >= ? AND Part < ? ORDER BY ID");
        params << plainWord_ << rangeEnd(plainWord_);
    } else if (index_ == ArabicToEnglish) {
        sql = QStringLiteral("SELECT txtAra, ptr, ID FROM ArabicWords WHERE txtAra LIKE ? ESCAPE '\\' ORDER BY ID");
        params << QString(u'%' + likeEscaped(plainWord_) + u'%');
    } else if (index_ == EnglishToArabic && free_ && englishPairs_) {
        // The words that hold the term's rarest letter pair, in the list's order: a range of that
        // table, the few that hold the pair but not the term left out by the same condition.
        sql = QStringLiteral("SELECT txtEng, ptr, ID FROM EnglishPairs WHERE Pair = ? AND txtEng LIKE ? ESCAPE '\\' "
                             "ORDER BY Ord");
        params << rarestPair(curWord_) << QString(u'%' + like + u'%');
    } else if (index_ == EnglishToArabic && free_) {
        // read from the index of the words, which holds all three and lists them in order
        sql = QStringLiteral("SELECT txtEng, ptr, ID FROM EnglishWords WHERE txtEng LIKE ? ESCAPE '\\' "
                             "ORDER BY txtEng COLLATE NOCASE, ptr, ID");
        params << QString(u'%' + like + u'%');
    } else if (index_ == EnglishToArabic) {
        // the words that begin with the term whatever their case: a range of the English index
        sql = QStringLiteral("SELECT txtEng, ptr, ID FROM EnglishWords WHERE txtEng COLLATE NOCASE >= ? "
                             "AND txtEng COLLATE NOCASE < ? ORDER BY txtEng COLLATE NOCASE");
        // The conditions name NOCASE because the index EnglishByWordNoCase is built with it; under
        // another collation SQLite could not use that index for the range.
        params << curWord_ << rangeEnd(curWord_);
    } else if (free_) {
        sql = QStringLiteral("SELECT wIndex, BookNo FROM Hadeeths WHERE BookNo = ? AND wIndex LIKE ? ESCAPE '\\'");
        params << bookNo_ << QString(u'%' + like + u'%');
    } else {
        sql = QStringLiteral("SELECT wIndex, BookNo FROM Hadeeths WHERE BookNo = ? "
                             "AND (wIndex LIKE ? ESCAPE '\\' OR wIndex LIKE ? ESCAPE '\\')");
        // An entry counts as beginning with the term also when a hyphen stands in front: "abc"
        // finds "abcd" and "-abcd". matches repeats this rule for narrowing.
        params << bookNo_ << QString(like + u'%') << QString(u'-' + like + u'%');
    }
    if (!book && readStraight(sql, params))
        return;
    if (!q.prepare(sql))
        return; // a query that fails lists nothing from its table
    for (const QVariant &p : params)
        q.addBindValue(p);
    if (!q.exec())
        return;
    while (q.next()) {
        Row r;
        r.text = q.value(0).toString();
        if (book) {
            r.key = q.value(1).toInt();
        } else {
            double link = q.value(1).toDouble();
            r.key = CommonMethods::DecodeLink(link, q.value(2).toInt());
            if (q.record().count() > 3)
                r.shown = q.value(3).toString();
        }
        lastRows_.append(r);
    }
}

// The pair of the term held by the fewest English words (one no word holds lists nothing). A
// long term is judged by its first pairs: any of them finds every word that holds the term.
QString DictionaryEngine::rarestPair(const QString &term) const
{
    // Seventeen characters hold at most sixteen pairs, which limits the number of size queries.
    // search refuses terms under two characters, so there is at least one pair.
    const QStringList pairs = EnglishPairs(term.left(17));
    QSqlQuery q(stories_);
    q.prepare(QStringLiteral("SELECT Words FROM EnglishPairSizes WHERE Pair = ?"));
    QString best;
    qint64 fewest = -1;
    for (qsizetype i = 0; i < pairs.size() && fewest != 0; ++i) {
        q.addBindValue(pairs[i]);
        if (!q.exec())
            continue; // a size that cannot be read: another pair finds the words
        // A pair without a row is held by no word, so it counts as 0 and ends the loop: no word
        // can hold the term either. With sizes 900, 400 and 60 the third pair wins, and the fewest
        // rows are left for LIKE to test.
        const qint64 words = q.next() ? q.value(0).toLongLong() : 0;
        if (fewest < 0 || words < fewest) {
            fewest = words;
            best = pairs[i];
        }
    }
    // best is empty only when none of the sizes could be read; the first pair then serves, slower
    // perhaps but with the same words.
    return best.isEmpty() && !pairs.isEmpty() ? pairs.first() : best;
}

// at maps an Arabic word as written to its position in found, which holds because entries are only
// appended until the sort. A word met in rows with keys 12 and 40 becomes one entry with keys
// "12,40", which meanings splits again. English words and book entries get an entry for each row.
void DictionaryEngine::addResultWord(QList<Found> &found, QHash<QString, qsizetype> &at, const QString &text,
                                     qint32 key, const QString &folded) const
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return;
    const QString k = QString::number(key);
    if (index_ == ArabicToEnglish) {
        // one entry for each word, with the keys of every row that holds it in order of arrival
        const auto it = at.constFind(t);
        if (it != at.constEnd()) {
            found[*it].keys += u',' + k;
            return;
        }
        at.insert(t, found.size());
        found.append({t, k, folded.isEmpty() ? PlainTerm(t) : folded});
        return;
    }
    // A book entry keeps its blanks, because bookMeaning looks it up again by this very text.
    found.append({index_ >= 2 ? text : t, k, {}});
}

// Adds at most one entry, found anywhere in the user's word whether or not free search is on. The
// minus sign marks the key as a UserDic ID: row 7 becomes -7. This look-up runs for narrowed terms
// too and is not part of queries_.
void DictionaryEngine::addUserWord(QList<Found> &found, QHash<QString, qsizetype> &at) const
{
    QSqlQuery q(stories_);
    const bool arabic = index_ == ArabicToEnglish;
    q.prepare(arabic
                  ? QStringLiteral("SELECT ArabicWord, ID FROM UserDic WHERE ArabicWord LIKE ? ESCAPE '\\' LIMIT 1")
                  : QStringLiteral("SELECT EnglishWord, ID FROM UserDic WHERE EnglishWord LIKE ? ESCAPE '\\' LIMIT 1"));
    q.addBindValue(QString(u'%' + likeEscaped(curWord_) + u'%'));
    if (q.exec() && q.next())
        addResultWord(found, at, q.value(0).toString(), -q.value(1).toInt());
}

bool DictionaryEngine::search(const QString &term)
{
    clearResults();
    const QString t = term.trimmed();
    const bool book = index_ >= 2;
    if (t.size() < 2 || t == QLatin1String("txtSearch") || (!book && !storiesOpen()) || (book && !booksOpen())) {
        // Only the current term is dropped. The last query's word and rows stay, so typing on
        // after a refused term can still narrow them.
        curWord_.clear();
        return false;
    }
    curWord_ = t;
    plainWord_ = PlainTerm(t);
    // a fresh query's rows meet the condition already; narrowing filters the last query's rows
    const bool fresh = queryWord_.isEmpty() || !curWord_.startsWith(queryWord_, Qt::CaseSensitive);
    // queryWord_ changes only with a query. After "ab" was queried, "abc" narrows, and "abd" typed
    // next narrows too, since it is still compared with "ab" and lastRows_ still holds all of its
    // rows.
    if (fresh) {
        runQuery();
        queryWord_ = curWord_;
    }
    QList<Found> found;
    found.reserve(lastRows_.size());
    QHash<QString, qsizetype> at;
    for (const Row &r : std::as_const(lastRows_)) {
        if (!fresh && !matches(r.text))
            continue;
        if (index_ == ArabicToEnglish && arabicParts_) {
            // a word of the entry (the rows of a narrowed term still begin with the first one)
            if (r.text.startsWith(plainWord_))
                addResultWord(found, at, r.shown.isEmpty() ? r.text : r.shown, r.key, r.text);
        } else if (index_ == ArabicToEnglish) {
            // The row was fetched because the entry contains the term somewhere; only the parts
            // that begin with it are listed. For the term "ab", the entry "abc,xab" gives "abc"
            // alone.
            for (const QString &part : SplitWords(r.text).split(u','))
                if (PlainTerm(part.trimmed()).startsWith(plainWord_))
                    addResultWord(found, at, part, r.key);
        } else {
            addResultWord(found, at, r.text, r.key);
        }
    }
    // The user's word joins before the sort and so takes its place in the list. An Arabic word
    // written the same as a built-in one merges with it, giving keys such as "12,-7".
    if (!book)
        addUserWord(found, at);
    // the list's order (WordBefore), equal words in order of arrival; the English words come
    // from their index in that order already. Arabic words are in the order of what was looked
    // for, their folded form, each form's spellings together ("أب" before "آباء" for "أب")
    const bool arabic = index_ == ArabicToEnglish;
    const auto before = [](const Found &a, const Found &b) { return WordBefore(a.word, b.word); };
    if (arabic || !std::is_sorted(found.begin(), found.end(), before)) {
        // Sorting pairs of text and position works out each folded text once instead of at every
        // comparison, and moves the entries only once, at the end.
        std::vector<std::pair<QString, qsizetype>> order;
        order.reserve(found.size());
        for (qsizetype i = 0; i < found.size(); ++i)
            order.emplace_back(arabic ? found[i].folded : found[i].word.toCaseFolded(), i);
        std::stable_sort(order.begin(), order.end(), [&](const auto &a, const auto &b) {
            const int c = a.first.compare(b.first);
            return c != 0 ? c < 0 : found[a.second].word < found[b.second].word;
        });
        QList<Found> sorted;
        sorted.reserve(found.size());
        for (const auto &o : order)
            sorted.append(std::move(found[o.second]));
        found = std::move(sorted);
    }
    words_.reserve(found.size());
    keys_.reserve(found.size());
    for (const Found &f : std::as_const(found)) {
        words_ << f.word;
        keys_ << f.keys;
    }
    // True means the search was carried out, even when nothing was found.
    return true;
}

QStringList DictionaryEngine::meanings(int i) const
{
    QStringList out;
    if (i < 0 || i >= keys_.size() || index_ >= 2 || !storiesOpen())
        return out;
    QSqlQuery q(stories_);
    // Keys "12,-7" read EnglishWords row 12 and then UserDic row 7 when looking up Arabic. A key
    // whose row is gone is skipped, so there can be fewer meanings than keys.
    for (const QString &k : keys_[i].split(u',')) {
        const qint32 key = k.toInt();
        if (index_ == ArabicToEnglish) {
            q.prepare(key < 0 ? QStringLiteral("SELECT EnglishWord FROM UserDic WHERE ID = ?")
                              : QStringLiteral("SELECT txtEng FROM EnglishWords WHERE ID = ?"));
            q.addBindValue(key < 0 ? -key : key);
            if (q.exec() && q.next())
                out << q.value(0).toString();
        } else {
            q.prepare(key < 0 ? QStringLiteral("SELECT ArabicWord FROM UserDic WHERE ID = ?")
                              : QStringLiteral("SELECT txtAra FROM ArabicWords WHERE ID = ?"));
            q.addBindValue(key < 0 ? -key : key);
            // A built-in Arabic entry is cut into its words, each a meaning of its own; the user's
            // text is given whole.
            if (q.exec() && q.next())
                out << (key < 0 ? QStringList{q.value(0).toString()} : WordParts(q.value(0).toString()));
        }
    }
    return out;
}

QString DictionaryEngine::bookMeaning(int i) const
{
    if (i < 0 || i >= words_.size() || index_ < 2 || !booksOpen())
        return {};
    QSqlQuery q(books_);
    q.prepare(QStringLiteral("SELECT Tashkeel, Hadeeth FROM Hadeeths WHERE BookNo = ? AND wIndex LIKE ? LIMIT 1"));
    // For a book the key is only its number, so the entry is found again by its head word, and
    // LIMIT 1 takes a single row when several share it.
    q.addBindValue(keys_[i].toInt());
    q.addBindValue(words_[i]);
    if (!q.exec() || !q.next())
        return {};
    // an entry without its vowelled text shows its plain text
    return BookMeaningText(q.value(0).isNull() ? q.value(1).toString() : q.value(0).toString());
}

QList<Verb> DictionaryEngine::verbs() const
{
    QList<Verb> out;
    if (!storiesOpen())
        return out;
    QSqlQuery q(stories_);
    // The columns stand in the order of Verb's fields, which are filled by position.
    if (!q.exec(QStringLiteral("SELECT Present, Past, PastParticiple, Arabic FROM Verbs")))
        return out;
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    return out;
}

QString DictionaryEngine::userMeaning(const QString &word) const
{
    if (!storiesOpen())
        return {};
    QSqlQuery q(stories_);
    // Of several rows with the same word, the one with the lowest ID counts. userUpdate and
    // userDelete choose by the same rule, so all three act on the row shown here.
    q.prepare(QStringLiteral("SELECT EnglishWord FROM UserDic WHERE ArabicWord = ? ORDER BY ID LIMIT 1"));
    q.addBindValue(word.trimmed());
    return q.exec() && q.next() ? q.value(0).toString() : QString();
}

bool DictionaryEngine::userUpdate(const QString &word, const QString &meaning)
{
    const QString w = word.trimmed();
    if (!storiesOpen() || w.isEmpty())
        return false;
    QSqlQuery q(stories_);
    q.prepare(QStringLiteral("SELECT ID FROM UserDic WHERE ArabicWord = ? ORDER BY ID LIMIT 1"));
    q.addBindValue(w);
    if (!q.exec())
        return false;
    if (q.next()) {
        // The ID is read out before the next prepare, which discards the result of the SELECT.
        const int id = q.value(0).toInt();
        q.prepare(QStringLiteral("UPDATE UserDic SET EnglishWord = ? WHERE ID = ?"));
        q.addBindValue(meaning);
        q.addBindValue(id);
    } else {
        q.prepare(QStringLiteral("INSERT INTO UserDic (ArabicWord, EnglishWord) VALUES (?, ?)"));
        q.addBindValue(w);
        q.addBindValue(meaning);
    }
    return q.exec();
}

bool DictionaryEngine::userDelete(const QString &word)
{
    if (!storiesOpen())
        return false;
    QSqlQuery q(stories_);
    q.prepare(QStringLiteral("DELETE FROM UserDic WHERE ID = (SELECT ID FROM UserDic WHERE ArabicWord = ? "
                             "ORDER BY ID LIMIT 1)"));
    q.addBindValue(word.trimmed());
    // A DELETE that finds no row still succeeds, so the row count tells whether anything was
    // removed. One call removes one row; a further row with the same word then becomes the one in
    // use.
    return q.exec() && q.numRowsAffected() > 0;
}

// Reads all entries first and writes afterwards, so no update runs while its own table is being
// read. Rows kept from an earlier book search still hold the old head words; setDictionary or
// clearQueryWord makes the next search read the new ones.
int DictionaryEngine::reindexBooks()
{
    if (!booksOpen())
        return -1;
    QSqlQuery read(books_);
    read.setForwardOnly(true);
    if (!read.exec(QStringLiteral("SELECT BookNo, HadeethID, Hadeeth FROM Hadeeths WHERE BookNo BETWEEN 801 AND 899")))
        return -1;
    struct Change {
        int book, id;
        QString head;
    };
    QList<Change> changes;
    while (read.next())
        changes.append({read.value(0).toInt(), read.value(1).toInt(), HeadWord(read.value(2).toString())});
    read.finish();
    // one transaction: thousands of rows in one write; a failure keeps the rows before it
    books_.transaction();
    QSqlQuery write(books_);
    write.prepare(QStringLiteral("UPDATE Hadeeths SET wIndex = ? WHERE BookNo = ? AND HadeethID = ?"));
    int done = 0;
    for (const Change &c : std::as_const(changes)) {
        // An entry without "$" or ":" has its head word overwritten with an empty one. The values
        // are bound by position, so their order must follow the statement's.
        write.addBindValue(c.head);
        write.addBindValue(c.book);
        write.addBindValue(c.id);
        if (!write.exec())
            break;
        ++done;
    }
    // Reached after an error too, since the loop only breaks off; this is what keeps the rows
    // written before it.
    books_.commit();
    return done;
}

} // namespace Library
