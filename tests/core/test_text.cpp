/*
 * Checks the text helpers against small tables of input and expected output, chosen mostly at the
 * edges: empty text, missing separators, characters a code page lacks, numbers that do not fit.
 * Most cases depend on their arguments alone, but Transliterate also follows the global interface
 * language, so its test holds a guard that resets the language. getParam and CopyFont write their
 * results into arguments, so those tests inspect the variables after the call.
 */
#include "core/helpers/text.h"
#include "core/uistate.h"

#include <gtest/gtest.h>

using namespace Common;

namespace {

// Sets the default interface choices on entry and again on leaving the scope, so a test may change
// the language midway and still leave the defaults for the next one, even after a failed ASSERT.
struct English {
    English() { setInterface(InterfaceChoices{}); }
    ~English() { setInterface(InterfaceChoices{}); }
};

// Callers can append a file name directly, because the path is absolute and ends in exactly one
// slash.
TEST(TextHelpers, SystemDirEndsWithOneSlash)
{
    const QString d = GetSystemDir();
    EXPECT_TRUE(d.endsWith(u'/'));
    EXPECT_FALSE(d.endsWith(QLatin1String("//")));
    EXPECT_TRUE(d.startsWith(u'/'));
}

TEST(TextHelpers, NormalizeArabic)
{
    // vowelled "كَتَبَ" loses its marks; hamza forms become plain alefs
    EXPECT_EQ(NormalizeArabic(QStringLiteral("كَتَبَ")), QStringLiteral("كتب"));
    // Only the alef forms are folded. A hamza carried by a yeh is left alone, as the last case of
    // this test shows.
    EXPECT_EQ(NormalizeArabic(QStringLiteral("إيمان آمن أحمد لأ")), QStringLiteral("ايمان امن احمد لا"));
    // Full stops and the doubling mark are dropped, blanks at the ends are trimmed and a run of
    // blanks becomes one.
    EXPECT_EQ(NormalizeArabic(QStringLiteral("  قال.   ربّ  ")), QStringLiteral("قال رب"));
    // The apostrophe is doubled, the way a quote is written inside an SQL string literal.
    EXPECT_EQ(NormalizeArabic(QStringLiteral("it's")), QStringLiteral("it''s"));
    EXPECT_EQ(NormalizeArabic(QStringLiteral("الـــله")), QStringLiteral("الله"));
    EXPECT_EQ(NormalizeArabic(QString()), QString());
    // the maddah as a mark over another letter ("أُولَٓئِكَ"), as the Quran text writes it
    EXPECT_EQ(NormalizeArabic(QStringLiteral("أُولَٓئِكَ")), QStringLiteral("اولئك"));
}

// Takes the text before the first separator as the token and leaves what follows it in rest. The
// result says whether the token is non-empty, so ",b" gives false although rest has moved on to
// "b". A lone separator is the exception: it comes back as the token itself.
TEST(TextHelpers, GetParam)
{
    const struct {
        const char *rest;
        const char *token;
        const char *after;
        bool result;
    } cases[] = {
        {"a,b,c", "a", "b,c", true}, {",b", "", "b", false}, {"abc", "abc", "", true},
        {",", ",", "", true},        {"", "", "", false},    {"ab,", "ab", "", true},
    };
    for (const auto &c : cases) {
        // The token starts with old text to show that it is overwritten even when the call returns
        // false.
        QString token = QStringLiteral("old"), rest = QString::fromLatin1(c.rest);
        EXPECT_EQ(getParam(token, rest, QStringLiteral(",")), c.result) << c.rest;
        EXPECT_EQ(token, QString::fromLatin1(c.token)) << c.rest;
        EXPECT_EQ(rest, QString::fromLatin1(c.after)) << c.rest;
    }
    // a whole location text taken apart token by token
    QString rest = QStringLiteral("39.82,21.42,45"), t;
    QStringList got;
    // The last token has no separator after it, so it takes all that is left; the next call finds
    // empty text and ends the loop. An empty field would end it too: "a,,b" gives only "a".
    while (getParam(t, rest, QStringLiteral(",")))
        got << t;
    EXPECT_EQ(got, (QStringList{QStringLiteral("39.82"), QStringLiteral("21.42"), QStringLiteral("45")}));
}

// A blank becomes a plus sign, a line break two carets, and @, dot and hyphen pass through. Other
// characters are written as a percent sign and the upper-case hex of their byte in the Arabic
// Windows code page, so alef (U+0627) is %C7. One that the page lacks turns into a single question
// mark, %3F, even when it takes two UTF-16 units.
TEST(TextHelpers, URLEncode)
{
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {QStringLiteral("a b"), QStringLiteral("a+b")},
        {QStringLiteral("x\r\ny"), QStringLiteral("x^^y")},
        {QStringLiteral("me@host.org-1"), QStringLiteral("me@host.org-1")},
        {QStringLiteral("\t"), QStringLiteral("%09")},
        {QString(QChar(1)), QStringLiteral("%01")},
        {QStringLiteral("!"), QStringLiteral("%21")},
        {QStringLiteral("a&b=c"), QStringLiteral("a%26b%3Dc")},
        {QStringLiteral("\u0627"), QStringLiteral("%C7")},
        {QStringLiteral("\u0633\u0644\u0627\u0645 1"), QStringLiteral("%D3%E1%C7%E3+1")},
        {QString(), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(URLEncode(c.in), c.out) << qPrintable(c.in);
    // a character the code page does not have does not break the text around it
    EXPECT_EQ(URLEncode(QStringLiteral("a") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("b")),
              QStringLiteral("a%3Fb"));
}

TEST(TextHelpers, ParseAyahNumber)
{
    EXPECT_EQ(ParseAyahNumber(QStringLiteral("Ayah 12")), 12);
    // The leading 1 must not be mixed into the result: only the number after the label counts.
    EXPECT_EQ(ParseAyahNumber(QStringLiteral("1 الاية: 7")), 7);
    EXPECT_EQ(ParseAyahNumber(QStringLiteral("1 الايات: 3")), 3);
    EXPECT_EQ(ParseAyahNumber(QStringLiteral("no number")), 0);
    EXPECT_EQ(ParseAyahNumber(QString()), 0);
    EXPECT_EQ(ParseAyahNumber(QStringLiteral("Ayah 1 2\t3")), 123); // blanks inside are skipped
    EXPECT_EQ(ParseAyahNumber(QStringLiteral("v 2.5")), 2);         // halves to even
    // The value is beyond the 32-bit integer range. It gives -1, which callers can tell from the 0
    // for text without a number.
    EXPECT_EQ(ParseAyahNumber(QStringLiteral("v 99999999999")), -1);
}

TEST(TextHelpers, CopyFontWeightDecides)
{
    Platform::FontDesc src;
    src.name = QStringLiteral("Tahoma");
    src.charset = 178;
    src.bold = true;
    src.weight = 400; // the weight, copied last, wins over the bold flag
    src.italic = true;
    src.size = 12;
    src.underline = true;
    Platform::FontDesc dst;
    CopyFont(dst, src);
    EXPECT_EQ(dst.name, QStringLiteral("Tahoma"));
    EXPECT_EQ(dst.charset, 178);
    EXPECT_FALSE(dst.bold);
    EXPECT_EQ(dst.weight, 400);
    EXPECT_TRUE(dst.italic);
    EXPECT_EQ(dst.size, 12);
    EXPECT_TRUE(dst.underline);
    EXPECT_FALSE(dst.strikethrough);
    // The opposite conflict, copied into the same target: weight 700 makes it bold although the
    // source's flag is off, so nothing of the first copy lingers.
    src.bold = false;
    src.weight = 700;
    CopyFont(dst, src);
    EXPECT_TRUE(dst.bold);
}

TEST(TextHelpers, Transliterate)
{
    English english;
    // Letter by letter: alef a, lam l, feh f, alef a, teh t, hah h, teh marbuta t. Short vowels
    // are not written in the source, so none appear.
    EXPECT_EQ(Transliterate(QStringLiteral("الفاتحة")), QStringLiteral("alfatht"));
    EXPECT_EQ(Transliterate(QStringLiteral("كتاب")), QStringLiteral("ktab"));
    // Digits are dropped but the blank before them stays, hence the trailing space.
    EXPECT_EQ(Transliterate(QStringLiteral("سورة الشمس 91")), QStringLiteral("sort alshms "));
    EXPECT_EQ(Transliterate(QStringLiteral("غزوة خيبر")), QStringLiteral("ghzot khebr"));
    // With the Arabic interface the text comes back unchanged. The guard declared above undoes
    // this choice when the test ends.
    InterfaceChoices ar;
    ar.OpArabic = true;
    ar.OpEnglish = false;
    setInterface(ar);
    EXPECT_EQ(Transliterate(QStringLiteral("الفاتحة")), QStringLiteral("الفاتحة"));
}

} // namespace

// The Arabic tips spell the word for icon both with a plain alef and with a hamza on it, and both
// spellings must be recognised.
TEST(TextHelpers, PointsAtTray)
{
    // the shipped tips that need the icon, in both languages, and some that do not
    for (const char *tip :
         {"Right-click the tray icon for the menu of every tool",
          "You can right click on Mecca icon to bring the popup menu",
          "يمكن النقر بزر الفأر الايمن على ايقونة قورفي لاظهار القائمة السريعة", "انقر مرتين على أيقونة البرنامج"})
        EXPECT_TRUE(Common::PointsAtTray(QString::fromUtf8(tip))) << tip;
    // These mention the mouse, windows or a page but no icon, so words that merely suggest
    // clicking must not be enough.
    for (const char *tip :
         {"Rest the mouse on the picture to hold the slideshow", "On Top keeps the main window above the other windows",
          "يمكن استخدام المفكرة المتقدمة الموجودة في صفحة التقويم الهجري"})
        EXPECT_FALSE(Common::PointsAtTray(QString::fromUtf8(tip))) << tip;
}
