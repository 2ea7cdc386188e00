/*
 * Follows the online check of the Hijri date from the text of a page to the changed adjustment.
 * The HijriPages tests take the steps singly: reading a numeric or a worded page into a SiteDate,
 * counting its difference from the program's calendar, and wording the box. The OnlineCheck tests
 * run the whole chain against a site served by the test and a fake host that records the boxes and
 * the applied adjustments. The saved page is removed before these tests, so a file left by an
 * earlier one cannot pass for a new download.
 */
#include "calendar_fixture.h"

#include "calendar/hijricheck.h"
#include "calendar/monthcalendar.h"
#include "platform/system/clock.h"
#include "platform/system/paths.h"
#include "support/printers.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Calendar;

namespace {

// Takes the Hijri date first and the day before the month, the order in which the pages write
// them.
SiteDate date(int hd, int hm, int hy, int gd, int gm, int gy)
{
    SiteDate s;
    s.hDay = hd, s.hMonth = hm, s.hYear = hy, s.gDay = gd, s.gMonth = gm, s.gYear = gy;
    return s;
}

QByteArray numericPage(const char *hijri, const char *civil)
{
    // The date in front of the DateTime mark is a decoy: a parser that took the first date on the
    // page would return 5/5/2020.
    return QByteArray("<html><body><div>5/5/2020 old news</div><td id=\"DateTime\">") + hijri
        + QByteArray(" \xd9\x87\xd9\x80 - ") + civil + "</td></body></html>";
}

QByteArray readHDate()
{
    QFile f(Platform::Paths::inProgram("getHDate.htm"));
    // A missing file and an empty one both give an empty array, which the offline test uses to
    // show that nothing was saved.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(HijriPages, NumericForm)
{
    const struct {
        QByteArray page;
        bool read;
        SiteDate expected;
    } cases[] = {
        {numericPage("5/9/1446", "5/3/2025"), true, date(5, 9, 1446, 5, 3, 2025)},
        {numericPage("15/9/1446", "15/3/2025"), true, date(15, 9, 1446, 15, 3, 2025)},
        {"DateTime: 1/10/1446 31/3/2025 ", true, date(1, 10, 1446, 31, 3, 2025)},
        // the first slash after the mark starts the date, even one of a closing tag
        {"<b>DateTime</b>:1/10/1446 31/3/2025 ", false, {}},
        {"no mark 5/9/1446 5/3/2025", false, {}},
        {"DateTime 5/9/1446 and nothing more", false, {}},
        {"DateTime x/9/1446 5/3/2025", false, {}},
    };
    for (const auto &c : cases) {
        SiteDate s;
        EXPECT_EQ(ParseNumericForm(QString::fromUtf8(c.page), s), c.read) << c.page.constData();
        // After a refusal the contents of s are left unchecked, so callers should go by the return
        // value alone.
        if (c.read) {
            EXPECT_EQ(s, c.expected) << c.page.constData();
        }
    }
}

TEST(HijriPages, WordForm)
{
    // Month names of two words are told apart by the second one: the rows expect 6 for the later
    // Jumada and 4 for the later Rabi. The last row stops right after the year and is refused,
    // while the same form with text or a tag behind the year is read.
    const struct {
        const char *page;
        bool read;
        SiteDate expected;
    } cases[] = {
        // "the first of" close after the mark: day 1 whatever number follows
        {"<span class=\"date\">السبت غرة رمضان 1446 هـ - 1 مارس 2025</span>", true, date(1, 9, 1446, 1, 3, 2025)},
        // far after it: the first number is the day
        {"<p class=\"date\">اليوم الخامس من الشهر الكريم 5 رمضان 1446 هـ - 5 مارس 2025 غرة</p>", true,
         date(5, 9, 1446, 5, 3, 2025)},
        {"<i class=\"date\">15 جمادى الآخرة 1446 - 16 ديسمبر 2024 م</i>", true, date(15, 6, 1446, 16, 12, 2024)},
        {"<i class=\"date\">3 ربيع الآخر 1446 - 6 أكتوبر 2024 م</i>", true, date(3, 4, 1446, 6, 10, 2024)},
        {"<i class=\"day\">3 رمضان 1446 - 3 مارس 2025 م</i>", false, {}},    // no mark
        {"<i class=\"date\">3 Ramadan 1446 - 3 مارس 2025 م</i>", false, {}}, // no month name
        {"<i class=\"date\">3 رمضان 1446 - 3 March 2025 م</i>", false, {}},  // nor here
        {"<i class=\"date\">3 رمضان 1446 - 3 مارس 2025", false, {}},         // the page ends
    };
    for (const auto &c : cases) {
        SiteDate s;
        EXPECT_EQ(ParseWordForm(QString::fromUtf8(c.page), s), c.read) << c.page;
        if (c.read) {
            EXPECT_EQ(s, c.expected) << c.page;
        }
    }
}

TEST(HijriPages, DifferenceIsCountedInTheProgramsCalendar)
{
    // SiteDifference takes no host, yet its answer follows host.adjust further down: the fake
    // feeds the adjustment behind it and must live as long as the comparisons.
    FakeCalendarHost host;
    // Starts at a value no case expects, so the 0 below proves that the function wrote it.
    int d = 99;
    // a page of yesterday with yesterday's date as the program counts it: no difference
    ASSERT_TRUE(SiteDifference(date(30, 9, 1446, 30, 3, 2025), d));
    EXPECT_EQ(d, 0);
    // The difference is the site's date minus the program's: the program has 1 Ramadan on 1 March,
    // so a site showing 2 Ramadan is 1 ahead.
    ASSERT_TRUE(SiteDifference(date(2, 9, 1446, 1, 3, 2025), d));
    EXPECT_EQ(d, 1);
    // The day before 1 Ramadan counts as -1 across the month end, because days are compared and
    // not day numbers within a month.
    ASSERT_TRUE(SiteDifference(date(29, 8, 1446, 1, 3, 2025), d));
    EXPECT_EQ(d, -1);
    host.adjust = "1"; // the program is a day ahead now
    ASSERT_TRUE(SiteDifference(date(1, 9, 1446, 1, 3, 2025), d));
    EXPECT_EQ(d, -1);
    // Month 13, 30 February and day 0 are refused rather than run on into a neighbouring month, as
    // HijriToJD does with its day argument.
    EXPECT_FALSE(SiteDifference(date(1, 13, 1446, 1, 3, 2025), d));
    EXPECT_FALSE(SiteDifference(date(1, 9, 1446, 30, 2, 2025), d));
    EXPECT_FALSE(SiteDifference(date(0, 9, 1446, 1, 3, 2025), d));
}

TEST(HijriPages, BoxTexts)
{
    const SiteDate s = date(1, 9, 1446, 1, 3, 2025);
    EXPECT_EQ(DifferenceQuestion(s, -1, false), "Hijri Date is 1 - 9 - 1446 , Difference is -1 Day(s), Fix it ?");
    EXPECT_EQ(DifferenceQuestion(s, 2, true), "التاريخ الهجري 1 - 9 - 1446 والفرق 2\r\n ايام ، تصحيح ؟ ");
    EXPECT_EQ(SameDateNotice(s, false), "Hijri Date is 1 - 9 - 1446");
    // An address without a scheme gets http in front; one that has a scheme is kept as it is.
    EXPECT_EQ(SitePageUrl("news.example"), "http://news.example");
    EXPECT_EQ(SitePageUrl("https://news.example/today"), "https://news.example/today");
}

class OnlineCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GT(site.port, 0);
        // Both entries lead to the same test site, so the index given to AdjustHijri chooses the
        // form of page that is expected, numeric for 0 and worded for 1, and not another server.
        host.sites = {site.host(), site.host()};
        QFile::remove(Platform::Paths::inProgram("getHDate.htm"));
    }
    // Declared before check, which is built on it and goes on using it, so it is constructed first
    // and destroyed last.
    FakeCalendarHost host;
    NewsSite site;
    HijriCheck check{host};
};

