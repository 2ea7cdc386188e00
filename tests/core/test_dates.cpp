/*
 * Checks the date helpers against fixed expected values: joining and formatting dates, month
 * names, Hijri conversion with its Ramadan and Eid tests, 12-hour time text, and date differences
 * in whole units. Much of what the helpers read is shared by the whole process: the interface
 * language, Qt's default locale, the month-name and Hijri-adjustment sources, and the platform
 * clock. A test sets these before calling a helper and resets them afterwards, so that later tests
 * don't inherit them. Helpers with an ok flag are checked on both the result and the flag.
 */
#include "core/helpers/dates.h"
#include "core/calendar/hijri.h"
#include "core/msgbox.h"
#include "core/uistate.h"
#include "platform/system/clock.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace Common;

namespace {

// Sets the two language flags as opposites, so exactly one is on. The whole set of choices is
// replaced, not just the language.
void useArabic(bool on)
{
    InterfaceChoices c;
    c.OpArabic = on;
    c.OpEnglish = !on;
    setInterface(c);
}

// The time defaults to midnight, and the result is in local time.
QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

TEST(DateHelpers, MakeDateFollowsTheDateOrder)
{
    // The arguments are day, month, year; the last one picks the order of the output. Day 5 of
    // month 3 gives 3/5, 5/3 or year first, without leading zeros.
    EXPECT_EQ(JoinDateParts(5, 3, 2009, QStringLiteral("0")), QStringLiteral("3/5/2009"));
    EXPECT_EQ(JoinDateParts(5, 3, 2009, QStringLiteral("1")), QStringLiteral("5/3/2009"));
    EXPECT_EQ(JoinDateParts(5, 3, 2009, QStringLiteral("2")), QStringLiteral("2009/3/5"));
    EXPECT_EQ(JoinDateParts(5, 3, 2009, QStringLiteral("")), QString());

    // A default-constructed QLocale copies the current default, so it must be taken before the
    // loop changes it.
    const QLocale saved;
    for (const QLocale &loc :
         {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::English, QLocale::UnitedKingdom),
          QLocale(QLocale::Arabic, QLocale::SaudiArabia)}) {
        QLocale::setDefault(loc);
        // The expected text comes from the same locale, so the test doesn't depend on the exact
        // short format Qt uses for it.
        EXPECT_EQ(MakeDate(5, 3, 2009), loc.toString(QDate(2009, 3, 5), QLocale::ShortFormat))
            << qPrintable(loc.name());
    }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    // Must exist before the failing call below, or that call's box would not be recorded here.
    Common::MsgBoxes msgBoxes; // the test's own record of the boxes shown
    EXPECT_EQ(MakeDate(31, 2, 2009), QString());
    // Stops the test here if nothing was recorded, because back() on an empty list is undefined.
    ASSERT_FALSE(msgBoxes.recent().isEmpty());
    EXPECT_EQ(msgBoxes.recent().back().title, QStringLiteral("MakeDate"));
    QLocale::setDefault(saved);
}

TEST(DateHelpers, MonthNames)
{
    useArabic(false);
    EXPECT_EQ(HijriMonthName(9), QStringLiteral("Ramadan"));
    EXPECT_EQ(HijriMonthName(5), QStringLiteral("Jamad awal"));
    EXPECT_EQ(GregorianMonthName(8), QStringLiteral("Aug"));
    EXPECT_EQ(HijriMonthName(0), QString());
    EXPECT_EQ(HijriMonthName(13), QString());
    EXPECT_EQ(GregorianMonthName(0), QString());
    EXPECT_EQ(GregorianMonthName(13), QString());
    useArabic(true);
    EXPECT_EQ(HijriMonthName(9), QStringLiteral("رمضان"));
    // With the Arabic interface the source chooses between two sets of Gregorian names: month 8 is
    // one word for true and another for false.
    M_civil::setMonthNamesSource([] { return true; });
    EXPECT_EQ(GregorianMonthName(8), QStringLiteral("اغسطس"));
    M_civil::setMonthNamesSource([] { return false; });
    EXPECT_EQ(GregorianMonthName(8), QStringLiteral("اب"));
    EXPECT_EQ(GregorianMonthName(13), QString());
    M_civil::setMonthNamesSource(nullptr);
    useArabic(false);
}

