#include "dictionary_content.h"

#include "library/dictionaryengine.h"

#include <QSqlError>
#include <QSqlQuery>

#include <QHash>

#include <algorithm>
#include <queue>
#include <tuple>

namespace DictionaryContent {

namespace {

bool isMark(char16_t c)
{
    // tanween, short vowels, shadda, sukun, the combining madda and hamza, dagger alef, tatweel
    return (c >= 0x064B && c <= 0x0655) || c == 0x0670 || c == 0x0640;
}

QString withoutMarks(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!isMark(c.unicode()))
            out += c;
    return out;
}

bool hasArabicLetter(const QString &t)
{
    return std::any_of(t.begin(), t.end(), [](QChar c) { return c.unicode() >= 0x0621 && c.unicode() <= 0x064A; });
}

bool hasLatinLetter(const QString &t)
{
    return std::any_of(t.begin(), t.end(), [](QChar c) { return c.isLetter() && c.unicode() < 0x250; });
}

// A word as it sounds, roughly: consonants by kind (b for b and p, k for k, q and hard c, ...)
// and the long vowels a ("A"), i/e ("I") and o/u ("U"), repeats collapsed. Empty when the word
// has letters of another kind.
QString collapse(const QString &s)
{
    QString out;
    for (QChar c : s)
        if (out.isEmpty() || out.back() != c)
            out += c;
    return out;
}

QString arabicSounds(const QString &plain)
{
    static const QHash<QChar, QChar> map = [] {
        QHash<QChar, QChar> m;
        const char16_t *from = u"بتثجحخدذرزسشصضطظغفقكلمنهاويى";
        const char *to = "bttghkddrssssdtdgfkklmnhAUIA";
        for (int i = 0; from[i]; ++i)
            m.insert(QChar(from[i]), QChar::fromLatin1(to[i]));
        return m;
    }();
    QString out;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const QChar c = plain[i];
        if (c == u' ' || QStringLiteral("ءئؤعة").contains(c))
            continue;
        if (i == 0 && QStringLiteral("اأإآ").contains(c))
            continue; // the seat of a first vowel, whichever it is
        const auto it = map.constFind(c);
        if (it == map.constEnd())
            return {};
        out += *it;
    }
    return collapse(out);
}

QString englishSounds(const QString &word)
{
    const QString w = word.toLower();
    QString out;
    for (qsizetype i = 0; i < w.size(); ++i) {
        const QChar c = w[i], n = i + 1 < w.size() ? w[i + 1] : QChar();
        if (n == u'h' && QStringLiteral("sctpkg").contains(c)) {
            out += c == u'p' ? u'f' : c == u'c' ? u's' : c;
            ++i;
            continue;
        }
        switch (c.unicode()) {
        case u'b':
        case u'p':
            out += u'b';
            break;
        case u'c':
            out += (n == u'e' || n == u'i' || n == u'y') ? u's' : u'k';
            break;
        case u'k':
        case u'q':
            out += u'k';
            break;
        case u'f':
        case u'v':
            out += u'f';
            break;
        case u'g':
        case u'j':
            out += u'g';
            break;
        case u's':
        case u'z':
            out += u's';
            break;
        case u'x':
            out += QStringLiteral("ks");
            break;
        case u'd':
        case u'h':
        case u'l':
        case u'm':
        case u'n':
        case u'r':
        case u't':
            out += c;
            break;
        case u'a':
            out += u'A';
            break;
        case u'e':
        case u'i':
        case u'y':
            out += u'I';
            break;
        case u'o':
        case u'u':
        case u'w':
            out += u'U';
            break;
        case u' ':
        case u'-':
        case u'\'':
            break;
        default:
            return {};
        }
    }
    return collapse(out);
}

// An English word's place among the meanings of any Arabic word: base forms before plurals and
// verb forms, words before abbreviations and phrases, then everyday words first: a word with
// more derived words in the list ("friend": "friends", "friendly", "friendship") is more common,
// and among those the shorter one.
using EnglishRank = std::tuple<bool, bool, bool, int, qsizetype, QString>;

EnglishRank englishRank(const QString &lower, const QSet<QString> &words)
{
    static const QStringList endings{QStringLiteral("s"),    QStringLiteral("es"),   QStringLiteral("ed"),
                                     QStringLiteral("d"),    QStringLiteral("ing"),  QStringLiteral("er"),
                                     QStringLiteral("ers"),  QStringLiteral("ly"),   QStringLiteral("ness"),
                                     QStringLiteral("ship"), QStringLiteral("hood"), QStringLiteral("less"),
                                     QStringLiteral("ful"),  QStringLiteral("y"),    QStringLiteral("ies"),
                                     QStringLiteral("ish"),  QStringLiteral("like")};
    static const QString vowels = QStringLiteral("aeiou");
    const bool abbreviation = std::none_of(lower.begin(), lower.end(), [](QChar c) { return vowels.contains(c); })
        && !(lower.size() >= 3 && lower.endsWith(u'y'));
    const bool phrase = lower.contains(u' ') || lower.contains(u'-');
    int family = 0;
    for (const QString &e : endings)
        family += words.contains(lower + e) ? 1 : 0;
    return {IsInflected(lower, words), abbreviation, phrase, -family, lower.size(), lower};
}

