// The dictionary's word tables: how the content build merges its two sources (plain Arabic
// words, the article, transliterations, the order of meanings) on small entries, and common
// words looked up both ways in the shipped tables, each against the meanings a reader expects.
#include "dictionary_content.h"
#include "library/dictionaryengine.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

using DictionaryContent::Entry;
using Library::DictionaryEngine;

TEST(DictionaryContent, ArabicWordsAreStoredPlainAndWithoutTheArticle)
{
    using DictionaryContent::PlainArabic;
    using DictionaryContent::WithoutArticle;
    // found by the folded word, the look-up's own folding of a typed term
    EXPECT_EQ(PlainArabic(QStringLiteral("جيّد")), QStringLiteral("جيد"));
    EXPECT_EQ(PlainArabic(QStringLiteral("كِتَابٌ")), QStringLiteral("كتاب"));
    EXPECT_EQ(PlainArabic(QStringLiteral("الإمرأة")), QStringLiteral("الامراه"));
    EXPECT_EQ(PlainArabic(QStringLiteral("أحمد  ـــ")), QStringLiteral("احمد"));
    EXPECT_EQ(PlainArabic(QStringLiteral("مسألة")), QStringLiteral("مساله"));
    EXPECT_EQ(PlainArabic(QStringLiteral("آلة")), Library::PlainTerm(QStringLiteral("الة")));
    for (const char *w : {"أب", "إسلام", "مسئول", "مؤمن", "على"})
        EXPECT_EQ(PlainArabic(QString::fromUtf8(w)), Library::PlainTerm(QString::fromUtf8(w))) << w;
    // shown as written, hamzas kept
    EXPECT_EQ(DictionaryContent::ShownArabic(QStringLiteral("الأبّ ")), QStringLiteral("الأب"));
    EXPECT_EQ(DictionaryContent::ShownArabic(QStringLiteral("مَسْأَلَةٌ")), QStringLiteral("مسألة"));
    EXPECT_EQ(WithoutArticle(QStringLiteral("الكتاب")), QStringLiteral("كتاب"));
    EXPECT_EQ(WithoutArticle(QStringLiteral("الأمّ")), QStringLiteral("أم"));
    EXPECT_EQ(WithoutArticle(QStringLiteral("الليل")), QStringLiteral("ليل"));
    // not an article: hamza on the alef, a name, a relative pronoun, a phrase, too short a rest
    EXPECT_EQ(WithoutArticle(QStringLiteral("ألم")), QString());
    EXPECT_EQ(WithoutArticle(QStringLiteral("الله")), QString());
    EXPECT_EQ(WithoutArticle(QStringLiteral("الذي")), QString());
    EXPECT_EQ(WithoutArticle(QStringLiteral("الكتاب الكبير")), QString());
    EXPECT_EQ(WithoutArticle(QStringLiteral("الم")), QString());
}

TEST(DictionaryContent, TransliterationsAreToldFromTranslations)
{
    using DictionaryContent::IsTransliteration;
    EXPECT_TRUE(IsTransliteration(QStringLiteral("بيت"), QStringLiteral("Bett")));
    EXPECT_TRUE(IsTransliteration(QStringLiteral("بيت"), QStringLiteral("Pete")));
    EXPECT_TRUE(IsTransliteration(QStringLiteral("بينس"), QStringLiteral("Pince")));
    EXPECT_TRUE(IsTransliteration(QStringLiteral("محمد"), QStringLiteral("Muhammad")));
    EXPECT_FALSE(IsTransliteration(QStringLiteral("بيت"), QStringLiteral("House")));
    EXPECT_FALSE(IsTransliteration(QStringLiteral("القطن"), QStringLiteral("Cotton"))); // the article stays
    EXPECT_FALSE(IsTransliteration(QStringLiteral("ام"), QStringLiteral("Ma")));        // one sound proves nothing
    EXPECT_FALSE(IsTransliteration(QStringLiteral("سكر"), QStringLiteral("Sugar")));
    EXPECT_FALSE(IsTransliteration(QStringLiteral("جيد"), QStringLiteral("Good")));
    EXPECT_FALSE(IsTransliteration(QStringLiteral("قط"), QStringLiteral("Cat")));
}

