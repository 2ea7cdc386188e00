#include "calendar_fixture.h"

#include "calendar/monthcalendar.h"
#include "calendar/occasions.h"
#include "platform/system/clock.h"
#include "support/printers.h"

#include <gtest/gtest.h>

using Calendar::MonthCalendar;

namespace {

class MonthCalendarTest : public ::testing::Test {
protected:
    void SetUp() override { Platform::setClock(&clock); }
    void TearDown() override { Platform::setClock(nullptr); }

    int visibleCells() const
    {
        int n = 0;
        for (const auto &c : cal.Label3)
            n += c.visible;
        return n;
    }
    // the cell that shows day d
    int cellOf(int d) const
    {
        for (int i = 0; i < MonthCalendar::CellCount; ++i)
            if (cal.Label3[i].visible && cal.Label3[i].caption == QString::number(d))
                return i;
        return -1;
    }
    int framedDay() const
    {
        for (const auto &c : cal.Label3)
            if (c.visible && c.framed)
                return c.caption.toInt();
        return 0;
    }

    Platform::VirtualClock clock{QDateTime(QDate(2025, 3, 1), QTime(10, 0))};
    FakeCalendarHost host;
    MonthCalendar cal{host};
};

} // namespace

TEST_F(MonthCalendarTest, GregorianMonthsHaveTheirLengthsAndColumns)
{
    cal.Form_Load();
    EXPECT_EQ(cal.Text1, "2025");
    EXPECT_EQ(cal.Combo1Items.value(cal.Combo1Index), "March");
    EXPECT_EQ(cal.Label2[5], "SAT");
    EXPECT_EQ(visibleCells(), 31);
    EXPECT_EQ(cellOf(1), 0); // 1 March 2025 is a Saturday: the first column
    EXPECT_EQ(framedDay(), 1);

    cal.Text1_Change("2000");
    cal.Combo1_Click(1);
    EXPECT_EQ(visibleCells(), 29);
    cal.Text1_Change("1900");
    EXPECT_EQ(visibleCells(), 28);
    EXPECT_EQ(cal.VScroll1, 1900);

    // 31 days from a Friday fill cells 6 to 36, the last of the grid
    cal.Text1_Change("2024");
    cal.Combo1_Click(2);
    EXPECT_EQ(cellOf(1), 6);
    EXPECT_EQ(cellOf(31), 36);
    cal.Label3_Click(36);
    EXPECT_EQ(cal.SelectedDay, 31);
    cal.Combo1_Click(3); // April: 30 days, the 30th framed
    EXPECT_EQ(framedDay(), 30);
    EXPECT_EQ(cal.SelectedDay, 30);
}

TEST_F(MonthCalendarTest, HijriMonthsShowThirtyDaysAndTheModeSwitchCarriesTheDay)
{
    cal.Form_Load();
    cal.cmdMode_Click();
    EXPECT_EQ(host.modesSaved, QList<bool>{true});
    EXPECT_EQ(cal.ShowsHijri, 1);
    EXPECT_EQ(cal.Text1, "1446");
    EXPECT_EQ(cal.Combo1Items.value(cal.Combo1Index), "Ramadan");
    EXPECT_EQ(cal.SelectedDay, 1);
    EXPECT_EQ(cal.cmdModeEnglish, "Greg");
    EXPECT_EQ(visibleCells(), 30);
    EXPECT_EQ(cellOf(1), 0); // 1 Ramadan 1446 is 1 March 2025, a Saturday
    cal.Combo1_Click(9);     // Shawwal, a month of 29 days, still shows 30
    EXPECT_EQ(visibleCells(), 30);

    cal.Combo1_Click(8);
    cal.Label3_Click(cellOf(30));
    cal.cmdMode_Click();
    EXPECT_EQ(host.modesSaved, (QList<bool>{true, false}));
    EXPECT_EQ(cal.ShowsHijri, 0);
    EXPECT_EQ(cal.Text1, "2025");
    EXPECT_EQ(cal.Combo1Index, 2);
    EXPECT_EQ(cal.SelectedDay, 30);
    EXPECT_EQ(cal.cmdModeEnglish, "Hijri");

    // Today in Gregorian mode after Hijri numbers: the next switch converts again
    host.hijri = true;
    cal.cmdToday_Click();
    EXPECT_EQ(cal.Text1, "1446");
    host.hijri = false;
    cal.cmdToday_Click();
    EXPECT_EQ(cal.Text1, "2025");
    cal.cmdMode_Click();
    EXPECT_EQ(cal.Text1, "1446");
    EXPECT_EQ(cal.Combo1Index, 8);
}