struct Pair {
    bool marked = true;                           // every spelling of it in the sources carried vowel marks or shadda
    bool article = false;                         // the Arabic word as the sources give it, with its article
    int seen = 0;                                 // order of arrival
    QString shown;                                // the word as a source writes it, its hamzas kept
    bool fromArabic = false, fromEnglish = false; // given by the Arabic-English / English-Arabic source
};

// A source's spelling that writes more of the hamzas, the teh marbuta and the alef maqsura (a
// source that drops them writes the same word with plain letters).
int spelt(const QString &word)
{
    static const QString full = QStringLiteral("أإآؤئءةى");
    return int(std::count_if(word.begin(), word.end(), [](QChar c) { return full.contains(c); }));
}

// How common an English word is in everyday speech: its place in the frequency list; a word the
// list only knows with a capital is a name and comes after every common word, a word it does not
// know at all after those.
int commonness(const QString &lower, const Frequencies &frequency)
{
    if (const auto it = frequency.common.constFind(lower); it != frequency.common.constEnd())
        return *it;
    if (const auto it = frequency.names.constFind(lower); it != frequency.names.constEnd())
        return 1000000 + *it;
    return 2000000;
}

} // namespace

QString PlainArabic(const QString &text) { return Library::PlainTerm(text).simplified(); }

QString ShownArabic(const QString &text) { return withoutMarks(text).simplified(); }

QString WithoutArticle(const QString &text)
{
    static const QSet<QString> notArticle{QStringLiteral("الله"),   QStringLiteral("اللهم"),  QStringLiteral("الذي"),
                                          QStringLiteral("التي"),   QStringLiteral("الذين"),  QStringLiteral("اللذان"),
                                          QStringLiteral("اللتان"), QStringLiteral("اللاتي"), QStringLiteral("اللواتي"),
                                          QStringLiteral("اللائي"), QStringLiteral("الآن"),   QStringLiteral("الا"),
                                          QStringLiteral("الى"),    QStringLiteral("الي")};
    // the article is a plain alef and lam: "ألم" (pain) and "آلة" begin with other letters
    const QString t = ShownArabic(text);
    if (!t.startsWith(QStringLiteral("ال")) || t.contains(u' ') || notArticle.contains(t))
        return {};
    const QString rest = t.mid(2);
    return rest.size() >= 2 ? rest : QString();
}

bool IsTransliteration(const QString &arabic, const QString &english)
{
    // The Arabic sounds must come in the English word in order, with nothing between them but
    // the short vowels Arabic does not write. Two sounds prove nothing ("قط" and "cat").
    QString plain = ShownArabic(arabic);
    plain.replace(u'أ', u'ا').replace(u'إ', u'ا').replace(u'ٱ', u'ا');
    const QString a = arabicSounds(plain), e = englishSounds(english);
    if (a.size() < 3 || e.isEmpty())
        return false;
    const auto vowel = [](QChar c) { return c == u'A' || c == u'I' || c == u'U'; };
    qsizetype j = 0;
    for (QChar c : a) {
        while (j < e.size() && e[j] != c && vowel(e[j]))
            ++j;
        if (j == e.size() || e[j] != c)
            return false;
        ++j;
    }
    for (; j < e.size(); ++j)
        if (!vowel(e[j]))
            return false;
    return true;
}

bool IsInflected(const QString &english, const QSet<QString> &lowerWords)
{
    static const struct {
        const char *suffix, *stem;
    } forms[] = {{"ies", "y"}, {"es", ""}, {"s", ""}, {"ed", ""}, {"ed", "e"}, {"ing", ""}, {"ing", "e"}};
    const QString w = english.toLower();
    for (const auto &f : forms) {
        const QString suffix = QString::fromLatin1(f.suffix);
        if (w.size() > suffix.size() + 1 && w.endsWith(suffix)
            && lowerWords.contains(w.chopped(suffix.size()) + QString::fromLatin1(f.stem)))
            return true;
    }
    return false;
}

