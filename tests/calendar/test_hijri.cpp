/*
 * Checks the conversions between day numbers, Gregorian dates and Hijri dates against known dates,
 * against their own inverses and against the new moon rule beneath them. The small helpers wrap
 * converters that write their answer into three references, so a result can be compared as one
 * value. The fixture supplies the day adjustment through a callback on its own string, so a test
 * shifts the calendar by assigning that string. JDToHijri stays outside the adjustment, which
 * makes it the reference for the adjusted converters.
 */
#include "core/calendar/hijri.h"

#include <QCalendar>
#include <QDate>

#include <gtest/gtest.h>

#include <cmath>

using namespace M_hijri;
using namespace M_convert;

namespace {
// The fields are sixteen bits wide because the converters write through references of that type;
// an int could not be bound to them.
struct Ymd {
    std::int16_t y, m, d;
    bool operator==(const Ymd &o) const { return y == o.y && m == o.m && d == o.d; }
};
std::ostream &operator<<(std::ostream &os, const Ymd &v) { return os << v.y << "-" << v.m << "-" << v.d; }

Ymd hijriOf(std::int32_t jdn)
{
    Ymd r{};
    JDToHijri(jdn, r.y, r.m, r.d);
    return r;
}
Ymd toHijri(int y, int m, int d)
{
    // r goes in as the Gregorian date and comes out as the Hijri one, with the current adjustment
    // applied.
    Ymd r{std::int16_t(y), std::int16_t(m), std::int16_t(d)};
    GregorianToHijri(r.y, r.m, r.d);
    return r;
}
Ymd toGregorian(int y, int m, int d)
{
    Ymd r{std::int16_t(y), std::int16_t(m), std::int16_t(d)};
    HijriToGregorian(r.y, r.m, r.d);
    return r;
}

class Hijri : public ::testing::Test {
protected:
    void SetUp() override
    {
        setHijriAdjustSource([this] { return adjust; });
    }
    // The callback holds a pointer to the fixture, so it is replaced by an empty source before the
    // fixture goes away.
    void TearDown() override { setHijriAdjustSource({}); }
    QString adjust = QStringLiteral("0");
};
} // namespace

