// The Quran's logic on a small Quran-text database: the verse cut, the six search modes with their
// counts, the results file and the printed lines, the sura page, the Othmani marking and the
// maintainer's corrections.
#include "quran/fixes.h"
#include "quran/othmani.h"
#include "quran/qurantext.h"
#include "quran/search.h"
#include "quran/searchform.h"
#include "quran/surapage.h"
#include "quranfixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Quran;

namespace {

class QuranTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fx.make()); }
    QuranFixture fx;
    QuranText quran{fx.cn.get()};
};

QStringList keys(const SearchResult &r)
{
    QStringList out;
    for (const SearchEntry &e : r.entries)
        out << QString::number(e.key);
    return out;
}

TEST(VerseCut, CutsByTheVerseNumbers)
{
    const QString text = QStringLiteral("A (1) BB (2) C (3) ");
    const struct {
        int verse;
        int first, last;
        const char *text;
    } cases[] = {
        {1, 1, 2, "A"},   // verse 1 from the first character
        {2, 6, 9, "BB"},  // a blank, BB, a blank
        {3, 13, 15, "C"}, // the last verse ends before its own number
        {4, 19, -1, ""},  // beyond the count: no "(" after it
        {5, 0, 0, ""},    // the digits of 4 are not there
    };
    for (const auto &c : cases) {
        const VerseCut cut = CutVerse(text, c.verse);
        EXPECT_EQ(cut.first, c.first) << c.verse;
        EXPECT_EQ(cut.last, c.last) << c.verse;
        EXPECT_EQ(cut.text, QString::fromUtf8(c.text)) << c.verse;
    }
}

TEST_F(QuranTest, VerseCutSkipsTheSignAndAnUnknownSuraGivesNothing)
{
    const VerseCut v = quran.getAia(9, 2);
    EXPECT_EQ(v.text, QStringLiteral("فَسِيحُوا  فِي الْأَرْضِ"));
    EXPECT_EQ(v.name, QStringLiteral("سورة<9>"));
    const VerseCut none = quran.getAia(50, 1);
    EXPECT_EQ(none.first, 0);
    EXPECT_EQ(none.last, 0);
    EXPECT_TRUE(none.name.isEmpty());
    EXPECT_TRUE(none.text.isEmpty());
}

TEST_F(QuranTest, SixModes)
{
    const struct {
        SearchMode mode;
        const char *text;
        QStringList keys;
        int occurrences;
    } cases[] = {
        {SearchMode::Normal, "الرحمن", {"1001", "1003", "2003"}, 3},
        // the whole verse "الم", not the word inside longer words
        {SearchMode::Exact, "الم", {"2001"}, 1},
        {SearchMode::Exact, "الرحمن", {"1001", "1003", "2003"}, 3},
        // both words anywhere; the two words as one text occur nowhere
        {SearchMode::AllWords, "رحمة كتاب", {"2004"}, 0},
        {SearchMode::AnyWord, "رحمة العالمين", {"1002", "2004"}, 0},
        {SearchMode::StartWord, "كتا", {"2004"}, 1}, // "الكتاب" begins otherwise
        {SearchMode::EndWord, "حيم", {"1001", "1003"}, 2},
        // "+" binds the words into a phrase; the search form holds no "+"
        {SearchMode::AllWords, "لا+ريب", {"2002"}, 0},
        {SearchMode::Normal, "لا+ريب", {"2002"}, 0},
        // typed with diacritics, or with the tatweel: folded as the search form is
        {SearchMode::Normal, "الرَّحْمَنِ", {"1001", "1003", "2003"}, 3},
        {SearchMode::Normal, "الـرحـمـن", {"1001", "1003", "2003"}, 3},
        // the alef maqsura typed as a yeh
        {SearchMode::Exact, "علي", {"2005"}, 1},
        // the maddah over another letter is no longer in the search form
        {SearchMode::Exact, "اولئك", {"2005"}, 1},
        // an apostrophe is searched like any text
        {SearchMode::Normal, "it's", {}, 0},
    };
    for (const auto &c : cases) {
        const SearchResult r = SearchQuran(quran, QString::fromUtf8(c.text), c.mode);
        EXPECT_FALSE(r.failed) << c.text << r.error.toStdString();
        EXPECT_EQ(keys(r), c.keys) << c.text;
        EXPECT_EQ(r.occurrences, c.occurrences) << c.text;
    }
}