QList<Row> Merge(const QList<Entry> &arabicEnglish, const QList<Entry> &englishArabic, const Frequencies &frequency)
{
    QHash<QString, QString> shown;                  // English word (lower case) -> as first written
    QList<QString> englishOrder;                    // lower-case English words, in arrival order
    QHash<QString, QHash<QString, Pair>> byEnglish; // lower English -> plain Arabic -> pair
    int seen = 0;

    auto add = [&](const QString &arabic, const QString &english, bool fromArabic) {
        const QString e = english.simplified();
        if (e.isEmpty() || !hasLatinLetter(e) || !hasArabicLetter(arabic))
            return;
        // a name or a sound written in the other script is no translation (the word as written,
        // so "القطن" -> "Cotton" stays)
        if (IsTransliteration(arabic, e))
            return;
        const QString lower = e.toLower();
        if (!shown.contains(lower)) {
            shown.insert(lower, e);
            englishOrder << lower;
        }
        const bool marked = withoutMarks(arabic) != arabic;
        auto put = [&](const QString &written, bool article) {
            const QString plain = PlainArabic(written);
            if (plain.isEmpty())
                return;
            Pair &p = byEnglish[lower][plain];
            if (p.seen == 0)
                p.seen = ++seen;
            p.marked = p.marked && marked;
            p.article = article;
            (fromArabic ? p.fromArabic : p.fromEnglish) = true;
            if (p.shown.isEmpty() || spelt(written) > spelt(p.shown))
                p.shown = written;
        };
        const QString bare = WithoutArticle(arabic);
        put(ShownArabic(arabic), !bare.isEmpty());
        // the sources list most nouns with the article: the bare word is the one users type
        if (!bare.isEmpty())
            put(bare, false);
    };
    for (const Entry &en : englishArabic)
        for (const QString &s : en.senses)
            add(s, en.head, false);
    for (const Entry &en : arabicEnglish)
        for (const QString &s : en.senses)
            add(en.head, s, true);

    const QSet<QString> words(englishOrder.begin(), englishOrder.end());
    QHash<QString, EnglishRank> rank;
    for (const QString &e : englishOrder)
        rank.insert(e, englishRank(e, words));

    // An Arabic word's meanings are listed in the order of the rows. Each Arabic word asks that
    // its best meaning (spelt as typed, then by the English word's rank) comes before its others;
    // the rows are then taken in rank order as far as those wishes allow (a cycle gives way to
    // the rank).
    QHash<QString, QList<QString>> byArabic;
    for (const QString &e : englishOrder)
        for (auto it = byEnglish[e].cbegin(); it != byEnglish[e].cend(); ++it)
            byArabic[it.key()] << e;
    QHash<QString, QSet<QString>> after;
    QHash<QString, int> waiting;
    QList<QString> arabicWords = byArabic.keys();
    std::sort(arabicWords.begin(), arabicWords.end());
    for (const QString &a : std::as_const(arabicWords)) {
        QList<QString> &es = byArabic[a];
        if (es.size() < 2)
            continue;
        // its first meaning: one the English-Arabic source gives for it too, then the most common
        // English word (names and rare senses last), then spelt as typed, then by rank
        std::sort(es.begin(), es.end(), [&](const QString &x, const QString &y) {
            const Pair &px = byEnglish[x][a], &py = byEnglish[y][a];
            return std::tuple(!px.fromEnglish, commonness(x, frequency), px.marked, rank[x])
                < std::tuple(!py.fromEnglish, commonness(y, frequency), py.marked, rank[y]);
        });
        for (qsizetype i = 1; i < es.size(); ++i)
            if (!after[es[0]].contains(es[i])) {
                after[es[0]].insert(es[i]);
                ++waiting[es[i]];
            }
    }
    using Item = std::pair<EnglishRank, QString>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> ready;
    QList<QString> byRank = englishOrder;
    std::sort(byRank.begin(), byRank.end(), [&](const QString &x, const QString &y) { return rank[x] < rank[y]; });
    for (const QString &e : std::as_const(byRank))
        if (waiting.value(e) == 0)
            ready.push({rank[e], e});
    QSet<QString> done;
    QList<QString> order;
    qsizetype next = 0;
    while (order.size() < byRank.size()) {
        if (ready.empty()) {
            while (done.contains(byRank[next]))
                ++next;
            ready.push({rank[byRank[next]], byRank[next]});
        }
        const QString e = ready.top().second;
        ready.pop();
        if (done.contains(e))
            continue;
        done.insert(e);
        order << e;
        for (const QString &o : after.value(e))
            if (--waiting[o] == 0 && !done.contains(o))
                ready.push({rank[o], o});
    }

    QList<Row> rows;
    rows.reserve(order.size());
    for (const QString &e : std::as_const(order)) {
        const QHash<QString, Pair> &pairs = byEnglish[e];
        QStringList arabic = pairs.keys();
        // the words the Arabic-English source gives for it too first, the bare word before the
        // form with the article, unmarked spellings first
        std::sort(arabic.begin(), arabic.end(), [&](const QString &x, const QString &y) {
            const Pair &px = pairs[x], &py = pairs[y];
            return std::tuple(!px.fromArabic, px.marked, px.article, px.seen)
                < std::tuple(!py.fromArabic, py.marked, py.article, py.seen);
        });
        QStringList written;
        for (const QString &a : std::as_const(arabic))
            written << pairs[a].shown;
        rows.append({shown.value(e), written});
    }
    return rows;
}

} // namespace DictionaryContent