TEST(DictionaryContent, BothSourcesMergeIntoOneRowForEachEnglishWord)
{
    const QList<Entry> arabicEnglish{
        {QStringLiteral("الكتاب"), {QStringLiteral("Book")}},
        {QStringLiteral("بيت"), {QStringLiteral("Bett"), QStringLiteral("Pete")}},
        {QStringLiteral("البيت"), {QStringLiteral("Home")}},
        {QStringLiteral("ولّد"), {QStringLiteral("Generate")}},
        {QStringLiteral("جيّد"), {QStringLiteral("Good")}},
    };
    const QList<Entry> englishArabic{
        {QStringLiteral("Book"), {QStringLiteral("الكتاب")}},    {QStringLiteral("Books"), {QStringLiteral("الكتب")}},
        {QStringLiteral("Generates"), {QStringLiteral("يولد")}}, {QStringLiteral("Boy"), {QStringLiteral("الولد")}},
        {QStringLiteral("Good"), {QStringLiteral("جيد")}},       {QStringLiteral("good"), {QStringLiteral("جيّد")}},
    };
    const QList<DictionaryContent::Row> rows = DictionaryContent::Merge(arabicEnglish, englishArabic);
    QHash<QString, QStringList> byEnglish;
    QStringList order;
    for (const auto &r : rows) {
        EXPECT_FALSE(byEnglish.contains(r.english.toLower())) << qPrintable(r.english);
        byEnglish.insert(r.english.toLower(), r.arabic);
        order << r.english.toLower();
    }
    // the pair both sources give is stored once, the bare word first
    EXPECT_EQ(byEnglish.value(QStringLiteral("book")), (QStringList{QStringLiteral("كتاب"), QStringLiteral("الكتاب")}));
    // "جيد" and "جيّد" are one word; "good" and "Good" one English word
    EXPECT_EQ(byEnglish.value(QStringLiteral("good")), QStringList{QStringLiteral("جيد")});
    // transliterations are gone
    EXPECT_FALSE(byEnglish.contains(QStringLiteral("bett")));
    EXPECT_FALSE(byEnglish.contains(QStringLiteral("pete")));
    EXPECT_EQ(byEnglish.value(QStringLiteral("home")), (QStringList{QStringLiteral("بيت"), QStringLiteral("البيت")}));
    // "ولد" typed bare means the boy before the verb spelt with shadda; a plural comes after its word
    EXPECT_LT(order.indexOf(QStringLiteral("boy")), order.indexOf(QStringLiteral("generate")));
    EXPECT_LT(order.indexOf(QStringLiteral("book")), order.indexOf(QStringLiteral("books")));
}

namespace {

QSqlDatabase shippedStories()
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QUuid::createUuid().toString());
    db.setDatabaseName(qEnvironmentVariable("ROVUZU_DATA") + QStringLiteral("/Stories.db"));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    db.open();
    return db;
}

// A word as the look-up finds it: case and the spellings of the hamza, the teh marbuta and the
// alef maqsura aside.
QString found(const QString &word) { return Library::PlainTerm(word).toLower(); }

// The first three meanings of the listed word for word: the word as typed, else the one spelt
// with it but for its hamza (a madda kept apart: "اخ" is "أخ" before "آخ"), else any spelling of
// it; empty when not listed.
QStringList firstMeanings(DictionaryEngine &e, const QString &word, QStringList *all = nullptr)
{
    if (!e.search(word))
        return {};
    const QStringList &words = e.words();
    int at = -1;
    for (int pass = 0; pass < 3 && at < 0; ++pass)
        for (int i = 0; i < words.size() && at < 0; ++i) {
            const bool same = pass == 0 ? words[i].compare(word, Qt::CaseInsensitive) == 0
                : pass == 1             ? !words[i].contains(QChar(0x0622)) && found(words[i]) == found(word)
                                        : found(words[i]) == found(word);
            if (same)
                at = i;
        }
    if (at < 0)
        return {};
    const QStringList m = e.meanings(at);
    if (all)
        *all = m;
    return m.mid(0, 3);
}

bool anyOf(const QStringList &meanings, const QString &expected)
{
    for (const QString &want : expected.split(u'/'))
        for (const QString &m : meanings)
            if (found(m) == found(want))
                return true;
    return false;
}

} // namespace

