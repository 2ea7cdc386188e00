#include "engine/astronomy/summertime.h"

#include "core/common.h"
#include "core/log.h"
#include "engine/astronomy/calcerror.h"
#include "engine/astronomy/prayertimes.h"
#include "engine/astronomy/vbmath.h"

#include <cmath>

namespace Common {

namespace {

DateLineSink &errorSink()
{
    // the seam's holder, made on first use: the summer-time rules are free functions
    static DateLineSink sink;
    return sink;
}

struct RuleFailed {};

QDate makeDate(int year, int month, int day)
{
    const QDate d(year, month, day);
    if (!d.isValid())
        throw RuleFailed{};
    return d;
}

// Day of month of a weekday rule: kinds 1-3 the first to third Friday, 4 the last Friday (the
// fourth or a fifth), 5-8 the same for Sunday.
int ruleDay(int kind, int month, int year)
{
    const int n = ((kind - 1) % 4) + 1;
    const int weekday = kind <= 4 ? Qt::Friday : Qt::Sunday;
    const int dim = DaysInMonth(static_cast<std::int16_t>(month), year);
    int day = 0, last = 0, count = 0;
    while ((day < dim && count < n) || (n == 4 && last + 7 <= dim)) {
        day += last == 0 ? 1 : 7;
        if (makeDate(year, month, day).dayOfWeek() == weekday) {
            ++count;
            last = day;
        }
    }
    return day;
}

} // namespace

void setIsSummerErrorSink(DateLineSink sink) { errorSink() = std::move(sink); }

int DaysInMonth(std::int16_t month, int year)
{
    switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        return (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) ? 29 : 28;
    default:
        return 0;
    }
}

bool IsSummer(CityRules &city, const QDate &date, std::int16_t startDay, std::int16_t startMonth, std::int16_t endDay,
              std::int16_t endMonth)
{
    if (startDay == 0 || startMonth == 0 || endDay == 0 || endMonth == 0)
        return false;
    if (!city.chkSumEna())
        return false;
    try {
        if (!date.isValid())
            throw RuleFailed{};
        const int year = date.year();
        int sd = startDay, ed = endDay;
        if (city.cmbSumFrom() > 0) {
            sd = ruleDay(city.cmbSumFrom(), startMonth, year);
            city.setTxtSumDay1(sd);
        }
        if (city.cmbSumTo() > 0) {
            ed = ruleDay(city.cmbSumTo(), endMonth, year);
            city.setTxtSUMDay2(ed);
        }
        const QDate start = makeDate(year, startMonth, sd);
        const QDate end = makeDate(year, endMonth, ed);
        // The end day is the day the clocks go back, in the small hours (or at the midnight that
        // begins it): every prayer of that day already falls on standard time, so the day is
        // not summer. The start day, whose change comes before its Fajer, is.
        if (start == end)
            return false; // a period that ends the day it starts holds no summer day
        if (start < end)
            return start <= date && date < end;
        // Southern-hemisphere rule: the period runs over the new year.
        return date >= start || date < end;
    } catch (const RuleFailed &) {
        static const QString caption = QStringLiteral("IsSummer Error!");
        if (errorSink())
            errorSink()(caption, 192);
        WriteLog(caption);
        return false;
    }
}

QDateTime ConvertZoneTime(float fromGmt, float toGmt, const QDateTime &moment)
{
    const double diff = static_cast<double>(toGmt) - static_cast<double>(fromGmt);
    const bool add = diff >= 0;
    const double a = std::fabs(diff);
    const double hours = std::trunc(a);
    const double minutes = RoundHalfEven((a - hours) * 60);
    if (!(hours <= 23) || minutes >= 60)
        throw CalcError(detail::ErrTypeMismatch);
    return ShiftTime(moment, QTime(static_cast<int>(hours), static_cast<int>(minutes)), add);
}

} // namespace Common