namespace DictionaryContent {

QString Write(QSqlDatabase db, const QList<Row> &rows)
{
    QSqlQuery qa(db), qe(db), qp(db);
    if (!qa.prepare(QStringLiteral("INSERT INTO ArabicWords (ID, txtAra, ptr) VALUES (?, ?, ?)"))
        || !qe.prepare(QStringLiteral("INSERT INTO EnglishWords (ID, txtEng, ptr) VALUES (?, ?, ?)")))
        return db.lastError().text();
    QSqlQuery make(db);
    for (const QString &sql : Library::DictionaryIndexes())
        if (!make.exec(sql))
            return make.lastError().text() + QStringLiteral(" (") + sql + u')';
    if (!qp.prepare(QStringLiteral("INSERT INTO ArabicParts (Part, ID, ptr, Word) VALUES (?, ?, ?, ?)")))
        return qp.lastError().text();
    // Each Arabic row is linked to one English row and back; a link is stored combined with the
    // row's own ID (ID XOR the other row's ID), which the dictionary's link decoding undoes.
    qint64 id = 0;
    for (const Row &r : rows) {
        // stored as its words, each once (two spellings of one word once, the first): a source
        // sense may hold several words of its own
        QStringList parts;
        QSet<QString> folded;
        for (const QString &w : r.arabic)
            for (const QString &p : Library::WordParts(w))
                if (!folded.contains(PlainArabic(p))) {
                    folded.insert(PlainArabic(p));
                    parts << p;
                }
        if (parts.isEmpty())
            continue;
        const QString arabic = parts.join(QStringLiteral("، "));
        const qint64 a = ++id, e = ++id;
        qa.addBindValue(a);
        qa.addBindValue(arabic);
        qa.addBindValue(double(a ^ e));
        qe.addBindValue(e);
        qe.addBindValue(r.english);
        qe.addBindValue(double(e ^ a));
        if (!qa.exec() || !qe.exec())
            return qa.lastError().text() + qe.lastError().text();
        // the words as the dictionary cuts the stored text, for the search by their beginning
        QSet<QString> keys;
        for (const QString &p : Library::WordParts(arabic)) {
            const QString key = PlainArabic(p);
            if (key.isEmpty() || keys.contains(key))
                continue;
            keys.insert(key);
            qp.addBindValue(key);
            qp.addBindValue(a);
            qp.addBindValue(double(a ^ e));
            qp.addBindValue(p);
            if (!qp.exec())
                return qp.lastError().text();
        }
    }

    // Each letter pair of the English words with the words that hold it, in the order "Search
    // Similar" lists them (the database's case-blind order, then link and row): a two-letter term
    // reads one range of it instead of every word.
    QSqlQuery all(db), pair(db), size(db);
    all.setForwardOnly(true);
    if (!all.exec(QStringLiteral("SELECT txtEng, ptr, ID FROM EnglishWords ORDER BY txtEng COLLATE NOCASE, ptr, ID"))
        || !pair.prepare(QStringLiteral("INSERT INTO EnglishPairs (Pair, Ord, txtEng, ptr, ID) VALUES (?, ?, ?, ?, ?)"))
        || !size.prepare(QStringLiteral("INSERT INTO EnglishPairSizes (Pair, Words) VALUES (?, ?)")))
        return all.lastError().text() + pair.lastError().text() + size.lastError().text();
    QHash<QString, qint64> words;
    for (qint64 ord = 0; all.next(); ++ord) {
        const QString text = all.value(0).toString();
        for (const QString &p : Library::EnglishPairs(text)) {
            pair.addBindValue(p);
            pair.addBindValue(ord);
            pair.addBindValue(text);
            pair.addBindValue(all.value(1));
            pair.addBindValue(all.value(2));
            if (!pair.exec())
                return pair.lastError().text();
            ++words[p];
        }
    }
    for (auto it = words.cbegin(); it != words.cend(); ++it) {
        size.addBindValue(it.key());
        size.addBindValue(it.value());
        if (!size.exec())
            return size.lastError().text();
    }
    return {};
}

} // namespace DictionaryContent
