/*
 * Turns civil dates into Julian day numbers and back, and names Gregorian months. Both conversions
 * change rules at the 1582 reform, handing earlier dates and days to M_julian, and do the
 * Gregorian part in 64-bit integers that are range-checked when narrowed. The Arabic month names
 * depend on one piece of shared state, the source stored by setMonthNamesSource.
 */
#include "core/calendar/hijri.h"

#include "core/calendar/intrange.h"

#include <array>

namespace M_civil {

using calendar_detail::to16;
using calendar_detail::to32;

namespace {
MonthNamesSource &monthNamesSource()
{
    // the seam's holder, made on first use: the calendar arithmetic is free functions
    static MonthNamesSource source;
    return source;
}
} // namespace

void setMonthNamesSource(MonthNamesSource source) { monthNamesSource() = std::move(source); }

std::int32_t GregorianToJD(std::int16_t year, std::int16_t month, std::int16_t day, std::int16_t flag)
{
    // The skipped days take the Julian branch too: 1582-10-05 gives 2299161, the number of
    // 1582-10-15, and so comes back from JDToGregorian as the 15th.
    const bool beforeReform = year < 1582 || (year == 1582 && (month < 10 || (month == 10 && day <= 14)));
    if (flag != 1 || beforeReform)
        return M_julian::JulianToJD(year, month, day);
    // Fliegel and Van Flandern; every division truncates towards zero.
    const std::int64_t y = year, m = month;
    // For months 1-12 this is -1 in January and February and 0 otherwise, so those two count with
    // the year before and the leap day falls at its end.
    const std::int64_t a = (m - 14) / 12;
    return to32((1461 * (y + 4800 + a)) / 4 + (367 * (m - 2 - 12 * a)) / 12 - (3 * ((y + 4900 + a) / 100)) / 4 + day
                - 32075);
}

void JDToGregorian(std::int32_t jdn, std::int16_t &year, std::int16_t &month, std::int16_t &day)
{
    if (jdn < 2299161) {
        M_julian::JDToJulian(jdn, year, month, day);
        return;
    }
    std::int64_t l = static_cast<std::int64_t>(jdn) + 68569;
    // 146097 days make 400 Gregorian years, so n counts centuries; for JDN 2451545 n is 68, i is
    // 99 and j is 11, which ends as 2000-01-01.
    const std::int64_t n = (4 * l) / 146097;
    l = l - (146097 * n + 3) / 4;
    const std::int64_t i = (4000 * (l + 1)) / 1461001;
    l = l - (1461 * i) / 4 + 31;
    const std::int64_t j = (80 * l) / 2447;
    const std::int64_t d = l - (2447 * j) / 80;
    const std::int64_t k = j / 11;
    const std::int64_t m = j + 2 - 12 * k;
    const std::int64_t y = 100 * (n - 49) + i + k;
    // All three are narrowed before the first assignment, so an overflow leaves the caller's date
    // whole.
    const std::int16_t y16 = to16(y), m16 = to16(m), d16 = to16(d);
    year = y16;
    month = m16;
    day = d16;
}

QString CivilMonthName(std::int16_t month, std::int16_t language)
{
    static const std::array<const char16_t *, 12> english = {u"January",   u"February", u"March",    u"April",
                                                             u"May",       u"June",     u"July",     u"August",
                                                             u"September", u"October",  u"November", u"December"};
    static const std::array<const char16_t *, 12> arabicEgyptian = {u"يناير",  u"فبراير", u"مارس",   u"ابريل",
                                                                    u"مايو",   u"يونيو",  u"يوليو",  u"اغسطس",
                                                                    u"سبتمبر", u"اكتوبر", u"نوفمبر", u"ديسمبر"};
    static const std::array<const char16_t *, 12> arabicLevantine = {
        u"كانون ثاني", u"شباط", u"اذار",  u"نيسان",     u"ايار",       u"حزيران",
        u"تموز",       u"اب",   u"ايلول", u"تشرين اول", u"تشرين ثاني", u"كانون اول"};
    if (month < 1 || month > 12)
        return QStringLiteral("Error");
    const int i = month - 1;
    if (language != M_common::LangArabic)
        return QString::fromUtf16(english[i]);
    // The source is asked on each Arabic call, so its current answer decides the style.
    const bool egyptian = monthNamesSource() ? monthNamesSource()() : true;
    return QString::fromUtf16(egyptian ? arabicEgyptian[i] : arabicLevantine[i]);
}

} // namespace M_civil
