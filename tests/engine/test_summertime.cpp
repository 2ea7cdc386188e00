/*
 * Checks the summer-time decision in IsSummer, the month lengths from DaysInMonth and the shift
 * between offsets in ConvertZoneTime. City hands the chosen rules to IsSummer through the
 * CityRules interface and catches the days that IsSummer works out, so a test can compare both the
 * answer and the days behind it. The plain arguments run start day, start month, end day, end
 * month. A rule with an impossible date reports through the sink that the Summer fixture installs,
 * whereas ConvertZoneTime throws a CalcError carrying a code.
 */
#include "engine/astronomy/calcerror.h"
#include "engine/astronomy/summertime.h"

#include <gtest/gtest.h>

using namespace Common;

namespace {

// A rule choice of 0 takes the day passed to IsSummer, and 1 to 8 pick a weekday of the month. The
// recorded days start at -1, which is no day of a month, so -1 afterwards proves that the setter
// was not called.
struct City : CityRules {
    bool enabled = true;
    int from = 0, to = 0;
    int day1 = -1, day2 = -1; // what the rule wrote into the boxes
    bool chkSumEna() const override { return enabled; }
    int cmbSumFrom() const override { return from; }
    int cmbSumTo() const override { return to; }
    void setTxtSumDay1(int d) override { day1 = d; }
    void setTxtSUMDay2(int d) override { day2 = d; }
};

class Summer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lambda holds this fixture's address, so TearDown has to replace the sink before the
        // fixture is destroyed; otherwise a later report would write into a dead object.
        setIsSummerErrorSink([this](const QString &caption, int colour) {
            errors << caption;
            lastColour = colour;
        });
    }
    void TearDown() override { setIsSummerErrorSink({}); }
    QStringList errors;
    int lastColour = 0;
};

} // namespace

TEST(DaysInMonth, GregorianLeapRules)
{
    EXPECT_EQ(DaysInMonth(1, 2023), 31);
    EXPECT_EQ(DaysInMonth(4, 2023), 30);
    EXPECT_EQ(DaysInMonth(2, 2024), 29);
    EXPECT_EQ(DaysInMonth(2, 1900), 28);
    EXPECT_EQ(DaysInMonth(2, 2000), 29);
    EXPECT_EQ(DaysInMonth(2, 2023), 28);
    EXPECT_EQ(DaysInMonth(0, 2024), 0);
    EXPECT_EQ(DaysInMonth(13, 2024), 0);
}