TEST_F(OnlineCheck, SameDateForcedTellsUnforcedStaysSilent)
{
    const QByteArray page = numericPage("1/9/1446", "1/3/2025");
    site.serve(page);
    EXPECT_EQ(check.AdjustHijri(true, 0), CheckOutcome::Compared);
    EXPECT_EQ(host.asked, QStringList{"Hijri Date is 1 - 9 - 1446"});
    // False marks a plain notice: with equal dates there is nothing to decide.
    EXPECT_EQ(host.askedYesNo, QList<bool>{false});
    EXPECT_EQ(site.requests(), QStringList{"GET / Qorvi Rovuzu"});
    // The saved copy is the page as served plus one line end.
    EXPECT_EQ(readHDate(), page + "\r\n");

    EXPECT_EQ(check.AdjustHijri(false, 0), CheckOutcome::Compared);
    EXPECT_EQ(host.asked.size(), 1);
    EXPECT_TRUE(host.applied.isEmpty());
}

TEST_F(OnlineCheck, ADifferenceIsAddedToTheAdjustmentOnYes)
{
    // With 1 added the program reads 1 March as 2 Ramadan while the site says 1, a difference of
    // -1. On yes the new adjustment is 1 - 1 = 0; on no nothing is applied.
    host.adjust = "1";
    site.serve(numericPage("1/9/1446", "1/3/2025"));
    host.answerYes = false;
    EXPECT_EQ(check.AdjustHijri(false, 0), CheckOutcome::Compared);
    EXPECT_TRUE(host.applied.isEmpty());
    host.answerYes = true;
    host.arabic = true;
    EXPECT_EQ(check.AdjustHijri(true, 0), CheckOutcome::Compared);
    EXPECT_EQ(host.applied, QStringList{"0"});
    EXPECT_EQ(host.asked.last(), "التاريخ الهجري 1 - 9 - 1446 والفرق -1\r\n ايام ، تصحيح ؟ ");

    // the word page of the second site, one day ahead of the program
    site.serve("<html><span class=\"date\">2 رمضان 1446 هـ - 1 مارس 2025</span></html>");
    EXPECT_EQ(check.AdjustHijri(false, 1), CheckOutcome::Compared);
    // This also shows that the applied 0 took effect: from 0 the site's 2 Ramadan is one day
    // ahead, giving 0 + 1 = 1. Had the adjustment still been 1, the dates would agree and nothing
    // would be applied.
    EXPECT_EQ(host.applied.last(), "1");
}