TEST_F(Hijri, KnownMonthStarts)
{
    // The pairs stand on both sides of a month end and a year end, where an error of one day
    // shows: 30-9-1446 is followed by 1-10-1446, and 30-12-1404 by 1-1-1405.
    struct Case {
        int gy, gm, gd;
        Ymd h;
    } cases[] = {
        {2024, 3, 12, {1445, 9, 1}},  // 1 Ramadan 1445
        {2025, 3, 1, {1446, 9, 1}},   // 1 Ramadan 1446
        {2025, 3, 30, {1446, 9, 30}}, // 30 Ramadan 1446
        {2025, 3, 31, {1446, 10, 1}}, // 1 Shawwal 1446
        {1984, 9, 27, {1405, 1, 1}},  {1984, 9, 26, {1404, 12, 30}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(toHijri(c.gy, c.gm, c.gd), c.h) << c.gy << "-" << c.gm << "-" << c.gd;
        EXPECT_EQ(toGregorian(c.h.y, c.h.m, c.h.d), (Ymd{std::int16_t(c.gy), std::int16_t(c.gm), std::int16_t(c.gd)}));
    }
}

TEST_F(Hijri, EpochAndTheMissingYearZero)
{
    EXPECT_EQ(HijriToJD(1405, 1, 1), 2445971);
    EXPECT_EQ(HijriToJD(1, 1, 1), 1948440);
    std::int16_t y, m, d;
    M_julian::JDToJulian(1948440, y, m, d);
    EXPECT_EQ((Ymd{y, m, d}), (Ymd{622, 7, 16}));
    EXPECT_EQ(hijriOf(1948440), (Ymd{1, 1, 1}));
    // One day before 1-1-1 the year steps from 1 straight to -1, and the way back must give
    // 1948439 again.
    EXPECT_EQ(hijriOf(1948439), (Ymd{-1, 12, 30}));
    EXPECT_EQ(HijriToJD(-1, 12, 30), 1948439);
}

TEST_F(Hijri, NewMoonRuleOfMuharram1405)
{
    // Conjunction on 1984-09-25 about 03:10 UT: after 03:00, so the month starts two days later.
    const double c = MoonPhaseJD(1048, 0);
    // Julian dates begin at noon, so half a day is added to count from midnight. A fraction of
    // 0.132 after that is about 3.17 hours, or 03:10.
    const double utHours = (c + 0.5 - std::floor(c + 0.5)) * 24;
    EXPECT_EQ(QDate::fromJulianDay(static_cast<qint64>(std::floor(c + 0.5))), QDate(1984, 9, 25));
    EXPECT_GT(utHours, 3.0);
    EXPECT_LT(utHours, 3.4);
    // The start keeps the hour of the conjunction; the whole day it leads to, 2445971, is pinned
    // in the epoch test.
    EXPECT_DOUBLE_EQ(HijriMonthStart(1048), c + 1);
    // Lunation 0 is the new moon of 1900-01-01, early afternoon UT.
    const double c0 = MoonPhaseJD(0, 0);
    EXPECT_EQ(QDate::fromJulianDay(static_cast<qint64>(std::floor(c0 + 0.5))), QDate(1900, 1, 1));
    // The full moon lies between two new moons.
    EXPECT_GT(MoonPhaseJD(1048, 2), c + 13);
    EXPECT_LT(MoonPhaseJD(1048, 2), c + 16.5);
}

TEST_F(Hijri, EveryDayRoundTripsAndMonthsHave29Or30Days)
{
    // Years 1 to about 2900 of the Hijri era, sparsely.
    for (std::int32_t jdn = 1948440; jdn < 2816788; jdn += 13) {
        // A step of 13 days is less than half a month, so no month is jumped over.
        const Ymd h = hijriOf(jdn);
        ASSERT_EQ(HijriToJD(h.y, h.m, h.d), jdn) << h;
        ASSERT_GE(h.d, 1);
        ASSERT_LE(h.d, 30);
    }
    // 1900 to 2150 day by day: days count up by one, months have 29 or 30 days.
    Ymd prev = hijriOf(2415020);
    // The walk enters its first month midway, so lengths are checked from the first full month on.
    bool sawStart = false;
    for (std::int32_t jdn = 2415021; jdn < 2506000; ++jdn) {
        const Ymd h = hijriOf(jdn);
        ASSERT_EQ(HijriToJD(h.y, h.m, h.d), jdn) << h;
        if (h.d == 1) {
            if (sawStart) {
                ASSERT_TRUE(prev.d == 29 || prev.d == 30) << prev;
            }
            sawStart = true;
            ASSERT_TRUE(h.m == prev.m + 1 || (h.m == 1 && prev.m == 12 && h.y == prev.y + 1)) << h;
        } else {
            ASSERT_EQ(h, (Ymd{prev.y, prev.m, std::int16_t(prev.d + 1)}));
        }
        prev = h;
    }
}

TEST_F(Hijri, DayNumbersBeyondTheMonthRunOn)
{
    // The day is a plain offset from the first of the month and is not held to the month's length:
    // day 45 is the first plus 44, and day 0 is the last day of the month before.
    EXPECT_EQ(HijriToJD(1446, 9, 31), HijriToJD(1446, 10, 1));
    EXPECT_EQ(HijriToJD(1446, 9, 0), HijriToJD(1446, 9, 1) - 1);
    EXPECT_EQ(HijriToJD(1446, 9, 45), HijriToJD(1446, 9, 1) + 44);
}

TEST_F(Hijri, SixteenBitLunationOverflows)
{
    // 2731 years of twelve months make 32772, just past the sixteen-bit maximum of 32767; 2700
    // years make 32400 and fit.
    EXPECT_THROW(HijriToJD(2731, 1, 1), M_common::CalendarOverflow);
    EXPECT_NO_THROW(HijriToJD(2700, 1, 1));
    // The converters go on without raising: the date stays as far as it got.
    Ymd r{2731, 1, 1};
    EXPECT_NO_THROW(HijriToGregorian(r.y, r.m, r.d));
    EXPECT_EQ(r, (Ymd{2731, 1, 1}));
}

TEST_F(Hijri, AdjustmentShiftsTheWholeCalendar)
{
    for (const char *n : {"", "0", "abc"}) {
        adjust = QString::fromLatin1(n);
        EXPECT_EQ(HijriAdjust(), 0) << n;
        EXPECT_EQ(toHijri(2025, 3, 30), (Ymd{1446, 9, 30}));
    }
    // Only the leading number counts: the space before it and the word after it are ignored.
    adjust = QStringLiteral(" -2 days");
    EXPECT_EQ(HijriAdjust(), -2);

    for (const char *n : {"1", "-1", "2"}) {
        adjust = QString::fromLatin1(n);
        const int shift = HijriAdjust();
        Ymd prev{};
        int firsts = 0, thirties = 0;
        for (QDate g(2015, 1, 1); g < QDate(2035, 1, 1); g = g.addDays(1)) {
            const Ymd h = toHijri(g.year(), g.month(), g.day());
            // the date the astronomical calendar gives |shift| days later (or earlier)
            ASSERT_EQ(h, hijriOf(std::int32_t(g.toJulianDay()) + shift)) << n << " " << h;
            // every Hijri date falls on one day: no date twice, none skipped
            if (g > QDate(2015, 1, 1)) {
                if (h.d == 1) {
                    ++firsts;
                    ASSERT_TRUE(prev.d == 29 || prev.d == 30) << n << " " << prev;
                    ASSERT_TRUE(h.m == prev.m + 1 || (h.m == 1 && prev.m == 12 && h.y == prev.y + 1)) << h;
                } else {
                    ASSERT_EQ(h, (Ymd{prev.y, prev.m, std::int16_t(prev.d + 1)})) << n;
                }
            }
            thirties += h.d == 30;
            // and back to the same day
            ASSERT_EQ(toGregorian(h.y, h.m, h.d),
                      (Ymd{std::int16_t(g.year()), std::int16_t(g.month()), std::int16_t(g.day())}))
                << n << " " << h;
            prev = h;
        }
        // Twenty years hold about 247 lunar months, some 131 of them with 30 days. These floors
        // show that the month-end checks above really ran.
        EXPECT_GT(firsts, 200);
        EXPECT_GT(thirties, 100);
    }

    // Ramadan 1445 with one day added: 10 and 11 March 2024 are two dates, and Shawwal begins
    adjust = QStringLiteral("0");
    // Unadjusted, 12 March is 1 Ramadan, so 11 March is the last day of the month before. With 1
    // added, 10 March takes that date and 11 March becomes 1 Ramadan.
    const Ymd eleventh = toHijri(2024, 3, 11);
    adjust = QStringLiteral("1");
    EXPECT_EQ(toHijri(2024, 3, 10), eleventh);
    EXPECT_NE(toHijri(2024, 3, 10), toHijri(2024, 3, 11));
    bool shawwal = false;
    for (QDate g(2024, 4, 1); g < QDate(2024, 4, 20); g = g.addDays(1))
        shawwal = shawwal || toHijri(g.year(), g.month(), g.day()) == (Ymd{1445, 10, 1});
    EXPECT_TRUE(shawwal);
}

TEST_F(Hijri, AdjustmentMovesTheGregorianAnswerBack)
{
    // The way back must take off what the way out added: 12 March reads 2 Ramadan with 1 added,
    // and 2 Ramadan leads back to 12 March. With -1 the first of Ramadan waits until 13 March.
    adjust = QStringLiteral("1");
    EXPECT_EQ(toHijri(2024, 3, 12), (Ymd{1445, 9, 2}));
    EXPECT_EQ(toGregorian(1445, 9, 2), (Ymd{2024, 3, 12}));
    adjust = QStringLiteral("-1");
    EXPECT_EQ(toGregorian(1445, 9, 1), (Ymd{2024, 3, 13}));
    EXPECT_EQ(toHijri(2024, 3, 13), (Ymd{1445, 9, 1}));
}
