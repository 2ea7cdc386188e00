/*
 * Runs TimetableList on a fake data source and checks the rows in pList and the text of their
 * cells. The two text tests call static functions alone. The fixture tests start with loaded(),
 * which builds the list and runs Form_Load; they may then change boxes, settings or fake data and
 * list a month again. The fake's times move a minute per day of the month, such as Fajer 04:31 on
 * day 1 and 04:40 on day 10, so a cell shows the day it was computed for.
 */
#include "calendar/timetable.h"
#include "core/msgbox.h"
#include "fake_timetable_data.h"
#include "platform/system/clock.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class TimetableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings.cmbCountry = QStringLiteral("Saudi Arabia");
        settings.cmbCity = QStringLiteral("Makkah");
    }
    TimetableList &loaded()
    {
        // The list asks for the settings through this lambda, which returns a copy at each call.
        // That is why a test can change opHijri or OpDB after loading and see it in the next
        // listing.
        list = std::make_unique<TimetableList>(data, [this] { return settings; });
        list->Form_Load();
        return *list;
    }
    // Needs loaded() first, since it works on list. Combo1 counts from 0, so month 2 selects index
    // 1.
    void listMonth(int year, int month)
    {
        list->txtYear = QString::number(year);
        list->Combo1.ListIndex = month - 1;
        // A failed ASSERT returns from this helper only, not from the test that called it, so the
        // test goes on with whatever rows there are.
        ASSERT_TRUE(list->ListMonth());
    }

    FakeTimetableData data;
    TimetableSettings settings;
    std::unique_ptr<TimetableList> list;
    Common::MsgBoxes msgBoxes; // the test's own record of the boxes shown
    Common::QuietBoxes quiet;
};