TEST_F(OnlineCheck, OfflineUnforcedAsksNothing)
{
    // The site itself goes on answering, so the empty request list below proves that the check
    // stopped before sending anything.
    host.online = false;
    site.serve(numericPage("1/9/1446", "1/3/2025"));
    EXPECT_EQ(check.AdjustHijri(false, 0), CheckOutcome::Offline);
    EXPECT_TRUE(site.requests().isEmpty());
    EXPECT_TRUE(readHDate().isEmpty());
    EXPECT_TRUE(host.asked.isEmpty());
    // asked for, it tries all the same
    EXPECT_EQ(check.AdjustHijri(true, 0), CheckOutcome::Compared);
    EXPECT_EQ(site.requests().size(), 1);
}

TEST_F(OnlineCheck, BadRepliesChangeNothingAndAreToldWhenAsked)
{
    // The body is a readable page, so it is the status 500 alone that leads to NoPage. A reply
    // that arrives well but holds no date gives Failed instead.
    site.serve(numericPage("1/9/1446", "1/3/2025"), 500);
    EXPECT_EQ(check.AdjustHijri(false, 0), CheckOutcome::NoPage);
    EXPECT_TRUE(host.asked.isEmpty());
    EXPECT_EQ(check.AdjustHijri(true, 0), CheckOutcome::NoPage);
    ASSERT_EQ(host.asked.size(), 1);
    EXPECT_TRUE(host.asked[0].contains("sent no page (500)")) << qPrintable(host.asked[0]);

    site.serve("<html>Service busy</html>");
    EXPECT_EQ(check.AdjustHijri(false, 0), CheckOutcome::Failed);
    EXPECT_EQ(host.asked.size(), 1);
    host.arabic = true;
    EXPECT_EQ(check.AdjustHijri(true, 1), CheckOutcome::Failed);
    ASSERT_EQ(host.asked.size(), 2);
    EXPECT_TRUE(host.asked[1].startsWith("لا تحمل صفحة الموقع")) << qPrintable(host.asked[1]);
    EXPECT_TRUE(host.applied.isEmpty());

    site.stop();
    EXPECT_EQ(check.AdjustHijri(true, 0), CheckOutcome::Failed);
    EXPECT_TRUE(host.asked.last().startsWith("لم يجب الموقع")) << qPrintable(host.asked.last());
    host.sites = {"", ""};
    EXPECT_EQ(check.AdjustHijri(true, 0), CheckOutcome::Failed);
    // One box for each forced failure: the status 500, the page without a date, the stopped site
    // and the empty address. The unforced tries added none.
    EXPECT_EQ(host.asked.size(), 4);
    EXPECT_TRUE(host.applied.isEmpty());
}

TEST_F(OnlineCheck, TheCalendarRedrawsTodayAfterACompletedCheck)
{
    Platform::VirtualClock clock(QDateTime(QDate(2025, 3, 1), QTime(10, 0)));
    Platform::setClock(&clock);
    site.serve(numericPage("2/9/1446", "1/3/2025"));
    MonthCalendar cal(host);
    cal.Form_Load();
    // Moves the calendar away from today, so that a redraw can be seen in the year box.
    cal.Text1_Change("1999");
    cal.Combo2_Click(0);
    EXPECT_EQ(cal.AdjustHijri(true), CheckOutcome::Compared);
    EXPECT_EQ(host.applied, QStringList{"1"});
    EXPECT_EQ(cal.Text1, "2025"); // today's month again
    site.serve("nothing");
    cal.Text1_Change("1999");
    EXPECT_EQ(cal.AdjustHijri(true), CheckOutcome::Failed);
    EXPECT_EQ(cal.Text1, "1999"); // not redrawn
    // The clock is a local object, so the global pointer to it is cleared before the test returns.
    Platform::setClock(nullptr);
}
