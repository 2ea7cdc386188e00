// The dictionary's local search over small word tables: how stored entries are cut into words,
// how words found in several rows and in the user's table merge, narrowing while a term grows,
// the dictionary books and their re-index, the user's dictionary, and the pages and addresses.
#include "fixtures.h"
#include "library/dictionaryengine.h"
#include "platform/system/codepage.h"

#include <QSqlQuery>

using Library::DictionaryEngine;

// The words او and أو, the equals sign and both kinds of comma part the entry, while brackets turn
// into spaces. That is why the bracketed example keeps two spaces in the middle: the original one
// and the one that replaced the bracket. A full stop parts words too, and one that closes the
// entry leaves a trailing comma, so callers must expect an empty last piece.
TEST(DictionaryText, SplitWordsReducesSeparatorsToSingleCommas)
{
    const struct {
        const char *in, *out;
    } cases[] = {
        {"ذهب او راح = مشى.", "ذهب,راح,مشى,"},
        {"كتاب، مؤلف (رسالة)", "كتاب,مؤلف  رسالة"},
        {"  a  ,  b أو c  ", "a,b,c"},
        {"( x )", "x"},
        {"", ""},
        // numbers and abbreviations stay whole; a stop after a word still parts it
        {"وحدة تساوي 3.258 سنة", "وحدة تساوي 3.258 سنة"},
        {"عام 500 ق.م. او بعده", "عام 500 ق.م.,بعده"},
        {"the U.S. Army.", "the U.S. Army,"},
        {"ذهب.راح 3.", "ذهب,راح 3,"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Library::SplitWords(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(DictionaryText, BinarySearchFindsEveryWordOfASortedListAndNothingElse)
{
    QStringList list{QStringLiteral("book"), QStringLiteral("Book"), QStringLiteral("booking"), QStringLiteral("كتاب"),
                     QStringLiteral("كتب")};
    // BinarySearch depends on the order that WordBefore defines, so the list has to be sorted with
    // that same function. The order also has to separate book from Book, since each word must be
    // found at its own index.
    std::sort(list.begin(), list.end(), Library::WordBefore);
    for (int i = 0; i < list.size(); ++i)
        EXPECT_EQ(Library::BinarySearch(list, list[i]), i) << qPrintable(list[i]);
    EXPECT_EQ(Library::BinarySearch(list, QStringLiteral("books")), -1);
    EXPECT_EQ(Library::BinarySearch({}, QStringLiteral("x")), -1);
}

TEST(DictionaryText, LikeFollowsTheDatabase)
{
    // As in SQLite's LIKE, a percent sign stands for any run of characters, an underscore for
    // exactly one, and Latin letters match in either case. The pattern must cover the whole text,
    // so c_t accepts cat but not cart.
    EXPECT_TRUE(Library::Like(QStringLiteral("Bookshelf"), QStringLiteral("book%")));
    EXPECT_TRUE(Library::Like(QStringLiteral("a book"), QStringLiteral("%BOOK%")));
    EXPECT_TRUE(Library::Like(QStringLiteral("cat"), QStringLiteral("c_t")));
    EXPECT_FALSE(Library::Like(QStringLiteral("cart"), QStringLiteral("c_t")));
    EXPECT_FALSE(Library::Like(QStringLiteral("كتاب"), QStringLiteral("كتب%")));
    EXPECT_TRUE(Library::Like(QStringLiteral("الكتاب"), QStringLiteral("%كتا%")));
}

TEST(DictionaryText, TermHeadWordAndBookText)
{
    // Normalising trims the term, drops the square brackets and lowers the case.
    EXPECT_EQ(Library::NormaliseTerm(QStringLiteral("  [Book] ")), QStringLiteral("book"));
    // A head word needs both marks, the dollar sign in front and the colon behind; without either
    // of them the result is empty. An apostrophe inside the word is kept.
    EXPECT_EQ(Library::HeadWord(QStringLiteral("$ ktb : meaning")), QStringLiteral("ktb"));
    EXPECT_EQ(Library::HeadWord(QStringLiteral("ktb: meaning")), QString());
    EXPECT_EQ(Library::HeadWord(QStringLiteral("$ktb meaning")), QString());
    EXPECT_EQ(Library::HeadWord(QStringLiteral("$it's: x")), QStringLiteral("it's"));
    // The dollar signs disappear and each full stop becomes a blank line, so a text that ends in a
    // stop also ends in line breaks.
    EXPECT_EQ(Library::BookMeaningText(QStringLiteral("$word$: first. second.")),
              QStringLiteral("word: first\r\n\r\n second\r\n\r\n"));
}

TEST(DictionaryText, OnlineAddressPerLanguage)
{
    // Language -1 builds a different query, with an empty lang, from the one for a numbered
    // language. The base address may end in a slash or not, and the result has a single slash
    // before the path either way.
    EXPECT_EQ(Library::OnlineLookupUrl(QStringLiteral("http://dict.example/"), QStringLiteral(" peace "), -1),
              QStringLiteral(
                  "http://dict.example/cgi-bin/info.cgi?word=peace&lang=&ot=2&layout=combo2.html&n=10&keeplang=4"));
    EXPECT_EQ(
        Library::OnlineLookupUrl(QStringLiteral("http://dict.example"), QStringLiteral("peace"), 1),
        QStringLiteral("http://dict.example/cgi-bin/info.cgi?word=peace&lang=1&type=hp&layout=combo.html&n=10&list="));
    // a term cannot add parameters of its own
    EXPECT_TRUE(Library::OnlineLookupUrl(QStringLiteral("http://d"), QStringLiteral("a&lang=9"), 1)
                    .startsWith(QStringLiteral("http://d/cgi-bin/info.cgi?word=a%26lang%3D9&lang=1")));
    EXPECT_EQ(Library::OnlineLanguages().value(1).first, QStringLiteral("Arabic"));
    EXPECT_EQ(Library::OnlineLanguages().size(), 19);
}

TEST(DictionaryText, MeaningPageEscapesTheTextAndKeepsItsParagraphs)
{
    // The angle brackets and the ampersand in the text must come out as entities, while the blank
    // line becomes a real paragraph break. Escaping therefore has to happen before the page's own
    // tags are put in, or those would be escaped as well.
    const QByteArray page = Library::MeaningPage(QStringLiteral("كتاب <b>&\r\n\r\nثاني"));
    const QString text = Platform::fromAnsi(page);
    EXPECT_TRUE(text.contains(QStringLiteral("كتاب &lt;b&gt;&amp;</p><p>ثاني"))) << qPrintable(text);
    EXPECT_TRUE(text.startsWith(QStringLiteral("<html><head>\r\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("</p></font></body></html>\r\n")));
    // UTF-8 would write the first letter, kaf, as the bytes D9 83, so a page without any D9 byte
    // was not encoded that way.
    EXPECT_FALSE(page.contains("\xD9")); // windows-1256, not UTF-8
}

// The engine is declared last because it is constructed from the two databases. Rows added later
// are still seen, since the tests fill the tables after the engine exists.
class DictionarySearch : public ::testing::Test {
protected:
    Fixture::Stories s;
    Fixture::Books b;
    DictionaryEngine e{s.db, b.db};
};

// One listed word gathers its keys from several sources. Row 1 links to 13 ^ 1 = 12 and row 3 to
// 43 ^ 3 = 40, both IDs of English rows, while the user's row 3 appears as -3; the sign tells the
// two tables apart.
TEST_F(DictionarySearch, ArabicWordsMergeTheirKeysFromEveryRowAndTheUsersTable)
{
    s.english(12, QStringLiteral("book"), 1);
    s.english(40, QStringLiteral("volume"), 3);
    s.arabic(1, QStringLiteral("الكتب، كتب"), 12);
    s.arabic(3, QStringLiteral("كتب = مجلد"), 40);
    s.arabic(5, QStringLiteral("قلم"), 12);
    s.user(3, QStringLiteral("كتب"), QStringLiteral("books (mine)"));
    e.setDictionary(DictionaryEngine::ArabicToEnglish);
    ASSERT_TRUE(e.search(QStringLiteral("كتب")));
    // a part must begin with the term, though the row matched anywhere
    EXPECT_EQ(e.words(), QStringList{QStringLiteral("كتب")});
    EXPECT_EQ(e.keys(), QStringList{QStringLiteral("12,40,-3")});
    EXPECT_EQ(e.meanings(0),
              (QStringList{QStringLiteral("book"), QStringLiteral("volume"), QStringLiteral("books (mine)")}));
    // the shipped table of the entries' words gives the same words and keys
    for (const QString &sql : Library::DictionaryIndexes())
        Fixture::exec(s.db, sql);
    // Each ptr repeats the value of its ArabicWords row: 1 ^ 12 = 13, 3 ^ 40 = 43 and 5 ^ 12 = 9.
    // With other values the decoded keys would no longer agree with the search that cuts up the
    // entries itself.
    Fixture::exec(s.db,
                  QStringLiteral("INSERT INTO ArabicParts (Part, ID, ptr) VALUES ('الكتب', 1, 13), ('كتب', 1, 13), "
                                 "('كتب', 3, 43), ('مجلد', 3, 43), ('قلم', 5, 9)"));
    DictionaryEngine indexed{s.db, b.db};
    indexed.setDictionary(DictionaryEngine::ArabicToEnglish);
    ASSERT_TRUE(indexed.search(QStringLiteral("كتب")));
    EXPECT_EQ(indexed.words(), QStringList{QStringLiteral("كتب")});
    EXPECT_EQ(indexed.keys(), QStringList{QStringLiteral("12,40,-3")});
    // a user word that went away adds no meaning
    Fixture::exec(s.db, QStringLiteral("DELETE FROM UserDic"));
    // The word list still holds the key -3, but meanings looks the rows up when it is called, so
    // the key whose row is gone is passed over and two meanings remain.
    EXPECT_EQ(e.meanings(0).size(), 2);
}

// In this direction equal words are not merged: the two Book rows stay separate entries, each with
// the ID of its own Arabic row as key. Without free search the entry must begin with the term,
// which leaves out "a book"; with it, a match anywhere counts and the fourth row appears.
TEST_F(DictionarySearch, EnglishWordsAreListedPerRowWithTheirArabicParts)
{
    s.arabic(1, QStringLiteral("كتاب، مؤلف (رسالة)"), 2);
    s.arabic(3, QStringLiteral("حجز"), 4);
    s.english(2, QStringLiteral("Book"), 1);
    s.english(4, QStringLiteral("Book"), 3);
    s.english(6, QStringLiteral("Booking"), 3);
    s.english(8, QStringLiteral("a book"), 3);
    e.setDictionary(DictionaryEngine::EnglishToArabic);
    ASSERT_TRUE(e.search(QStringLiteral("book")));
    EXPECT_EQ(e.words(), (QStringList{QStringLiteral("Book"), QStringLiteral("Book"), QStringLiteral("Booking")}));
    // Two entries read Book and their order is not part of the check, so the wanted one is located
    // by its key.
    const int first = e.keys().indexOf(QStringLiteral("1"));
    ASSERT_GE(first, 0);
    EXPECT_EQ(e.meanings(first), (QStringList{QStringLiteral("كتاب"), QStringLiteral("مؤلف  رسالة")}));
    e.setFreeSearch(true);
    ASSERT_TRUE(e.search(QStringLiteral("book")));
    EXPECT_EQ(e.words().size(), 4);
}

// The engine keeps the rows of the last query and filters them for as long as the new term begins
// with the term of that query. The step from book to boa shows that the filter starts again from
// the rows for bo and not from the narrower list. bx does not begin with bo, so it queries, and
// going back to bo then needs a third query.
TEST_F(DictionarySearch, AGrowingTermNarrowsTheLastQueryAndAnotherTermQueriesAgain)
{
    for (int i = 0; i < 6; ++i)
        s.english(2 * i + 2, QStringList{"bo", "boa", "boo", "book", "booklet", "bx"}.at(i), 1);
    e.setDictionary(DictionaryEngine::EnglishToArabic);
    const struct {
        const char *term;
        int words, queries;
    } steps[] = {{"bo", 5, 1}, {"boo", 3, 1}, {"book", 2, 1}, {"boa", 1, 1}, {"bx", 1, 2}, {"bo", 5, 3}};
    for (const auto &st : steps) {
        ASSERT_TRUE(e.search(QString::fromLatin1(st.term)));
        EXPECT_EQ(e.words().size(), st.words) << st.term;
        EXPECT_EQ(e.queriesRun(), st.queries) << st.term;
    }
    // choosing the dictionary again, or Search Similar, queries again for the same term
    e.setDictionary(DictionaryEngine::EnglishToArabic);
    e.search(QStringLiteral("bo"));
    // Setting the same value again still discards the kept rows. The count goes from 3 to 4 for
    // the dictionary and to 5 for this call.
    e.setFreeSearch(false);
    e.search(QStringLiteral("bo"));
    EXPECT_EQ(e.queriesRun(), 5);
}

TEST_F(DictionarySearch, TwoLetterArabicTermsFindTheirWordsAndNarrow)
{
    for (const QString &sql : Library::DictionaryIndexes())
        Fixture::exec(s.db, sql);
    s.english(2, QStringLiteral("love"), 1);
    s.english(4, QStringLiteral("darling"), 3);
    s.english(6, QStringLiteral("grain"), 5);
    s.arabic(1, QStringLiteral("حب، الحب"), 2);
    s.arabic(3, QStringLiteral("حبيب، الحبيب"), 4);
    s.arabic(5, QStringLiteral("حبة"), 6);
    // The links are 1 ^ 2 = 3, 3 ^ 4 = 7 and 5 ^ 6 = 3. Rows 1 and 5 share the ptr 3 and yet mean
    // different words, so a ptr must be combined with the ID beside it.
    Fixture::exec(s.db,
                  QStringLiteral("INSERT INTO ArabicParts (Part, ID, ptr) VALUES ('حب', 1, 3), ('الحب', 1, 3), "
                                 "('حبيب', 3, 7), ('الحبيب', 3, 7), ('حبة', 5, 3)"));
    DictionaryEngine indexed{s.db, b.db};
    indexed.setDictionary(DictionaryEngine::ArabicToEnglish);
    const struct {
        const char *term;
        QStringList words;
        int queries;
    } steps[] = {
        {"حب", {QStringLiteral("حب"), QStringLiteral("حبة"), QStringLiteral("حبيب")}, 1},
        {"حبي", {QStringLiteral("حبيب")}, 1},
        {"حبيب", {QStringLiteral("حبيب")}, 1},
        {"حب", {QStringLiteral("حب"), QStringLiteral("حبة"), QStringLiteral("حبيب")}, 1},
        // vowel marks typed in the term do not hide the plain words; a typed hamza stays
        {"حُبّ", {QStringLiteral("حب"), QStringLiteral("حبة"), QStringLiteral("حبيب")}, 2},
        {"أحب", {}, 3},
        {"ال", {QStringLiteral("الحب"), QStringLiteral("الحبيب")}, 4},
    };
    for (const auto &st : steps) {
        ASSERT_TRUE(indexed.search(QString::fromUtf8(st.term)));
        EXPECT_EQ(indexed.words(), st.words) << st.term;
        EXPECT_EQ(indexed.queriesRun(), st.queries) << st.term;
    }
    // the term is text, never a pattern: "%" and "_" find only themselves, and a long term is
    // answered at once
    for (const QString &t : {QStringLiteral("%%"), QStringLiteral("__"), QString(10000, u'%'),
                             QString(5000, u'ح') + QStringLiteral("book%_")}) {
        ASSERT_TRUE(indexed.search(t));
        EXPECT_TRUE(indexed.words().isEmpty());
        e.setDictionary(DictionaryEngine::EnglishToArabic);
        // Both modes are tried because free search looks anywhere in the entry and the other mode
        // at its beginning, and a wildcard taken literally must find nothing in either.
        e.setFreeSearch(true);
        ASSERT_TRUE(e.search(t));
        EXPECT_TRUE(e.words().isEmpty());
        e.setFreeSearch(false);
        ASSERT_TRUE(e.search(t));
        EXPECT_TRUE(e.words().isEmpty());
    }
}

TEST_F(DictionarySearch, RefusedTerms)
{
    s.english(2, QStringLiteral("txtsearch"), 1);
    e.setDictionary(DictionaryEngine::EnglishToArabic);
    // A single letter and a blank are too short. The text txtSearch is refused in exactly this
    // spelling; its lower-case form, which NormaliseTerm produces, is an ordinary term and finds
    // its row. A refused search also leaves the word list empty.
    for (const char *t : {"b", " ", "txtSearch"}) {
        EXPECT_FALSE(e.search(QString::fromLatin1(t))) << t;
        EXPECT_TRUE(e.words().isEmpty());
    }
    EXPECT_TRUE(e.search(Library::NormaliseTerm(QStringLiteral("txtSearch"))));
    EXPECT_EQ(e.words().size(), 1);
    // Engines over invalid connections must answer false and not run a query.
    DictionaryEngine closed{QSqlDatabase(), QSqlDatabase()};
    EXPECT_FALSE(closed.search(QStringLiteral("book")));
}

TEST_F(DictionarySearch, OnlyTheFirstUserEntryContainingTheTermIsListed)
{
    s.user(1, QStringLiteral("سلام"), QStringLiteral("peace"));
    s.user(2, QStringLiteral("السلام"), QStringLiteral("the peace"));
    e.setDictionary(DictionaryEngine::ArabicToEnglish);
    ASSERT_TRUE(e.search(QStringLiteral("سلا")));
    // Row 2 holds the term after its first two letters and adds neither a word nor a key; -1 is
    // the negated ID of row 1.
    EXPECT_EQ(e.words(), QStringList{QStringLiteral("سلام")});
    EXPECT_EQ(e.keys(), QStringList{QStringLiteral("-1")});
}

TEST_F(DictionarySearch, DictionaryBooksAndTheirReindex)
{
    b.book(801, QStringLiteral("قاموس\r\nالمعاني"));
    b.book(12, QStringLiteral("not a dictionary"));
    // The plain text and the marked text differ on purpose. The head word is cut from the former,
    // and the meaning shown further down can be told to come from the latter by its lack of a
    // space before the colon.
    b.unit(1, 801, 0, QStringLiteral("$ ktb : writing. books."), QStringLiteral("$ktb$: writing. books."));
    b.unit(2, 801, 0, QStringLiteral("$it's: it is"));
    // This unit has no dollar sign, so re-indexing must clear its old index word instead of
    // leaving it; otherwise a search would still find the stale word.
    b.unit(3, 801, 0, QStringLiteral("ktb: no mark"), QVariant(), QStringLiteral("old"));
    b.unit(4, 801, 0, QStringLiteral("$-ktbx: dashed"));
    const QList<Library::DictionaryBook> books = e.dictionaryBooks();
    ASSERT_EQ(books.size(), 1);
    EXPECT_EQ(books[0].name, QStringLiteral("قاموسالمعاني"));

    // The result counts the units gone through, including the one that ends up without a head
    // word.
    EXPECT_EQ(e.reindexBooks(), 4);
    QSqlQuery q(b.db);
    q.exec(QStringLiteral("SELECT HadeethID, wIndex FROM Hadeeths ORDER BY HadeethID"));
    QStringList stored;
    while (q.next())
        stored << q.value(1).toString();
    EXPECT_EQ(stored, (QStringList{QStringLiteral("ktb"), QStringLiteral("it's"), QString(), QStringLiteral("-ktbx")}));

    e.setDictionary(2, 801);
    ASSERT_TRUE(e.search(QStringLiteral("ktb")));
    // A dash in front of the head word does not keep it from matching the term, and the dash
    // remains in the listed word.
    EXPECT_EQ(e.words(), (QStringList{QStringLiteral("-ktbx"), QStringLiteral("ktb")}));
    EXPECT_EQ(e.bookMeaning(int(e.words().indexOf(QStringLiteral("ktb")))),
              QStringLiteral("ktb: writing\r\n\r\n books\r\n\r\n"));
    // the apostrophe is stored as typed, so the word is found
    ASSERT_TRUE(e.search(QStringLiteral("it's")));
    EXPECT_EQ(e.words(), QStringList{QStringLiteral("it's")});
    // Unit 2 has no marked text, so its meaning falls back to the plain one, with the dollar sign
    // removed.
    EXPECT_EQ(e.bookMeaning(0), QStringLiteral("it's: it is"));
}

TEST_F(DictionarySearch, UsersDictionaryAddsChangesAndDeletes)
{
    EXPECT_EQ(e.userMeaning(QStringLiteral("باب")), QString());
    // userUpdate adds a missing word and changes an existing one, so callers need not check first.
    // The spaces around the word are trimmed before it is stored, which is why the plain spelling
    // finds it.
    EXPECT_TRUE(e.userUpdate(QStringLiteral(" باب "), QStringLiteral("door")));
    EXPECT_EQ(e.userMeaning(QStringLiteral("باب")), QStringLiteral("door"));
    EXPECT_TRUE(e.userUpdate(QStringLiteral("باب"), QStringLiteral("gate")));
    EXPECT_EQ(e.userMeaning(QStringLiteral("باب")), QStringLiteral("gate"));
    EXPECT_TRUE(e.userUpdate(QStringLiteral("it's"), QStringLiteral("x'y")));
    EXPECT_EQ(e.userMeaning(QStringLiteral("it's")), QStringLiteral("x'y"));
    EXPECT_TRUE(e.userDelete(QStringLiteral("باب")));
    // Deleting a word that is no longer there answers false, so the result tells whether a row was
    // really removed. The other entry must survive both calls.
    EXPECT_FALSE(e.userDelete(QStringLiteral("باب")));
    EXPECT_EQ(e.userMeaning(QStringLiteral("باب")), QString());
    EXPECT_EQ(e.userMeaning(QStringLiteral("it's")), QStringLiteral("x'y"));
}

TEST_F(DictionarySearch, VerbsInTheDatabasesOrder)
{
    Fixture::exec(
        s.db, QStringLiteral("INSERT INTO Verbs VALUES ('go', 'went', 'gone', 'ذهب'), ('be', 'was', 'been', 'كان')"));
    // go was inserted before be, so an alphabetical sort would swap the two and fail the checks
    // below.
    const QList<Library::Verb> v = e.verbs();
    ASSERT_EQ(v.size(), 2);
    EXPECT_EQ(v[0].past, QStringLiteral("went"));
    EXPECT_EQ(v[1].arabic, QStringLiteral("كان"));
}