// Common words and their usual meanings, as a reader of both languages knows them ("a/b": either).
TEST(ShippedDictionary, CommonWordsGiveTheirUsualMeaningFirst)
{
    QSqlDatabase db = shippedStories();
    ASSERT_TRUE(db.isOpen()) << "Stories.db is built with the content";
    DictionaryEngine e(db, QSqlDatabase());

    const char *arabicEnglish[][2] = {
        {"كتاب", "book"},
        {"ماء", "water"},
        {"بيت", "house/home"},
        {"شمس", "sun"},
        {"قلب", "heart"},
        {"باب", "door"},
        {"مسجد", "mosque"},
        {"سماء", "sky/heaven"},
        {"ولد", "boy/child/son"},
        {"شجرة", "tree"},
        {"قمر", "moon"},
        {"ارض", "earth/land/ground"},
        {"نار", "fire"},
        {"يد", "hand"},
        {"عين", "eye"},
        {"رجل", "man"},
        {"امراة", "woman"},
        {"طفل", "child/baby/kid"},
        {"ام", "mother/mom/mum/ma/mama/mummy"},
        {"اب", "father/dad/daddy/papa"},
        {"اخ", "brother"},
        {"اخت", "sister"},
        {"بنت", "girl/daughter"},
        {"سيارة", "car/automobile/auto"},
        {"مدينة", "city/town"},
        {"قرية", "village"},
        {"بحر", "sea"},
        {"نهر", "river"},
        {"جبل", "mountain/mount"},
        {"خبز", "bread"},
        {"لحم", "meat/flesh"},
        {"حليب", "milk"},
        {"قلم", "pen/pencil"},
        {"مدرسة", "school"},
        {"طريق", "road/way/path"},
        {"يوم", "day"},
        {"ليل", "night"},
        {"كلب", "dog"},
        {"حصان", "horse"},
        {"سمك", "fish"},
        {"طائر", "bird"},
        {"كبير", "big/large/great"},
        {"صغير", "small/little"},
        {"جديد", "new"},
        {"جميل", "beautiful/pretty"},
        {"حب", "love"},
        {"سلام", "peace"},
        {"نجم", "star"},
        {"مطر", "rain"},
        {"ريح", "wind"},
        {"كرسي", "chair"},
        {"نافذة", "window"},
        {"غرفة", "room/chamber"},
        {"سنة", "year"},
        {"شهر", "month"},
        {"صديق", "friend/buddy/pal"},
        {"ملك", "king"},
        {"زهرة", "flower/blossom/bloom"},
        {"جيد", "good/fine"},
    };
    const char *englishArabic[][2] = {
        {"book", "كتاب"},         {"water", "ماء"},        {"house", "بيت/منزل/دار"},
        {"sun", "شمس"},           {"moon", "قمر"},         {"heart", "قلب"},
        {"door", "باب"},          {"mosque", "مسجد/جامع"}, {"sky", "سماء"},
        {"boy", "ولد/صبي"},       {"tree", "شجرة"},        {"fire", "نار"},
        {"hand", "يد"},           {"eye", "عين"},          {"man", "رجل"},
        {"woman", "امراة/مراة"},  {"child", "طفل"},        {"mother", "ام/والدة"},
        {"father", "اب/والد"},    {"brother", "اخ"},       {"sister", "اخت"},
        {"girl", "بنت/فتاة"},     {"car", "سيارة"},        {"city", "مدينة"},
        {"village", "قرية"},      {"sea", "بحر"},          {"river", "نهر"},
        {"mountain", "جبل"},      {"bread", "خبز"},        {"meat", "لحم"},
        {"milk", "حليب/لبن"},     {"pen", "قلم"},          {"school", "مدرسة"},
        {"road", "طريق"},         {"day", "يوم"},          {"night", "ليل/ليلة"},
        {"dog", "كلب"},           {"cat", "قط/قطة"},       {"horse", "حصان"},
        {"fish", "سمك/سمكة"},     {"bird", "طائر/طير"},    {"big", "كبير"},
        {"small", "صغير"},        {"new", "جديد"},         {"beautiful", "جميل"},
        {"love", "حب"},           {"peace", "سلام"},       {"star", "نجم/نجمة"},
        {"rain", "مطر"},          {"wind", "ريح/رياح"},    {"chair", "كرسي"},
        {"window", "نافذة/شباك"}, {"room", "غرفة"},        {"year", "سنة/عام"},
        {"month", "شهر"},         {"week", "اسبوع"},       {"friend", "صديق"},
        {"king", "ملك"},          {"sugar", "سكر"},        {"apple", "تفاحة/تفاح"},
        {"flower", "زهرة/وردة"},  {"good", "جيد"},
    };
    struct Direction {
        int dictionary;
        const char *(*pairs)[2];
        size_t count;
    } directions[] = {
        {DictionaryEngine::ArabicToEnglish, arabicEnglish, std::size(arabicEnglish)},
        {DictionaryEngine::EnglishToArabic, englishArabic, std::size(englishArabic)},
    };
    for (const Direction &d : directions) {
        EXPECT_GE(d.count, 40u);
        e.setDictionary(d.dictionary);
        int right = 0;
        for (size_t i = 0; i < d.count; ++i) {
            const QString word = QString::fromUtf8(d.pairs[i][0]);
            QStringList all;
            const QStringList first = firstMeanings(e, word, &all);
            EXPECT_TRUE(anyOf(first, QString::fromUtf8(d.pairs[i][1])))
                << qPrintable(word) << " -> " << qPrintable(first.join(QStringLiteral(" | ")));
            right += anyOf(first, QString::fromUtf8(d.pairs[i][1])) ? 1 : 0;
            // no meaning listed twice
            EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), all.size())
                << qPrintable(word) << " -> " << qPrintable(all.join(QStringLiteral(" | ")));
        }
        EXPECT_EQ(right, int(d.count));
    }
}

