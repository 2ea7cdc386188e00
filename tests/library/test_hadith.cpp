// The books library over a small books database: the six searches with "+", the book ranges,
// what a result shows, the heading path, the page with its marks, and deleting a book.
#include "fixtures.h"
#include "library/hadith.h"
#include "platform/system/codepage.h"

using Library::BooksLibrary;

// Stores a few books, titles and units through Fixture::Books and compares what BooksLibrary and
// the Library text functions give back with exact expected values. The search tests share one set
// of rows, stored afresh by SetUp for each test; the other tests store their own rows or work on
// strings alone. ResultKey joins a book number and a unit number into the one value that a search
// hit carries and that unitText and headingPath take. Expected key lists are compared in order, so
// a change in sorting fails as surely as a wrong hit.
class BooksSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        b.book(1, QStringLiteral("صحيح\r\nالبخاري"), QStringLiteral("البخاري"));
        b.book(5, QStringLiteral("مسلم"), QStringLiteral("مسلم"));
        b.book(801, QStringLiteral("قاموس"));
        // Unit 2 goes in before unit 1, and 7 before 3, so the ascending keys the tests expect
        // cannot come from the order of insertion.
        b.unit(2, 1, 10, QStringLiteral("انما الاعمال بالنيات"));
        // The dollar signs touch the word, so mode 0 finds it here as a part of the text while the
        // whole-word search of mode 1 passes this unit by.
        b.unit(1, 1, 10, QStringLiteral("$الاعمال$ كلها\r\nخير"));
        b.unit(7, 5, 20, QStringLiteral("الاعمال"));
        b.unit(3, 5, 20, QStringLiteral("بالنيات انما"));
        b.unit(4, 5, 20, QStringLiteral("it's a test"));
        b.unit(1, 801, 0, QStringLiteral("$عمل: الاعمال"));
    }
    // Returns the keys in the order search gives them. A failed search is reported with EXPECT,
    // since ASSERT cannot be used in a function that returns a value; without the check on ok, a
    // failure would look like an empty result.
    QList<int> keys(int mode, const QString &text, const QList<int> &books = {1, 5}, bool all = false, int first = 0,
                    int last = 9999)
    {
        bool ok = false;
        QList<int> out;
        for (const Library::Hit &h : lib.search(mode, text, books, all, first, last, &ok))
            out << h.key;
        EXPECT_TRUE(ok) << qPrintable(text);
        return out;
    }
    Fixture::Books b;
    // Must stay below b: members are built in the order they are declared, and this one takes
    // b.db. It exists before SetUp adds the rows, so a search has to see rows stored after the
    // library was made.
    BooksLibrary lib{b.db};
};

