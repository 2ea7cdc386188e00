/*
 * Converts between Julian-calendar dates and day numbers with integer formulas, which the civil
 * conversions use before the 1582 reform.
 */
#include "core/calendar/hijri.h"

#include "core/calendar/intrange.h"

namespace M_julian {

using calendar_detail::to16;
using calendar_detail::to32;

// Integer divisions truncate towards zero, as the formulas were published for.
std::int32_t JulianToJD(std::int16_t year, std::int16_t month, std::int16_t day)
{
    const std::int64_t y = year, m = month;
    // For months 1-12, (m - 9) / 7 is -1 only in January and February, which come before the leap
    // day; 2000-01-01 gives 2451558.
    return to32(367 * y - (7 * (y + 5001 + (m - 9) / 7)) / 4 + (275 * m) / 9 + day + 1729777);
}

void JDToJulian(std::int32_t jdn, std::int16_t &year, std::int16_t &month, std::int16_t &day)
{
    const std::int64_t j = static_cast<std::int64_t>(jdn) + 1402;
    const std::int64_t k = (j - 1) / 1461;
    const std::int64_t l = j - 1461 * k;
    // On the last day of a 1461-day cycle the first term reaches 4; l / 1461 takes it back to 3.
    const std::int64_t n = (l - 1) / 365 - l / 1461;
    const std::int64_t i = l - 365 * n + 30;
    const std::int64_t J = (80 * i) / 2447;
    const std::int64_t d = i - (2447 * J) / 80;
    const std::int64_t I = J / 11;
    const std::int64_t m = J + 2 - 12 * I;
    const std::int64_t y = 4 * k + n + I - 4716;
    const std::int16_t y16 = to16(y), m16 = to16(m), d16 = to16(d);
    year = y16;
    month = m16;
    day = d16;
}

} // namespace M_julian