TEST(DateHelpers, RamadanAndEid)
{
    // Eid is 1/10 and 10 to 12/12; the false rows include the days just outside, such as 9/12 and
    // 13/12.
    const struct {
        qint16 d, m;
        bool eid;
    } cases[] = {
        {1, 10, true},   {10, 12, true}, {11, 12, true}, {12, 12, true},
        {13, 12, false}, {2, 10, false}, {9, 12, false}, {1, 9, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsEidDate(c.d, c.m), c.eid) << c.d << "/" << c.m;

    Platform::VirtualClock clock;
    // The clock is a local object held by pointer, so it must be unset before this test returns.
    Platform::setClock(&clock);
    // The conversion overwrites its arguments, turning the Hijri parts into Gregorian ones in
    // place. Noon keeps the moment well away from a change of day.
    const auto gregorianOf = [](std::int16_t y, std::int16_t m, std::int16_t d) {
        M_convert::HijriToGregorian(y, m, d);
        return at(y, m, d, 12);
    };
    clock.setNow(gregorianOf(1445, 10, 1));
    EXPECT_TRUE(IsEidDay());
    EXPECT_FALSE(IsRamadan());
    qint16 d = 0, m = 0, y = 0;
    GetHijriDate(GetNow(), d, m, y);
    EXPECT_EQ(d, 1);
    EXPECT_EQ(m, 10);
    EXPECT_EQ(y, 1445);
    clock.setNow(gregorianOf(1445, 10, 2));
    EXPECT_FALSE(IsEidDay());
    clock.setNow(gregorianOf(1445, 9, 29));
    EXPECT_TRUE(IsRamadan());
    // the user's adjustment moves the first of Shawwal back into Ramadan
    clock.setNow(gregorianOf(1445, 10, 1));
    // Installed after the clock is set, so the day itself was worked out without the adjustment.
    M_convert::setHijriAdjustSource([] { return QStringLiteral("-1"); });
    EXPECT_TRUE(IsRamadan());
    EXPECT_FALSE(IsEidDay());
    M_convert::setHijriAdjustSource(nullptr);
    Platform::setClock(nullptr);

    // an invalid date leaves the outputs as they were
    d = 7;
    // Three different values, so that a swapped output would show as well as an overwritten one.
    m = 8;
    y = 9;
    GetHijriDate(QDateTime(), d, m, y);
    EXPECT_EQ(d, 7);
    EXPECT_EQ(m, 8);
    EXPECT_EQ(y, 9);
}

TEST(DateHelpers, DateParts)
{
    const QDateTime d = at(2024, 3, 19, 10, 5);
    EXPECT_EQ(GetDay(d), 19);
    EXPECT_EQ(GetMonth(d), 3);
    EXPECT_EQ(GetYear(d), 2024);
    Platform::VirtualClock clock(d);
    Platform::setClock(&clock);
    EXPECT_EQ(GetNow(), d);
    Platform::setClock(nullptr);
}

TEST(DateHelpers, FormatTime12)
{
    // Hours above 12 lose 12, so 13:05 becomes 01:05 pm, and seconds are dropped. Text starting
    // with "00" comes back unchanged, even without the X marks when marked is set, whereas "0:45"
    // is converted to 12:45 am.
    const struct {
        const char *in;
        bool marked;
        const char *out;
    } cases[] = {
        {"13:05", false, "01:05 pm"},
        {"13:05", true, "X 01:05 pm X"},
        {"00:00", false, "00:00"},
        {"00:45", true, "00:45"},
        {"12:00", false, "12:00 pm"},
        {"11:59", false, "11:59 am"},
        {"0:45", false, "12:45 am"},
        {"23:59", false, "11:59 pm"},
        {"04:30:15", false, "04:30 am"},
        // a time moved past midnight carries its date; only the whole text's "00" keeps it
        {"1899-12-31 00:20:00", false, "12:20 am"},
        {"1899-12-29 23:30:00", true, "X 11:30 pm X"},
        {"07:05 pm", false, "07:05 pm"},
    };
    for (const auto &c : cases) {
        // Starts at the opposite of the expected value, so a call that never writes the flag fails
        // the test.
        bool ok = false;
        EXPECT_EQ(FormatTime12(QString::fromLatin1(c.in), c.marked, &ok), QString::fromLatin1(c.out)) << c.in;
        EXPECT_TRUE(ok) << c.in;
    }
    // A leading "00" doesn't bypass the checks, as "00:99" is refused. A pm suffix is accepted on
    // 07:05 but not on 13:05.
    for (const char *bad : {"", "25:00", "12:60", "ab:cd", "00:99", "1305", "00 am", "13:05 pm"}) {
        bool ok = true;
        EXPECT_EQ(FormatTime12(QString::fromLatin1(bad), false, &ok), QString()) << bad;
        EXPECT_FALSE(ok) << bad;
    }
}

TEST(DateHelpers, ExactDateDiff)
{
    // For d, n, h, m and yyyy a started unit doesn't count: 23:00 to 01:00 the next day crosses
    // one midnight but gives 0. Backward results are not the forward ones negated: from 23:00 back
    // to 01:00 the day before is 0, though 46 hours apart. The q and ww rows count boundaries
    // crossed, so a single day can give 1, while w needs seven full days: 13 days give 1.
    const struct {
        const char *code;
        QDateTime a, b;
        qint32 whole;
    } cases[] = {
        {"d", at(2024, 1, 1, 23), at(2024, 1, 2, 1), 0},
        {"d", at(2024, 1, 1, 1), at(2024, 1, 2, 23), 1},
        // backwards only the later date's larger rest takes a unit back
        {"d", at(2024, 1, 2, 1), at(2024, 1, 1, 23), -1},
        {"d", at(2024, 1, 2, 23), at(2024, 1, 1, 1), 0},
        {"n", at(2024, 1, 1, 10, 0, 30), at(2024, 1, 1, 10, 1, 10), 0},
        {"n", at(2024, 1, 1, 10, 0, 30), at(2024, 1, 1, 10, 1, 40), 1},
        {"n", at(2024, 1, 1, 10, 0, 30), at(2024, 1, 1, 10, 0, 50), 0},
        {"h", at(2024, 1, 1, 10, 30), at(2024, 1, 1, 12, 10), 1},
        {"m", at(2024, 1, 31), at(2024, 2, 1), 0},
        {"m", at(2024, 1, 15), at(2024, 3, 15), 2},
        {"yyyy", at(2023, 12, 31), at(2024, 1, 1), 0},
        {"yyyy", at(2023, 6, 1), at(2025, 6, 1), 2},
        {"s", at(2024, 1, 1, 10, 0, 30), at(2024, 1, 1, 10, 1, 10), 40},
        {"s", at(2024, 1, 2), at(2024, 1, 1), -86400},
        {"w", at(2024, 1, 1), at(2024, 1, 14), 1},
        {"ww", at(2024, 1, 6), at(2024, 1, 7), 1}, // Saturday to Sunday: one week boundary
        {"q", at(2024, 3, 31), at(2024, 4, 1), 1},
    };
    for (const auto &c : cases) {
        bool ok = false;
        EXPECT_EQ(ExactDateDiff(QString::fromLatin1(c.code), c.a, c.b, 1, 1, &ok), c.whole)
            << c.code << " " << qPrintable(c.a.toString()) << " -> " << qPrintable(c.b.toString());
        EXPECT_TRUE(ok);
    }
    bool ok = true;
    // 0 is also a valid difference, so only the flag tells a caller that the code was unknown or a
    // date invalid.
    EXPECT_EQ(ExactDateDiff(QStringLiteral("x"), at(2024, 1, 1), at(2024, 1, 2), 1, 1, &ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(ExactDateDiff(QStringLiteral("d"), QDateTime(), at(2024, 1, 2), 1, 1, &ok), 0);
    EXPECT_FALSE(ok);
}

} // namespace
