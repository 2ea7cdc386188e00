/*
 * Checks day-number conversion, weekday numbers and day and month names against fixed values and
 * against Qt's own calendars. The helpers civil and julian wrap conversions that return through
 * references, so that a result can be compared as one value. Civil dates follow Julian rules up to
 * day 2299160 and Gregorian ones from 2299161.
 */
#include "core/calendar/hijri.h"

#include <QCalendar>
#include <QDate>

#include <gtest/gtest.h>

using namespace M_civil;
using namespace M_julian;
using namespace M_common;

namespace {
struct Ymd {
    std::int16_t y, m, d;
    bool operator==(const Ymd &o) const { return y == o.y && m == o.m && d == o.d; }
};
// GoogleTest uses this to print a failed comparison as 1582-10-4 instead of raw bytes.
std::ostream &operator<<(std::ostream &os, const Ymd &v) { return os << v.y << "-" << v.m << "-" << v.d; }

Ymd civil(std::int32_t jdn)
{
    Ymd r{};
    JDToGregorian(jdn, r.y, r.m, r.d);
    return r;
}
Ymd julian(std::int32_t jdn)
{
    Ymd r{};
    JDToJulian(jdn, r.y, r.m, r.d);
    return r;
}
} // namespace

TEST(JulianDay, CalendarReformAndEpochs)
{
    EXPECT_EQ(GregorianToJD(1582, 10, 4, 1), 2299160);
    EXPECT_EQ(GregorianToJD(1582, 10, 15, 1), 2299161);
    EXPECT_EQ(civil(2299160), (Ymd{1582, 10, 4}));
    EXPECT_EQ(civil(2299161), (Ymd{1582, 10, 15}));
    // A day the reform skipped is read as a Julian date.
    EXPECT_EQ(GregorianToJD(1582, 10, 10, 1), 2299166);
    // Read as Julian, the 10th is six days after the 4th: 2299160 + 6 = 2299166. Counted from the
    // 15th at 2299161, that day is the 20th, so a skipped date does not come back as itself.
    EXPECT_EQ(civil(2299166), (Ymd{1582, 10, 20}));
    // Any flag other than 1: Julian rules throughout.
    EXPECT_EQ(GregorianToJD(2000, 1, 1, 0), JulianToJD(2000, 1, 1));
    EXPECT_EQ(GregorianToJD(2000, 1, 1, 1), 2451545);

    EXPECT_EQ(julian(0), (Ymd{-4712, 1, 1}));
    EXPECT_EQ(julian(1721424), (Ymd{1, 1, 1}));
    EXPECT_EQ(julian(1721423), (Ymd{0, 12, 31})); // astronomical year 0
    EXPECT_EQ(JulianToJD(-4712, 1, 1), 0);
}

TEST(JulianDay, AgreesWithQtOnBothCalendars)
{
    // Qt's own calendars as the independent reference, over several thousand years.
    const QCalendar julianCal(QCalendar::System::Julian);
    for (std::int32_t jdn = 1721426; jdn < 2816800; jdn += 37) {
        const QDate q = QDate::fromJulianDay(jdn);
        const Ymd g = civil(jdn);
        // QDate carries Gregorian rules back past the reform while civil changes to Julian ones,
        // so the two are compared only from this day on.
        if (jdn >= 2299161) {
            EXPECT_EQ(g, (Ymd{std::int16_t(q.year()), std::int16_t(q.month()), std::int16_t(q.day())})) << jdn;
            EXPECT_EQ(GregorianToJD(g.y, g.m, g.d, 1), jdn);
        }
        const auto p = julianCal.partsFromDate(q);
        const Ymd j = julian(jdn);
        EXPECT_EQ(j, (Ymd{std::int16_t(p.year), std::int16_t(p.month), std::int16_t(p.day)})) << jdn;
        EXPECT_EQ(JulianToJD(j.y, j.m, j.d), jdn);
    }
}

TEST(JulianDay, WeekDays)
{
    EXPECT_EQ(WeekDayFromJD(2451545, 1), 6); // 2000-01-01, a Saturday
    for (std::int32_t jdn = 2451545; jdn < 2451545 + 14; ++jdn)
        EXPECT_EQ(WeekDayFromJD(jdn, 1), QDate::fromJulianDay(jdn).dayOfWeek());
}

TEST(JulianDay, OverflowIsRaised)
{
    std::int16_t y, m, d;
    // Day 2000000000 lies beyond the year 5,000,000, far over the 32,767 that a 16-bit year can
    // hold. Day 13000000 falls near the year 30,880 and still fits.
    EXPECT_THROW(JDToGregorian(2000000000, y, m, d), CalendarOverflow);
    EXPECT_NO_THROW(JDToGregorian(13000000, y, m, d));
    EXPECT_EQ(y, QDate::fromJulianDay(13000000).year());
}

TEST(Names, BothLanguages)
{
    EXPECT_EQ(WeekDayName(1, LangEnglish), "MON");
    EXPECT_EQ(WeekDayName(5, LangArabic), QString::fromUtf8("الجمعة"));
    // The numbers tried outside 1 to 6 give Sunday, whereas the months tried outside 1 to 12 give
    // Error.
    for (std::int16_t w : {0, 7, 8, -3}) {
        EXPECT_EQ(WeekDayName(w, LangEnglish), "SUN");
        EXPECT_EQ(WeekDayName(w, LangArabic), QString::fromUtf8("الاحد"));
    }
    EXPECT_EQ(CivilMonthName(9, LangEnglish), "September");
    EXPECT_EQ(CivilMonthName(0, LangEnglish), "Error");
    EXPECT_EQ(CivilMonthName(13, LangArabic), "Error");
    EXPECT_EQ(M_hijri::IslamicMonthName(9, LangEnglish), "Ramadan");
    EXPECT_EQ(M_hijri::IslamicMonthName(8, LangEnglish), "Sha'ban");
    EXPECT_EQ(M_hijri::IslamicMonthName(12, LangArabic), QString::fromUtf8("ذي الحجة"));
    EXPECT_EQ(M_hijri::IslamicMonthName(13, LangArabic), "Error");

    EXPECT_EQ(CivilMonthName(8, LangArabic), QString::fromUtf8("اغسطس"));
    bool egyptian = false;
    // The lambda captures egyptian by reference, so changing the variable later switches the
    // Arabic names without another call. The source has to be cleared before the variable goes out
    // of scope.
    setMonthNamesSource([&] { return egyptian; });
    EXPECT_EQ(CivilMonthName(8, LangArabic), QString::fromUtf8("اب"));
    EXPECT_EQ(CivilMonthName(1, LangArabic), QString::fromUtf8("كانون ثاني"));
    EXPECT_EQ(CivilMonthName(8, LangEnglish), "August");
    egyptian = true;
    EXPECT_EQ(CivilMonthName(1, LangArabic), QString::fromUtf8("يناير"));
    setMonthNamesSource({});
}