TEST(SearchForm, EverydaySpellingsFoldIntoOne)
{
    const struct {
        const char *text, *form;
    } cases[] = {
        {"الرَّحْمَٰنِ", "الرحمن"},
        {"ٱلرَّحۡمَٰنِ", "الرحمن"},
        {"الرحمان", "الرحمن"},
        {"للرحمان", "للرحمن"},
        {"يا أيها الذين آمنوا", "ياايها الذين امنوا"},
        {"يَٰٓأَيُّهَا", "ياايها"},
        {"ويا قوم", "وياقوم"},
        {"يا", "يا"},
        {"لا الاه الا الله", "لا اله الا الله"},
        {"والاهكم", "والهكم"},
        {"الاهلة", "الاهله"},
        {"افبهاذا", "افبهذا"},
        {"كذالك", "كذلك"},
        {"اولائك", "اوليك"},
        {"أولئك", "اوليك"},
        {"هؤلاء", "هولاء"},
        {"هاؤلاء", "هولاء"},
        {"ولاكن", "ولكن"},
        {"داوود", "داود"},
        {"شيئا", "شييا"},
        {"إسرائيل", "اسراييل"},
        {"على موسى", "علي موسي"},
        {"الـلـه", "الله"},
        {"  الحمد.لله  ", "الحمد لله"},
        {"it's", "it's"},
        // typed in the Othmani spelling
        {"ٱلۡعَٰلَمِينَ", "العالمين"},
        {"ٱلصَّلَوٰةَ", "الصلاه"},
        {"عَلَىٰ", "علي"},
        {"ذَٰلِكَ", "ذلك"},
        // a final heh for the teh marbuta, the print's heavens, the Persian keyboard's yeh and
        // kaf, the marks pasted texts carry
        {"الصلاه", "الصلاه"},
        {"الزكاة", "الزكاه"},
        {"رحمة", "رحمه"},
        {"السموات والارض", "السماوات والارض"},
        {"والسموات", "والسماوات"},
        {"فی کتاب", "في كتاب"},
        {"محمد\u0610", "محمد"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SearchForm(QString::fromUtf8(c.text)), QString::fromUtf8(c.form)) << c.text;
    // the comparison scan passes over spellings the two texts write differently, not over words
    EXPECT_FALSE(FormsDiffer(QStringLiteral("واختلاف الليل والنهار"), QStringLiteral("وَٱخۡتِلَٰفِ ٱلَّيۡلِ وَٱلنَّهَارِ")));
    EXPECT_FALSE(FormsDiffer(QStringLiteral("وما ادراك"), QStringLiteral("وَمَآ أَدۡرَىٰكَ")));
    EXPECT_TRUE(FormsDiffer(QStringLiteral("والله يقبض ويبسط"), QStringLiteral("وَٱللَّهُ يَقۡبِضُ وَيَبۡصُۜطُ")));
    EXPECT_TRUE(FormsDiffer(QStringLiteral("رب العالمين"), QStringLiteral("رَبِّ ٱلۡعَٰلَمِينَ ٱلرَّحۡمَٰنِ")));
}

TEST_F(QuranTest, EntriesCarryTheVowelledVerseAndOneSuraLimitsTheSearch)
{
    const SearchResult r = SearchQuran(quran, QStringLiteral(" الرحمن  "), SearchMode::Normal, 2);
    ASSERT_EQ(r.entries.size(), 1);
    EXPECT_EQ(r.entries[0].text, QStringLiteral(" ( سورة<2> - 3 ) - الرَّحْمَنِ"));
    EXPECT_EQ(r.entries[0].key, 2003);
    EXPECT_EQ(r.countCaption(), QStringLiteral(" نتيجة البحث 1 اية 1 تكرار "));
    // overlapping occurrences count one by one
    EXPECT_EQ(CountOccurrences(QStringLiteral("aaaa"), QStringLiteral("aa")), 3);
}

TEST_F(QuranTest, ResultsFile)
{
    const QString path = fx.dir.filePath(QStringLiteral("Search.txt"));
    const SearchResult none = SearchQuran(quran, QStringLiteral("زززز"), SearchMode::Normal);
    ASSERT_TRUE(WriteSearchFile(path, QStringLiteral("زززز"), none));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()),
              QStringLiteral("results of searching for زززز\r\n نتيجة البحث 0 اية 0 تكرار \r\n") + QString(38, u'-')
                  + QStringLiteral("\r\n"));
    f.close();
    const SearchResult two = SearchQuran(quran, QStringLiteral("حيم"), SearchMode::EndWord);
    EXPECT_TRUE(SearchFileText(QStringLiteral("حيم"), two)
                    .endsWith(QStringLiteral("0 : ") + two.entries[0].text + QStringLiteral("\r\n1 : ")
                              + two.entries[1].text + QStringLiteral("\r\n")));
    // a folder in the file's place: the old content stays and the reason is given
    QString why;
    EXPECT_FALSE(WriteSearchFile(fx.dir.path(), QStringLiteral("x"), two, &why));
    EXPECT_FALSE(why.isEmpty());
}