// Words typed with and without their hamza (and with a heh for the teh marbuta) find the same
// word, shown as its source writes it, with the meaning a reader gives first; a number in a
// definition stays whole.
TEST(ShippedDictionary, HamzaOrNotTheWordIsFoundAndShownAsWritten)
{
    QSqlDatabase db = shippedStories();
    ASSERT_TRUE(db.isOpen()) << "Stories.db is built with the content";
    DictionaryEngine e(db, QSqlDatabase());
    e.setDictionary(DictionaryEngine::ArabicToEnglish);
    const struct {
        QStringList typed;
        const char *shown, *first;
    } cases[] = {
        {{QStringLiteral("أب"), QStringLiteral("اب")}, "أب", "father"},
        {{QStringLiteral("أم"), QStringLiteral("ام")}, "أم", "mother"},
        // the sources write it "إمرأة" (everyday spelling has "امرأة"); shown as they write it
        {{QStringLiteral("امرأة"), QStringLiteral("امراة"), QStringLiteral("امراه")}, "إمرأة", "woman"},
        {{QStringLiteral("أرض"), QStringLiteral("ارض")}, "أرض", "earth/land/ground"},
        {{QStringLiteral("إسلام"), QStringLiteral("اسلام")}, "إسلام", "islam"},
        // the sources hold the word only in the phrase "مسالة حظ", written without its hamza
        {{QStringLiteral("مسألة"), QStringLiteral("مسالة"), QStringLiteral("مساله")}, "مسالة حظ", "tossup/toss-up"},
        {{QStringLiteral("مدينة"), QStringLiteral("مدينه")}, "مدينة", "city"},
    };
    for (const auto &c : cases)
        for (const QString &typed : c.typed) {
            ASSERT_TRUE(e.search(typed)) << typed.toStdString();
            const int i = int(e.words().indexOf(QString::fromUtf8(c.shown)));
            ASSERT_GE(i, 0) << typed.toStdString() << " lists " << e.words().mid(0, 12).join(u' ').toStdString();
            const QStringList meanings = e.meanings(i);
            ASSERT_FALSE(meanings.isEmpty()) << typed.toStdString();
            EXPECT_TRUE(anyOf({meanings.first()}, QString::fromUtf8(c.first)))
                << typed.toStdString() << " -> " << meanings.mid(0, 5).join(QStringLiteral(" | ")).toStdString();
            // no word of the list has lost its hamza to the folding
            EXPECT_FALSE(e.words().contains(Library::PlainTerm(QString::fromUtf8(c.shown)))) << typed.toStdString();
        }

    // the other way: the meanings as written, the number whole
    e.setDictionary(DictionaryEngine::EnglishToArabic);
    QStringList all;
    EXPECT_EQ(firstMeanings(e, QStringLiteral("father"), &all).value(0), QStringLiteral("أب"));
    firstMeanings(e, QStringLiteral("Parsec"), &all);
    ASSERT_FALSE(all.isEmpty());
    EXPECT_TRUE(all.first().contains(QStringLiteral("3.258"))) << all.join(QStringLiteral(" | ")).toStdString();
}