TEST_F(BooksSearch, SixModes)
{
    const int b1u1 = Library::ResultKey(1, 1), b1u2 = Library::ResultKey(1, 2), b5u3 = Library::ResultKey(5, 3),
              b5u7 = Library::ResultKey(5, 7);
    const struct {
        int mode;
        const char *text;
        QList<int> found;
    } cases[] = {
        {0, "عمال", {b1u1, b1u2, b5u7}},
        // whole word: alone, at the start, at the end, between blanks; not inside a word
        {1, "الاعمال", {b1u2, b5u7}},
        {1, "انما", {b1u2, b5u3}},
        {1, "عمال", {}},
        // every word, however many blanks between them; "+" makes them one phrase
        {2, "انما  بالنيات", {b1u2, b5u3}},
        {2, "انما+الاعمال", {b1u2}},
        {3, "كلها خير", {b1u1}},
        {3, "خير بالنيات", {b1u1, b1u2, b5u3}},
        {4, "بالن", {b1u2, b5u3}},
        {4, "لنيات", {}},
        {5, "نيات", {b1u2, b5u3}},
        {5, "بالن", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(keys(c.mode, QString::fromUtf8(c.text)), c.found) << c.mode << " " << c.text;
}

TEST_F(BooksSearch, BooksAndRanges)
{
    // ticked books only, ordered by book and unit
    EXPECT_EQ(keys(0, QStringLiteral("الاعمال"), {5}), QList<int>{Library::ResultKey(5, 7)});
    // every book of "all books" ticked: the whole range, the dictionary books with it
    EXPECT_EQ(keys(0, QStringLiteral("الاعمال"), {1, 5}, true, 0, 9999),
              (QList<int>{Library::ResultKey(1, 1), Library::ResultKey(1, 2), Library::ResultKey(5, 7),
                          Library::ResultKey(801, 1)}));
    // Only book 1 is ticked, but with "all" set the range decides: units 1 and 2 of book 1 and
    // unit 7 of book 5 make 3, and book 801 lies outside 0 to 99.
    EXPECT_EQ(keys(0, QStringLiteral("الاعمال"), {1}, true, 0, 99).size(), 3);
    // an apostrophe is a character to find, and the statement stays whole
    EXPECT_EQ(keys(0, QStringLiteral("it's")), QList<int>{Library::ResultKey(5, 4)});
    // If the quote ended the literal, the OR would match every row or the statement would fail;
    // keys() also requires ok, so both would show.
    EXPECT_EQ(keys(0, QStringLiteral("x') OR 1=1 --")), QList<int>{});
}

TEST_F(BooksSearch, ListsLeaveDictionaryBooksOutAndShowPlainText)
{
    QList<int> listed;
    for (const Library::Book &book : lib.books(0, 9999))
        listed << book.bookNo;
    EXPECT_EQ(listed, (QList<int>{1, 5}));
    // Asking for the dictionary range itself does not bring book 801 back.
    EXPECT_TRUE(lib.books(800, 899).isEmpty());
    // The line break in a book's name vanishes without leaving a blank, unlike the one in a result
    // entry below, which leaves one.
    EXPECT_EQ(lib.books(0, 99).value(0).name, QStringLiteral("صحيحالبخاري"));
    EXPECT_EQ(Library::ResultEntry(1, QStringLiteral(" $it's$\r\nhere ")), QStringLiteral(" ( 1 ) - its here"));
    EXPECT_EQ(Library::KeyBook(Library::ResultKey(2146, 999999)), 2146);
    EXPECT_EQ(Library::KeyUnit(Library::ResultKey(2146, 999999)), 999999);
    ASSERT_EQ(Library::Categories().size(), 11);
    EXPECT_EQ(Library::Categories()[9].first, 800);
    EXPECT_EQ(Library::Categories()[9].last, 899);
}

TEST(BooksText, UnitTextHeadingPathAndDescription)
{
    Fixture::Books b;
    b.book(3, QStringLiteral("كتاب"));
    // The four numbers give the place at each level, with 0 for levels not reached. The path of
    // title 4 at 1, 2, 5, 1 is found through 1,0,0,0, then 1,2,0,0, then 1,2,5,0, then the title
    // itself.
    b.title(1, 3, QStringLiteral("الجزء الاول"), 1, 0, 0, 0, QStringLiteral("مقدمة"));
    b.title(2, 3, QStringLiteral("كتاب الطهارة"), 1, 2, 0, 0);
    b.title(3, 3, QStringLiteral("باب الماء"), 1, 2, 5, 0);
    b.title(4, 3, QStringLiteral("فصل"), 1, 2, 5, 1);
    b.title(5, 3, QStringLiteral("باب اخر"), 1, 2, 6, 0);
    // With two texts given, unitText shows the second, vowel marks kept but dollar signs and
    // apostrophe dropped, while the list entry shows the first.
    b.unit(1, 3, 4, QStringLiteral("plain"), QStringLiteral("$مَاء$ it's"));
    b.unit(2, 3, 5, QStringLiteral(" plain text "));
    BooksLibrary lib(b.db);
    bool found = false;
    EXPECT_EQ(lib.unitText(Library::ResultKey(3, 1), &found), QStringLiteral("مَاء its"));
    EXPECT_TRUE(found);
    EXPECT_EQ(lib.unitText(Library::ResultKey(3, 2)), QStringLiteral("plain text"));
    // found is still true from the first call, so the false below proves that a missing unit
    // writes it.
    lib.unitText(Library::ResultKey(3, 9), &found);
    EXPECT_FALSE(found);
    EXPECT_EQ(lib.headingPath(Library::ResultKey(3, 1)),
              (QStringList{QStringLiteral("الجزء الاول"), QStringLiteral("كتاب الطهارة"), QStringLiteral("باب الماء"),
                           QStringLiteral("فصل")}));
    // Title 5 has 0 at the fourth level, and the path keeps an empty string in that place instead
    // of growing shorter.
    EXPECT_EQ(lib.headingPath(Library::ResultKey(3, 2)),
              (QStringList{QStringLiteral("الجزء الاول"), QStringLiteral("كتاب الطهارة"), QStringLiteral("باب اخر"),
                           QString()}));
    EXPECT_EQ(lib.titleDescription(1), QStringLiteral("مقدمة"));
    EXPECT_EQ(lib.titles(3).size(), 5);
    // The number in brackets is the book's, 3, not the unit's, 1.
    EXPECT_EQ(lib.unitsOfTitle(4).value(0).entry, QStringLiteral(" ( 3 ) - plain"));
}

TEST(BooksText, ParagraphLinesAndPrintLines)
{
    const QString sep = u' ' + QString(71, u'_') + u' ';
    EXPECT_EQ(Library::FormatParagraphs(QStringLiteral("a\r\n\r\nb"), true),
              QStringLiteral("a\r\n") + sep + QStringLiteral("\r\nb"));
    EXPECT_EQ(Library::FormatParagraphs(QStringLiteral("a\r\n\r\nb"), false), QStringLiteral("a\r\n\r\nb"));
    const QString para = QString(115, u'x') + QStringLiteral(" tail");
    // A line runs on past 110 characters to the next blank, so the 115 letters stay whole, and the
    // blank stays on the first line before the right margin of 10.
    const QStringList lines = Library::PrintLines(para);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QString(10, u' ') + QString(115, u'x') + QStringLiteral(" ") + QString(10, u' '));
    EXPECT_EQ(lines[1].trimmed(), QStringLiteral("tail"));
    // no blank: cut at 110
    const QStringList cut = Library::PrintLines(QString(230, u'x'));
    // 230 letters give 110, 110 and 10.
    ASSERT_EQ(cut.size(), 3);
    EXPECT_EQ(cut[2], QString(10, u' ') + QString(10, u'x') + QString(10, u' '));
    // The blank at 108 comes too early to break at; the line goes on to the one at 111 and takes
    // "bb" with it.
    const QStringList words = Library::PrintLines(QString(108, u'a') + QStringLiteral(" bb cc"));
    EXPECT_EQ(words[0].trimmed(), QString(108, u'a') + QStringLiteral(" bb"));
}

TEST(BooksPage, TextIsEscapedAndMarkedAfterEscaping)
{
    // The searched words "red" and "font" also occur in the marking tag itself, so marking one
    // word after another over finished HTML would break the tags already put in.
    const QString text = QStringLiteral("قال <script>x</script> & red font\r\nقال");
    Library::PageHeadings h{QStringLiteral("<b>كتاب</b>"), QStringLiteral("مؤلف"), {QStringLiteral("الجزء")}};
    const QString page = Platform::fromAnsi(
        Library::HadeethPage(text, &h, Library::MarkedWords(2, QStringLiteral("قال  red font <script>"))));
    EXPECT_FALSE(page.contains(QStringLiteral("<script>")));
    EXPECT_FALSE(page.contains(QStringLiteral("<b>")));
    EXPECT_TRUE(page.contains(QStringLiteral("&lt;b&gt;كتاب&lt;/b&gt;<br>")));
    EXPECT_EQ(page.count(QStringLiteral("<font color=red>قال</font>")), 2);
    EXPECT_TRUE(page.contains(QStringLiteral("<font color=red>&lt;script&gt;</font>")));
    // the page's own tags are never marked inside
    EXPECT_TRUE(page.contains(QStringLiteral("<font color=red>red</font> <font color=red>font</font><br>")))
        << qPrintable(page);
    EXPECT_EQ(page.count(QStringLiteral("<font color=blue size=4>")), 1);
    EXPECT_TRUE(page.contains(QStringLiteral("<center><font color=green size=6>")));
    EXPECT_FALSE(Platform::fromAnsi(Library::HadeethPage(text, nullptr, {})).contains(QStringLiteral("color=green")));
    // "+" joins words: the phrase is marked whole in modes 0 and 1
    QString p = QStringLiteral("a b a b");
    Library::MarkString(p, QStringLiteral("a+b"));
    EXPECT_EQ(p, QStringLiteral("<font color=red>a b</font> <font color=red>a b</font>"));
    // Mode 0 keeps the phrase as one entry, trimmed at the ends with its inner blanks untouched,
    // where mode 2 above gives separate words.
    EXPECT_EQ(Library::MarkedWords(0, QStringLiteral(" a  b ")), QStringList{QStringLiteral("a  b")});
}

TEST(BooksDelete, ABookGoesWholeOrNotAtAll)
{
    Fixture::Books b;
    // Both books have a unit numbered 1, so the delete has to go by book number to leave the other
    // book's unit alone.
    for (int no : {1, 2}) {
        b.book(no, QStringLiteral("b"));
        b.title(no * 10, no, QStringLiteral("t"), 1, 0, 0, 0);
        b.unit(1, no, no * 10, QStringLiteral("x"));
    }
    BooksLibrary lib(b.db);
    ASSERT_TRUE(lib.deleteBook(1));
    EXPECT_EQ(b.count(QStringLiteral("SELECT count(*) FROM Books")), 1);
    EXPECT_EQ(b.count(QStringLiteral("SELECT count(*) FROM Titles WHERE BookNo = 1")), 0);
    EXPECT_EQ(b.count(QStringLiteral("SELECT count(*) FROM Hadeeths WHERE BookNo = 1")), 0);
    // the last of the three deletes refused: the first two are undone
    Fixture::exec(b.db,
                  QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON Books BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    EXPECT_FALSE(lib.deleteBook(2));
    EXPECT_EQ(b.count(QStringLiteral("SELECT count(*) FROM Titles WHERE BookNo = 2")), 1);
    EXPECT_EQ(b.count(QStringLiteral("SELECT count(*) FROM Hadeeths WHERE BookNo = 2")), 1);
    EXPECT_EQ(b.count(QStringLiteral("SELECT count(*) FROM Books WHERE BookNo = 2")), 1);
}