TEST(PrintLayout, TitleAndVersePieces)
{
    // 400 characters with blanks at the 170th and 340th
    QString verse(400, u'x');
    verse[169] = u' ';
    verse[339] = u' ';
    const QString head = QStringLiteral(" ( name - 5 ) - ");
    const QList<PrintLine> lines = PrintLines(QStringLiteral("abc"), {SearchEntry{head + verse, 1005}});
    ASSERT_EQ(lines.size(), 5);
    const QString title = QStringLiteral(" البحث عن ( abc ) ");
    EXPECT_EQ(lines[0].text, QString(41, u' ') + title); // (100 - 18) / 2
    EXPECT_EQ(lines[0].pointSize, 18);
    EXPECT_EQ(lines[1].text, head);
    EXPECT_EQ(lines[2].text.size(), 30 + 170);
    EXPECT_EQ(lines[3].text.size(), 30 + 170);
    EXPECT_EQ(lines[4].text.size(), 30 + 60);
    EXPECT_EQ(PrintLines(QStringLiteral("abc"), {}).size(), 1);
}

TEST_F(QuranTest, SuraPageMarksTheVerseAfterEscaping)
{
    SuraRow row;
    ASSERT_TRUE(quran.Sura(2, row));
    const VerseCut cut = quran.getAia(2, 3);
    const QString templ = QStringLiteral("<p dir=\"rtl\">Sura-Name|Sura-No|Sura-Count|Quran-Text</p>");
    const QString page = BuildSuraPage(templ, row, cut.first, cut.last, false);
    EXPECT_TRUE(page.contains(QStringLiteral("سورة&lt;2&gt;|2 سورة رقم |5 واياتها |")));
    EXPECT_TRUE(page.contains(QStringLiteral("(2)<a name=\"FoundAia\"> </a><Font color=red> الرَّحْمَنِ </FONT>(3)")));
    // no marks for -1, -1 or for equal positions; justified text rewrites the direction
    EXPECT_FALSE(BuildSuraPage(templ, row, -1, -1, false).contains(QStringLiteral("FoundAia")));
    EXPECT_FALSE(BuildSuraPage(templ, row, 5, 5, false).contains(QStringLiteral("FoundAia")));
    EXPECT_TRUE(BuildSuraPage(templ, row, -1, -1, true).startsWith(QStringLiteral("<p ") + JustifiedDir + u'>'));
    // first position 1: the anchor stands at the very start
    EXPECT_TRUE(BuildSuraPage(QStringLiteral("Quran-Text"), row, 1, 3, false).startsWith(QStringLiteral("<a name=")));

    // after a "{س}" the verse of the page is still the cut verse
    SuraRow nine;
    ASSERT_TRUE(quran.Sura(9, nine));
    const VerseCut v2 = quran.getAia(9, 2);
    const QString marked = BuildSuraPage(QStringLiteral("Quran-Text"), nine, v2.first, v2.last, false);
    EXPECT_TRUE(marked.contains(QStringLiteral("<Font color=red> فَسِيحُوا {س} فِي الْأَرْضِ </FONT>")));

    // stored text never becomes markup
    row.Sora = QStringLiteral("<script>x</script> (1) ");
    EXPECT_FALSE(BuildSuraPage(QStringLiteral("Quran-Text"), row, -1, -1, false).contains(QStringLiteral("<script>")));
}