TEST_F(Summer, WeekdayRulesFindTheirDay)
{
    // By the calendar, kinds 1 to 3 are the first to third Friday and 4 the last one, while 5 and
    // 7 are the first and third Sunday and 8 the last one. March 2024 has Fridays on 1, 8, 15, 22
    // and 29, so kind 4 must give 29 and not 22.
    struct Case {
        int kind, month, year, day;
    } cases[] = {
        {8, 3, 2024, 31},  {8, 3, 2025, 30}, {4, 2, 2024, 23}, {1, 11, 2024, 1}, {2, 11, 2024, 8},
        {3, 11, 2024, 15}, {5, 9, 2024, 1},  {7, 9, 2024, 15}, {4, 3, 2024, 29}, // a fifth Friday counts as the last
        {8, 2, 2015, 22},                                                        // February with exactly four Sundays
    };
    for (const auto &c : cases) {
        City city;
        city.from = c.kind;
        // The same rule is tried as the start and then as the end, because the two results come
        // back through different setters. The typed day 1 is not the answer here, but it must not
        // be 0.
        IsSummer(city, QDate(c.year, 6, 15), 1, c.month, 1, 12);
        EXPECT_EQ(city.day1, c.day) << c.kind << " " << c.month << "/" << c.year;
        city.from = 0;
        city.to = c.kind;
        IsSummer(city, QDate(c.year, 6, 15), 1, 1, 1, c.month);
        EXPECT_EQ(city.day2, c.day) << c.kind << " " << c.month << "/" << c.year;
    }
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(Summer, TheStartDayIsSummerTheDayClocksGoBackIsNot)
{
    City city;
    struct Case {
        QDate d;
        bool in;
    } cases[] = {
        {QDate(2024, 3, 31), true},  {QDate(2024, 10, 26), true},  {QDate(2024, 6, 1), true},
        {QDate(2024, 3, 30), false}, {QDate(2024, 10, 27), false}, {QDate(2024, 10, 28), false},
        {QDate(2024, 1, 1), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsSummer(city, c.d, 31, 3, 27, 10), c.in) << c.d.toString().toStdString();

    // The same rule as "last Sunday of March to last Sunday of October", in two years.
    city.from = 8;
    city.to = 8;
    EXPECT_TRUE(IsSummer(city, QDate(2025, 3, 30), 1, 3, 1, 10));
    EXPECT_EQ(city.day1, 30);
    EXPECT_EQ(city.day2, 26);
    EXPECT_FALSE(IsSummer(city, QDate(2025, 3, 29), 1, 3, 1, 10));
    EXPECT_TRUE(IsSummer(city, QDate(2025, 10, 25), 1, 3, 1, 10));
    EXPECT_FALSE(IsSummer(city, QDate(2024, 10, 27), 1, 3, 1, 10));
    EXPECT_EQ(city.day2, 27); // the boxes hold the days of the last tested year
    EXPECT_TRUE(IsSummer(city, QDate(2024, 10, 26), 1, 3, 1, 10));

    // a period that ends on the day it starts holds no summer day
    city.from = city.to = 0;
    for (const QDate &d : {QDate(2024, 1, 1), QDate(2024, 5, 1), QDate(2024, 12, 31)})
        EXPECT_FALSE(IsSummer(city, d, 1, 5, 1, 5)) << d.toString().toStdString();
}

TEST_F(Summer, SouthernRuleWrapsOverTheNewYear)
{
    City city;
    // First Sunday of October to first Sunday of April (2024: 6 October; 7 April).
    city.from = 5;
    city.to = 5;
    // The start month 10 lies after the end month 4, so a date is in summer when it is on or after
    // the start or before the end. 15 January passes by the second condition and 31 December by
    // the first.
    struct Case {
        QDate d;
        bool in;
    } cases[] = {
        {QDate(2024, 1, 15), true}, {QDate(2024, 4, 6), true},   {QDate(2024, 4, 7), false},
        {QDate(2024, 4, 8), false}, {QDate(2024, 7, 1), false},  {QDate(2024, 10, 5), false},
        {QDate(2024, 10, 6), true}, {QDate(2024, 12, 31), true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsSummer(city, c.d, 1, 10, 1, 4), c.in) << c.d.toString().toStdString();
}

TEST_F(Summer, SwitchedOffOrIncompleteRulesAnswerFalse)
{
    City city;
    city.enabled = false;
    city.from = 8;
    EXPECT_FALSE(IsSummer(city, QDate(2024, 6, 1), 1, 3, 1, 10));
    EXPECT_EQ(city.day1, -1); // boxes untouched
    city.enabled = true;
    EXPECT_FALSE(IsSummer(city, QDate(2024, 6, 1), 1, 0, 1, 10));
    EXPECT_FALSE(IsSummer(city, QDate(2024, 6, 1), 0, 3, 1, 10)); // weekday rule, day 0
    EXPECT_EQ(city.day1, -1);
    city.from = -1; // nothing chosen: the typed day
    EXPECT_TRUE(IsSummer(city, QDate(2024, 6, 1), 1, 3, 1, 10));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(Summer, DayThatDoesNotExistIsReportedOnTheDateLine)
{
    City city;
    // April has 30 days. Unlike a month or day of 0, which quietly answers false, a date past the
    // end of its month also raises a report.
    EXPECT_FALSE(IsSummer(city, QDate(2024, 6, 1), 31, 4, 27, 10));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], "IsSummer Error!");
    EXPECT_EQ(lastColour, 192);
    EXPECT_FALSE(IsSummer(city, QDate(2024, 6, 1), 1, 3, 1, 13));
    EXPECT_EQ(errors.size(), 2);
}

TEST(ConvertZoneTime, MovesBetweenOffsets)
{
    const auto dt = [](int y, int mo, int d, int h, int mi) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
    };
    // 22:00 at +2 is 20:00 UTC, and adding 5:30 gives 01:30 on the next day.
    EXPECT_EQ(ConvertZoneTime(2, 5.5f, dt(2024, 1, 1, 22, 0)), dt(2024, 1, 2, 1, 30));
    EXPECT_EQ(ConvertZoneTime(3, -5, dt(2024, 1, 1, 2, 0)), dt(2023, 12, 31, 18, 0));
    EXPECT_EQ(ConvertZoneTime(0, 5.75f, dt(2024, 1, 1, 0, 0)), dt(2024, 1, 1, 5, 45));
    EXPECT_EQ(ConvertZoneTime(-3.5f, -3.5f, dt(2024, 1, 1, 7, 0)), dt(2024, 1, 1, 7, 0));
    const auto code = [&](float a, float b) {
        try {
            ConvertZoneTime(a, b, dt(2024, 1, 1, 0, 0));
        } catch (const CalcError &e) {
            return e.code();
        }
        return 0;
    };
    EXPECT_EQ(code(-12, 12), 13);    // 24 hours is no time of the day
    // The fraction 0.9999 of an hour is 59.994 minutes, which rounds to 60 and is refused instead
    // of being carried into the hour.
    EXPECT_EQ(code(0, 2.9999f), 13); // minutes round up to 60
    EXPECT_EQ(code(-11, 12), 0);
}