TEST_F(MonthCalendarTest, MemoDaysAreMarkedWithTheNumbersShown)
{
    host.memos = {{2025, 3, 5}, {1446, 9, 7}};
    cal.Form_Load();
    EXPECT_TRUE(cal.Label3[cellOf(5)].memo);
    EXPECT_FALSE(cal.Label3[cellOf(7)].memo);
    cal.cmdMode_Click();
    EXPECT_TRUE(cal.Label3[cellOf(7)].memo);
    EXPECT_FALSE(cal.Label3[cellOf(5)].memo);

    EXPECT_TRUE(cal.Label3_DblClick(cellOf(12)));
    EXPECT_EQ(cal.SelectedDay, 12);
    ASSERT_EQ(host.memoEditorOpened.size(), 1);
    const QStringList parts = host.memoEditorOpened[0].split('/');
    EXPECT_TRUE(parts.contains("1446") && parts.contains("12") && parts.contains("9"))
        << qPrintable(host.memoEditorOpened[0]);
}

TEST_F(MonthCalendarTest, TheSiteChoiceNamesAnEntryOrTheFirst)
{
    const struct {
        const char *stored;
        int index;
    } cases[] = {{"1", 1}, {"0", 0}, {"5", 0}, {"-1", 0}, {"one", 0}, {"", 0}};
    for (const auto &c : cases) {
        host.siteChoice = c.stored;
        MonthCalendar w(host);
        w.Form_Load();
        EXPECT_EQ(w.Combo2Index, c.index) << c.stored;
    }
    EXPECT_TRUE(host.siteChoicesSaved.isEmpty()); // the load saves nothing
    cal.Form_Load();
    cal.Combo2_Click(1);
    EXPECT_EQ(host.siteChoicesSaved, QList<int>{1});
}

TEST(Occasions, NextDatesFollowTheAdjustedCalendar)
{
    FakeCalendarHost host; // installs its adjustment
    const QList<Calendar::Occasion> table = {
        {101, "راس السنة الهجرية", "Hijri New Year"},
        {901, "اول رمضان", "First of Ramadan"},
        {902, "ثاني رمضان", "Second of Ramadan"},
    };
    const QDate today(2025, 3, 1); // 1 Ramadan 1446
    struct Case {
        const char *adjust;
        QStringList dates;
    };
    const Case cases[] = {
        // new year 1446 has passed: 1447's (its new moon on 25 June 2025 after 03:00 UT makes
        // the 27th the first); Ramadan's first is today
        {"0", {"27-06-2025", "01-03-2025", "02-03-2025"}},
        // a day later in the Hijri count: every date a day earlier, and the first of Ramadan
        // passed yesterday, so next year's
        // (Ramadan 1447: new moon on 17 February 2026 after 03:00 UT, the 19th less a day)
        {"1", {"26-06-2025", "18-02-2026", "01-03-2025"}},
    };
    for (const Case &c : cases) {
        host.adjust = c.adjust;
        const QList<Calendar::OccasionRow> rows = Calendar::NextOccasions(table, today, false);
        QStringList dates;
        for (const auto &r : rows)
            dates << r.gregText;
        EXPECT_EQ(dates, c.dates) << c.adjust;
        EXPECT_EQ(rows[1].name, "First of Ramadan");
        EXPECT_EQ(rows[1].hijriText, "Ramadan 1");
    }
    const QList<Calendar::OccasionRow> arabic = Calendar::NextOccasions(table, today, true);
    EXPECT_EQ(arabic[0].name, "راس السنة الهجرية");
    EXPECT_EQ(arabic[2].hijriText, "رمضان 2");
    EXPECT_TRUE(Calendar::NextOccasions({}, today, true).isEmpty());
}