TEST_F(QuranTest, SuraPageFilesAndTheirPictures)
{
    const QString out = fx.dir.filePath(QStringLiteral("home"));
    QDir().mkpath(out);
    SuraPageResult r = ViewSora(quran, 1, -1, -1, false, out);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(r.anchor.isEmpty());
    QFile page(r.file);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(html.startsWith(QStringLiteral("<html><body dir=\"rtl\"><h2>"))); // sura 1: the second template
    EXPECT_TRUE(QFile::exists(out + QStringLiteral("/index_files/a.png")));
    EXPECT_FALSE(QFile::exists(out + QStringLiteral("/escape.png")));
    EXPECT_EQ(r.skippedPictures, QStringList{QStringLiteral("../escape.png")});

    r = ViewSora(quran, 2, 6, 9, false, out);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.anchor, QStringLiteral("#FoundAia"));
    EXPECT_FALSE(ViewSora(quran, 77, -1, -1, false, out).ok);

    const struct {
        const char *name;
        bool plain;
    } names[] = {{"a.png", true}, {"..", false}, {"../a", false},  {"/etc/passwd", false},
                 {"a\\b", false}, {"", false},   {"b c.gif", true}};
    for (const auto &n : names)
        EXPECT_EQ(PlainFileName(QString::fromUtf8(n.name)), n.plain) << n.name;

    ASSERT_TRUE(ExportAllSuras(quran, out) == false); // sura 3 has no row: the export says so and stops
    EXPECT_TRUE(QFile::exists(out + QStringLiteral("/2.html")));
}

QByteArray othmaniDoc(const char *prefix)
{
    const QByteArray sym = QByteArray("<w:r><w:rPr><w:color w:val=\"000000\"/></w:rPr><w:sym ") + prefix
        + "font=\"HQPB2\" " + prefix + "char=\"";
    QByteArray d = "<w:body><w:r><w:t>title</w:t></w:r>";
    for (int v = 1; v <= 3; ++v)
        d += "<w:r><w:rPr><w:color w:val=\"000000\"/></w:rPr><w:t>verse" + QByteArray::number(v) + "</w:t></w:r>" + sym
            + "F0C8\"/></w:r>" + sym + "F0C7\"/></w:r>";
    return d + "</w:body>";
}

TEST(OthmaniMarking, ColoursTheVerseAndPlacesTheMarker)
{
    for (const char *prefix : {"w:", "wx:"}) {
        QByteArray doc = othmaniDoc(prefix);
        const QByteArray before = doc;
        ASSERT_TRUE(MarkOthmaniText(doc, 2)) << prefix;
        // verse 2's runs, and the first colour after its end sign, turn red; verse 1 stays black
        const qsizetype v2 = doc.indexOf("verse2");
        EXPECT_EQ(doc.left(v2).count("FF0000"), 1) << prefix;
        EXPECT_EQ(doc.count("FF0000"), 4) << prefix;
        EXPECT_EQ(doc.indexOf("FF0000"), before.indexOf("000000", before.indexOf("F0C7"))) << prefix;
        // the marker inside the run of the F0C8 symbol after verse 2
        const qsizetype marker = doc.indexOf(OthmaniMarker);
        ASSERT_GT(marker, v2);
        EXPECT_EQ(doc.lastIndexOf("F0C8", marker), doc.indexOf("F0C8", v2));
        EXPECT_EQ(doc.size(), before.size() + OthmaniMarker.size());
    }
    // verse 1 starts at the first run, the title's
    QByteArray doc = othmaniDoc("w:");
    ASSERT_TRUE(MarkOthmaniText(doc, 1));
    EXPECT_LT(doc.indexOf("FF0000"), doc.indexOf("verse1"));
    // beyond the verse-end signs nothing changes
    doc = othmaniDoc("w:");
    const QByteArray kept = doc;
    EXPECT_FALSE(MarkOthmaniText(doc, 4));
    EXPECT_EQ(doc, kept);
    // no F0C8 after the verse: the marker goes before the document's first run end
    doc = "<w:r><w:t>a</w:t></w:r><w:r><w:sym w:font=\"HQPB2\" w:char=\"F0C7\"/></w:r>";
    ASSERT_TRUE(MarkOthmaniText(doc, 1));
    EXPECT_TRUE(doc.startsWith("<w:r><w:t>a</w:t>" + OthmaniMarker + "</w:r>"));
}

TEST(OthmaniMarking, TheProgramsOwnDocumentMarksExactlyTheChosenVerse)
{
    const QStringList verses = {QStringLiteral("الاولى"), QStringLiteral("الثانية"), QStringLiteral("الثالثة")};
    // the colour of the run that holds the text
    const auto colour = [](const QByteArray &doc, const QString &text) {
        const qsizetype at = doc.indexOf("<w:t>" + text.toUtf8());
        const qsizetype c = doc.lastIndexOf("w:color w:val=\"", at);
        return doc.mid(c + 15, 6);
    };
    for (int v = 1; v <= 3; ++v) {
        QByteArray doc = OthmaniDocument(QStringLiteral("البقرة"), verses);
        ASSERT_TRUE(MarkOthmaniText(doc, v));
        for (int other = 1; other <= 3; ++other)
            EXPECT_EQ(colour(doc, verses[other - 1]), other == v ? "FF0000" : "000000") << v << " " << other;
        // the verse's number turns red with it
        QString number = QString::number(v);
        number[0] = QChar(0x0660 + v);
        EXPECT_EQ(colour(doc, QString(QChar(0xFD3F)) + number), "FF0000") << v;
        EXPECT_TRUE(doc.contains(OthmaniMarker));
    }
}