TEST(TimetableText, CellsOnTheTwelveHourClock)
{
    struct Case {
        // Minutes since midnight, divided by 1440 in the loop to give a fraction of a day. Values
        // outside the day keep their time of day: 1468 minutes give 00:28 and -30 give 11:30 pm.
        double minutes;
        bool marked;
        const char *text;
    } cases[] = {
        {4 * 60 + 35, false, "04:35 am"},
        {12 * 60 + 5, false, "12:05 pm"},
        {13 * 60 + 5, true, "X 01:05 pm X"},
        {23 * 60 + 59, false, "11:59 pm"},
        {35, false, "00:35"}, // a time before one o'clock as the main window writes it
        {35, true, "00:35"},
        {24 * 60 + 28, false, "00:28"}, // moved past midnight by an offset: the same time, the same text
        {-30, false, "11:30 pm"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TimetableList::CellText(c.minutes / 1440.0, c.marked), QString::fromLatin1(c.text)) << c.minutes;
    EXPECT_EQ(TimetableList::FormatTime12(QStringLiteral("00:00"), false), QStringLiteral("00:00"));
    EXPECT_EQ(TimetableList::FormatTime12(QStringLiteral("13:05"), true), QStringLiteral("X 01:05 pm X"));
}

// The cell is written directly for a time within the day: it stays the two steps' text (the
// default text, then the 12-hour form) for every second of the day, both marks, and values
// that round to the day's edges or lie on the days around it.
TEST(TimetableText, EveryCellIsTheDefaultTextOnTheTwelveHourClock)
{
    const auto twoSteps = [](double v, bool marked) {
        return TimetableList::FormatTime12(TimetableList::DefaultText(v), marked);
    };
    // Runs from an hour before the day to an hour after it. A shift of 0.49 is under half a
    // second, so it must round back to the same second.
    for (int second = -3600; second < 86400 + 3600; ++second)
        for (const double shift : {0.0, 0.49, -0.49})
            for (const bool marked : {false, true}) {
                const double v = (second + shift) / 86400.0;
                ASSERT_EQ(TimetableList::CellText(v, marked), twoSteps(v, marked)) << second << " " << shift;
            }
    // a value between two seconds rounds as the default text rounds it
    for (const double v : {0.5 / 86400, 86399.5 / 86400, -0.5 / 86400, 1.0 - 1e-12, 1e-12, 0.0, 1.0})
        EXPECT_EQ(TimetableList::CellText(v, false), twoSteps(v, false)) << v;
}

TEST_F(TimetableTest, LoadListsTheCurrentCitysCurrentMonth)
{
    Platform::VirtualClock clock(QDateTime(QDate(2025, 3, 10), QTime(9, 0)));
    // Has to be set before loaded(), because the year and month boxes are filled from it: March
    // gives index 2 and 31 rows.
    Platform::setClock(&clock);
    TimetableList &l = loaded();
    // Taken out before the first ASSERT: a failed one returns at once and would leave a pointer to
    // a clock that has gone out of scope.
    Platform::setClock(nullptr);
    EXPECT_EQ(l.cmbCountry1.Text(), QStringLiteral("Saudi Arabia"));
    EXPECT_EQ(l.cmbCity1.items, (QStringList{"Makkah", "Riyadh"})); // sorted
    EXPECT_EQ(l.cmbCity1.Text(), QStringLiteral("Makkah"));
    EXPECT_EQ(l.frm1.txtLODeg, QStringLiteral("39"));
    EXPECT_EQ(l.txtYear, QStringLiteral("2025"));
    EXPECT_EQ(l.Combo1.ListIndex, 2);
    EXPECT_EQ(l.Combo1.items.first(), QStringLiteral("G1-1"));
    ASSERT_EQ(l.pList.size(), 31);
    EXPECT_EQ(l.pList[0].Text, QStringLiteral("2025-03-01"));
    // columns run Isha .. Fajer
    const std::array<QString, 7> first{
        {QString(), "07:41 pm", "06:11 pm", "03:31 pm", "12:06 pm", "06:01 am", "04:31 am"}};
    // Index 0 stays empty, so Isha is SubItems[1] and Fajer SubItems[6]; the later tests use these
    // indexes.
    EXPECT_EQ(l.pList[0].SubItems, first);
}

TEST_F(TimetableTest, MonthLengthsFollowTheYearBoxAndHijriMonthsHaveThirtyDays)
{
    TimetableList &l = loaded();
    listMonth(2028, 2);
    EXPECT_EQ(l.pList.size(), 29);
    listMonth(2027, 2);
    EXPECT_EQ(l.pList.size(), 28);
    listMonth(2100, 2);
    EXPECT_EQ(l.pList.size(), 28);
    listMonth(2027, 4);
    EXPECT_EQ(l.pList.size(), 30);

    settings.opHijri = true;
    listMonth(1446, 2); // 29-day month in the fake: day 30 is 1 March
    ASSERT_EQ(l.pList.size(), 30);
    EXPECT_EQ(l.pList[0].Text, QStringLiteral("1446-02-01  (01/02)"));
    // The brackets hold day and month of the civil date. Day 30 shows 02/03, and its Fajer 04:32
    // belongs to a day 2, so text and times agree.
    EXPECT_EQ(l.pList[29].Text, QStringLiteral("1446-02-30  (02/03)"));
    EXPECT_EQ(l.pList[29].SubItems[6], QStringLiteral("04:32 am")); // the times of 2 March
    l.forceGregorian = true;                                        // the automation's listing
    listMonth(2025, 2);
    EXPECT_EQ(l.pList.size(), 28);
    EXPECT_EQ(l.pList[0].Text, QStringLiteral("2025-02-01"));
}

TEST_F(TimetableTest, MissingTimesAreReplacedEachByItsOwnStatus)
{
    TimetableList &l = loaded();
    data.status[QDate(2025, 6, 1)] = 1; // no Fajer
    data.status[QDate(2025, 6, 2)] = 2; // no Isha only
    data.status[QDate(2025, 6, 3)] = 4; // no sunrise or sunset
    // The status is a sum of flags: 3 is 1 + 2, so this day lacks both Fajer and Isha.
    data.status[QDate(2025, 6, 4)] = 3;
    // Fajer is replaced by sunrise minus its box, Isha by sunset plus its box, in minutes. Day 4
    // with 60 and 45 gives 06:04 - 60 = 05:04 am and 18:14 + 45 = 06:59 pm. An empty Fajer box
    // gives the same cell as 90. On day 3 the sunset cell is marked and sunrise stays plain.
    struct Case {
        const char *fajer, *isha;
        int day;
        const char *fajerCell, *ishaCell, *maghribCell, *sunriseCell;
    } cases[] = {
        {"90", "", 1, "X 04:31 am X", "07:41 pm", "06:11 pm", "06:01 am"},   // sunrise - 90 min
        {"90", "90", 1, "X 04:31 am X", "07:41 pm", "06:11 pm", "06:01 am"}, // equal boxes: no change
        {"", "", 1, "X 04:31 am X", "07:41 pm", "06:11 pm", "06:01 am"},
        {"60", "", 1, "X 05:01 am X", "07:41 pm", "06:11 pm", "06:01 am"},
        {"60", "45", 2, "04:32 am", "X 06:57 pm X", "06:12 pm", "06:02 am"}, // Fajer kept
        {"", "", 3, "04:33 am", "07:43 pm", "X 06:13 pm X", "06:03 am"},
        {"60", "45", 4, "X 05:04 am X", "X 06:59 pm X", "06:14 pm", "06:04 am"},
    };
    for (const Case &c : cases) {
        l.frm1.txtFajer = QString::fromLatin1(c.fajer);
        l.frm1.txtIsha = QString::fromLatin1(c.isha);
        listMonth(2025, 6);
        const TimetableRow &r = l.pList[c.day - 1];
        SCOPED_TRACE(QStringLiteral("%1/%2 day %3").arg(c.fajer, c.isha).arg(c.day).toStdString());
        EXPECT_EQ(r.SubItems[6], QString::fromLatin1(c.fajerCell));
        EXPECT_EQ(r.SubItems[1], QString::fromLatin1(c.ishaCell));
        EXPECT_EQ(r.SubItems[2], QString::fromLatin1(c.maghribCell));
        EXPECT_EQ(r.SubItems[5], QString::fromLatin1(c.sunriseCell));
    }
}

TEST_F(TimetableTest, ComputationGetsTheCityAndTheAsrOfItsSchool)
{
    TimetableList &l = loaded();
    l.frm1.txtAltitude = QStringLiteral("1000");
    l.frm1.opMeter = false;
    l.frm1.cmbLongitude = 1;
    l.frm1.txtLOSec = QStringLiteral("30.5"); // halves to the even number
    l.frm1.OpHanafi = true;
    listMonth(2025, 1);
    // 1000 feet are 304.8 m, rounded to 305.
    EXPECT_EQ(data.lastInput.Altitude, 305);
    EXPECT_EQ(data.lastInput.LoSec, 30);
    EXPECT_TRUE(data.lastInput.West);
    EXPECT_FALSE(data.lastInput.South);
    // The days are computed in order, so the last input left in the fake is that of 31 January.
    EXPECT_EQ(data.lastInput.D, QDate(2025, 1, 31));
    EXPECT_DOUBLE_EQ(data.lastInput.GMT, 3.0);
    EXPECT_FLOAT_EQ(data.lastInput.TwDeg1, 19.0f);
    EXPECT_EQ(l.pList[0].SubItems[3], QStringLiteral("04:11 pm")); // factor 2
    l.frm1.OpHanafi = false;
    listMonth(2025, 1);
    EXPECT_EQ(l.pList[0].SubItems[3], QStringLiteral("03:31 pm"));

    // daylight saving only when the city uses it
    data.summerFrom = QDate(2025, 4, 1);
    data.summerTo = QDate(2025, 9, 30);
    listMonth(2025, 4);
    // 1 April is the first summer day, yet the cell has no extra hour while chkSumEna is off; with
    // it on, 12:06 pm becomes 01:06 pm.
    EXPECT_EQ(l.pList[0].SubItems[4], QStringLiteral("12:06 pm"));
    l.frm1.chkSumEna = true;
    listMonth(2025, 4);
    EXPECT_EQ(l.pList[0].SubItems[4], QStringLiteral("01:06 pm"));
}

TEST_F(TimetableTest, FixedTableWithOffsetSummerHourAndComputedGaps)
{
    TimetableList &l = loaded();
    settings.OpDB = true;
    data.summerFrom = QDate(2025, 4, 1);
    data.summerTo = QDate(2025, 9, 30);
    // The cells run from Fajer to Isha, the reverse of SubItems. April lists 30 days, so its 31st
    // entry gives no row.
    for (int m : {3, 4})
        for (int d = 1; d <= 31; ++d)
            data.calendar[QStringLiteral("1/%1/%2").arg(m).arg(d)] = {"05:00", "06:20", "12:10",
                                                                      "15:40", "18:00", "19:30"};
    data.calendar.remove(QStringLiteral("1/4/10"));                                                  // no row
    data.calendar[QStringLiteral("1/4/11")] = {"05:00", "06:20", "noon", "15:40", "18:00", "19:30"}; // bad cell
    data.status[QDate(2025, 4, 10)] = 4;
    l.frm1.txtTimeDiff = QStringLiteral("5");

    listMonth(2025, 3);
    EXPECT_EQ(l.pList[0].SubItems[6], QStringLiteral("05:05 am")); // table + 5 minutes
    EXPECT_EQ(l.pList[0].SubItems[1], QStringLiteral("07:35 pm"));
    listMonth(2025, 4);
    const TimetableRow &first = l.pList[0];
    // 05:00 + 5 + 60 minutes. The hour is added although this test does not set chkSumEna: for the
    // table the summer dates decide.
    EXPECT_EQ(first.SubItems[6], QStringLiteral("06:05 am")); // and the summer hour
    EXPECT_EQ(first.SubItems[5], QStringLiteral("07:25 am"));
    EXPECT_EQ(first.SubItems[4], QStringLiteral("01:15 pm"));
    EXPECT_EQ(first.SubItems[3], QStringLiteral("04:45 pm"));
    EXPECT_EQ(first.SubItems[2], QStringLiteral("07:05 pm"));
    // a day without a row is computed, and only such a day carries marks
    EXPECT_EQ(l.pList[9].SubItems[6], QStringLiteral("04:40 am"));
    // Day 10 has neither the 5 minutes nor the summer hour: sunset stays at the computed 18:20.
    EXPECT_EQ(l.pList[9].SubItems[2], QStringLiteral("X 06:20 pm X"));
    // an unreadable cell takes the computed time of that day, the others stay the table's
    EXPECT_EQ(l.pList[10].SubItems[4], QStringLiteral("12:16 pm"));
    // The computed 12:16 pm above is taken without the 65 minutes, while this cell from the table
    // has them.
    EXPECT_EQ(l.pList[10].SubItems[6], QStringLiteral("06:05 am"));
}

TEST_F(TimetableTest, AFailedListingIsReportedAndKeepsTheRowsBeforeIt)
{
    TimetableList &l = loaded();
    l.txtYear = QStringLiteral("20x5");
    EXPECT_FALSE(l.ListMonth());
    // Loading had filled the list, so it is emptied before the year is read.
    EXPECT_TRUE(l.pList.isEmpty());
    ASSERT_FALSE(msgBoxes.recent().isEmpty());
    EXPECT_EQ(msgBoxes.recent().last().title, QStringLiteral("ListMonth - Rovuzu Times"));

    l.txtYear = QStringLiteral("2025");
    l.frm1.txtTwilightDeg1 = QStringLiteral("abc");
    EXPECT_FALSE(l.ListMonth());
}

TEST_F(TimetableTest, PickersSelectCaseBlindAndKeepTheirEntryOtherwise)
{
    TimetableList &l = loaded();
    EXPECT_TRUE(l.cmbCountry1.setText(QStringLiteral("egypt")));
    // The click handler fills the city list for the new country, and the city's coordinates go to
    // the boxes of frm1.
    l.cmbCountry1_Click();
    EXPECT_EQ(l.cmbCity1.Text(), QStringLiteral("Cairo"));
    EXPECT_EQ(l.frm1.txtLADeg, QStringLiteral("30"));
    EXPECT_FALSE(l.cmbCountry1.setText(QStringLiteral("Atlantis")));
    EXPECT_EQ(l.cmbCountry1.Text(), QStringLiteral("Egypt"));
    EXPECT_FALSE(l.cmbCity1.setText(QStringLiteral("Alexandria")));
    EXPECT_EQ(l.cmbCity1.Text(), QStringLiteral("Cairo"));
}

} // namespace