TEST(ShippedDictionary, EveryWordAndEveryPairIsStoredOnce)
{
    QSqlDatabase db = shippedStories();
    ASSERT_TRUE(db.isOpen());
    QSqlQuery q(db);
    // one row for each English word, whatever its case
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT lower(txtEng)) FROM EnglishWords")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);
    // the Arabic side is stored as its sources write it, hamzas kept, without vowel marks, shadda,
    // tanween or tatweel; each word once, however it is spelt
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT txtAra FROM ArabicWords")));
    int marked = 0, rows = 0, repeated = 0, hamza = 0;
    static const QRegularExpression marks(QStringLiteral("[\\x{064B}-\\x{0652}\\x{0640}\\x{0670}]"));
    while (q.next()) {
        ++rows;
        const QString t = q.value(0).toString();
        marked += t.contains(marks) ? 1 : 0;
        hamza += t.contains(QRegularExpression(QStringLiteral("[أإآؤئء]"))) ? 1 : 0;
        QSet<QString> words;
        for (const QString &p : Library::WordParts(t))
            words.insert(Library::PlainTerm(p));
        repeated += words.size() != Library::WordParts(t).size() ? 1 : 0;
    }
    EXPECT_GT(rows, 50000);
    EXPECT_EQ(marked, 0);
    EXPECT_EQ(repeated, 0);
    EXPECT_GT(hamza, 5000);
    // the look-up's table: each word found by its folded form, shown as written
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Part, Word FROM ArabicParts")));
    int unfolded = 0, parts = 0;
    while (q.next()) {
        ++parts;
        unfolded += q.value(0).toString() != Library::PlainTerm(q.value(1).toString()) ? 1 : 0;
    }
    EXPECT_GT(parts, 50000);
    EXPECT_EQ(unfolded, 0);
}

// "Search Similar" reads the table of the English words' letter pairs: the same words with the
// same keys in the same order as the scan of every word that a stories database without that
// table gets, for short terms, wildcards typed as text, Arabic, mixed case and narrowing.
TEST(ShippedDictionary, SearchSimilarByLetterPairsListsWhatTheScanOfEveryWordLists)
{
    QSqlDatabase shipped = shippedStories();
    ASSERT_TRUE(shipped.isOpen());
    QTemporaryDir dir;
    const auto copy = [&](const QString &name, const QStringList &changes) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(QFile::copy(shipped.databaseName(), path));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QUuid::createUuid().toString());
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        for (const QString &sql : changes)
            EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << q.lastError().text().toStdString();
        return db;
    };
    // an earlier Stories.db, without the pairs
    QSqlDatabase older =
        copy(QStringLiteral("older.db"),
             {QStringLiteral("DROP TABLE EnglishPairs"), QStringLiteral("DROP TABLE EnglishPairSizes")});
    DictionaryEngine pairs{shipped, QSqlDatabase()}, scan{older, QSqlDatabase()};
    struct Case {
        const char *term;
        int atLeast; // words listed
    } cases[] = {
        {"in", 10000},  {"IN", 10000}, {"iN", 10000}, {"co", 3000}, {"qu", 300},       {"zz", 10}, {"ing", 3000},
        {"tion", 1000}, {"Book", 20},  {"ookl", 1},   {"xq", 0},    {"%", 0},          {"%%", 0},  {"a%", 0},
        {"_a", 0},      {"a_b", 0},    {"'s", 0},     {"-b", 1},    {"A-", 2},         {"d h", 1}, {"\\", 0},
        {"é", 0},       {"É", 0},      {"كت", 0},     {"aب", 0},    {"  in  ", 10000}, {"e", 0},
    };
    for (const Case &c : cases) {
        const QString term = QString::fromUtf8(c.term);
        SCOPED_TRACE(c.term);
        for (DictionaryEngine *e : {&pairs, &scan}) {
            e->setDictionary(DictionaryEngine::EnglishToArabic);
            e->setFreeSearch(true);
        }
        EXPECT_EQ(pairs.search(term), scan.search(term));
        EXPECT_EQ(pairs.words(), scan.words());
        EXPECT_EQ(pairs.keys(), scan.keys());
        EXPECT_GE(pairs.words().size(), c.atLeast);
        if (!pairs.words().isEmpty()) {
            EXPECT_EQ(pairs.meanings(0), scan.meanings(0));
        }
    }
    // a term that grows narrows the list read from the pairs as it narrows the scanned one
    for (const char *term : {"in", "ink", "inkw", "ing"}) {
        SCOPED_TRACE(term);
        ASSERT_TRUE(pairs.search(QString::fromLatin1(term)));
        ASSERT_TRUE(scan.search(QString::fromLatin1(term)));
        EXPECT_EQ(pairs.words(), scan.words());
        EXPECT_EQ(pairs.keys(), scan.keys());
    }
    // and the list does come from the pairs: without the words table they still list "in"
    QSqlDatabase pairsOnly = copy(QStringLiteral("pairs.db"), {QStringLiteral("DELETE FROM EnglishWords")});
    DictionaryEngine fromPairs{pairsOnly, QSqlDatabase()};
    fromPairs.setDictionary(DictionaryEngine::EnglishToArabic);
    fromPairs.setFreeSearch(true);
    ASSERT_TRUE(fromPairs.search(QStringLiteral("in")));
    scan.search(QStringLiteral("in"));
    EXPECT_EQ(fromPairs.words(), scan.words());
}
