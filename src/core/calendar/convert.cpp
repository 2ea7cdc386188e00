#include "core/calendar/hijri.h"

#include "core/calendar/intrange.h"
#include "platform/numbers/numbers.h"

#include <QCalendar>
#include <QDate>
#include <QRegularExpression>

#include <cmath>

namespace M_convert {

namespace {

HijriAdjustSource &adjustSource()
{
    // the seam's holder, made on first use: the calendar arithmetic is free functions
    static HijriAdjustSource source;
    return source;
}

} // namespace

void setHijriAdjustSource(HijriAdjustSource source) { adjustSource() = std::move(source); }

int HijriAdjust()
{
    if (!adjustSource())
        return 0;
    const double v = Common::RoundHalfEven(Common::BoxNumber(adjustSource()()));
    // Far beyond any real correction; keeps the day arithmetic inside its range.
    if (!(std::fabs(v) <= 1.0e6))
        return 0;
    return static_cast<int>(v);
}

void GregorianToHijri(std::int16_t &year, std::int16_t &month, std::int16_t &day)
{
    // The user's days move the whole calendar: a day's adjusted date is the astronomical date of
    // the day N days later, so every Hijri date still falls on exactly one day (counting the
    // days in another calendar's months would give one date twice and skip another where the
    // month lengths differ) and the conversion back, N days earlier, undoes it.
    const int n = HijriAdjust();
    try {
        const std::int32_t jdn = M_civil::GregorianToJD(year, month, day, 1);
        M_hijri::JDToHijri(jdn + n, year, month, day);
    } catch (const M_common::CalendarOverflow &) {
        // goes on with whatever the variables hold
    }
}

void HijriToGregorian(std::int16_t &year, std::int16_t &month, std::int16_t &day)
{
    try {
        const std::int32_t jdn = M_hijri::HijriToJD(year, month, day);
        M_civil::JDToGregorian(jdn, year, month, day);
    } catch (const M_common::CalendarOverflow &) {
        // goes on with whatever the variables hold
    }
    const int n = HijriAdjust();
    if (n == 0)
        return;
    const QDate date = QDate(year, month, day);
    if (!date.isValid())
        return;
    const QDate moved = date.addDays(-n);
    if (!moved.isValid() || moved.year() < INT16_MIN || moved.year() > INT16_MAX)
        return;
    year = static_cast<std::int16_t>(moved.year());
    month = static_cast<std::int16_t>(moved.month());
    day = static_cast<std::int16_t>(moved.day());
}

} // namespace M_convert