TEST(OthmaniMarking, FileWithoutItsSuraWritesNothing)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("QuranXML"));
    QFile f(OthmaniFile(dir.path(), 2));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(othmaniDoc("w:"));
    f.close();
    EXPECT_TRUE(f.fileName().endsWith(QStringLiteral("/QuranXML/002.xml")));
    QString why;
    EXPECT_FALSE(MarkOthmaniAia(dir.path(), 3, 1, &why));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Quran.xml"))));
    ASSERT_TRUE(MarkOthmaniAia(dir.path(), 2, 3, &why));
    QFile out(dir.filePath(QStringLiteral("Quran.xml")));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_TRUE(out.readAll().contains(OthmaniMarker));
}

TEST_F(QuranTest, CorrectionsRecordedOncePerVerse)
{
    Fixes fixes(quran);
    EXPECT_FALSE(fixes.Fixed(2, 2));
    ASSERT_TRUE(fixes.Record(2, 2, QStringLiteral("stored"), QStringLiteral("first")));
    ASSERT_TRUE(fixes.Record(2, 2, QStringLiteral("stored"), QStringLiteral("second")));
    ASSERT_TRUE(fixes.Record(18, 26, QStringLiteral("s"), QStringLiteral("x,y")));
    EXPECT_EQ(fixes.Fixed(2, 2).value_or(QString()), QStringLiteral("second"));
    EXPECT_EQ(fixes.ExportText(), QStringLiteral("Case 1 : xStr=\"2,2,second\"\r\nCase 2 : xStr=\"18,26,x,y\"\r\n"));
    EXPECT_TRUE(fixes.Delete(5, 5)); // nothing to delete
    ASSERT_TRUE(fixes.Delete(2, 2));
    EXPECT_FALSE(fixes.HasRow(2, 2));
    EXPECT_TRUE(fixes.HasRow(18, 26));
    EXPECT_EQ(fixes.SearchForm(2, 1).value_or(QString()), QStringLiteral("الم"));
    EXPECT_FALSE(fixes.SearchForm(2, 9));
}

TEST(Maintainer, AccessWordAndScans)
{
    EXPECT_TRUE(AccessGranted(QStringLiteral("Word"), "Word", true));
    EXPECT_FALSE(AccessGranted(QStringLiteral("Word"), "word", true));
    EXPECT_FALSE(AccessGranted(QStringLiteral("Word"), "Word ", true));
    EXPECT_FALSE(AccessGranted(QStringLiteral("Word"), "", false));
    EXPECT_FALSE(AccessGranted(QString(), "", true)); // empty: off
    EXPECT_EQ(ScanStart(QStringLiteral(" 12 ")).value_or(0), 12);
    EXPECT_FALSE(ScanStart(QStringLiteral("x")));
    EXPECT_FALSE(ScanStart(QStringLiteral("0")));
    QList<int> visited;
    ForEachVerse(
        114, [](int) { return 2; },
        [&](int s, int v) {
            visited << s * 1000 + v;
            return true;
        });
    EXPECT_EQ(visited, (QList<int>{114001, 114002}));
    visited.clear();
    ForEachVerse(
        115, [](int) { return 2; },
        [&](int s, int v) {
            visited << s * 1000 + v;
            return true;
        });
    EXPECT_TRUE(visited.isEmpty());
    EXPECT_FALSE(FormsDiffer(QStringLiteral("الحمد لله"), QStringLiteral("الْحَمْدُ لِلَّهِ")));
    EXPECT_TRUE(FormsDiffer(QStringLiteral("الحمد لله"), QStringLiteral("الْحَمْدُ لِلَّهِ رَبِّ")));
    EXPECT_TRUE(HoldsWord(QStringLiteral("الْحَمْدُ لِلَّهِ"), QStringLiteral(" الحمد ")));
    EXPECT_FALSE(HoldsWord(QStringLiteral("الْحَمْدُ لِلَّهِ"), QStringLiteral("الْحَمْدُ")));
}

} // namespace
