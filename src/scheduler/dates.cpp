/*
 * Adapts the core's date helpers to the scheduler, turning failure flags into exceptions and
 * out-of-range months into empty names. The Ramadan and Eid tests share one Hijri conversion, so a
 * day it cannot convert counts as neither.
 */
#include "scheduler/dates.h"

#include "core/helpers/dates.h"
#include "platform/numbers/numbers.h"

#include <cmath>

namespace Sched {

std::int32_t ExactDateDiff(const QString &interval, const QDateTime &date1, const QDateTime &date2)
{
    bool ok = false;
    const std::int32_t n = Common::ExactDateDiff(interval, date1, date2, 1, 1, &ok);
    // A handler for TypeMismatch alone misses this one, which is a logic_error and not a
    // runtime_error.
    if (!ok)
        throw std::invalid_argument("Invalid procedure call or argument");
    return n;
}

QString FormatTime12(const QString &text, bool marker)
{
    bool ok = false;
    const QString shown = Common::FormatTime12(text, marker, &ok);
    if (!ok)
        throw TypeMismatch();
    return shown;
}

double StrictNumber(const QString &text)
{
    double v = 0;
    if (!Common::StrictNumber(text, v))
        throw TypeMismatch();
    return v;
}

bool GetHijriDate(const QDate &date, std::int16_t &day, std::int16_t &month, std::int16_t &year)
{
    // Month 0 stands for failure, so an invalid date, which skips the converter, is reported the
    // same way.
    qint16 d = 0, m = 0, y = 0;
    if (date.isValid())
        Common::GetHijriDate(QDateTime(date, QTime(0, 0)), d, m, y);
    if (m == 0) // not converted
        return false;
    day = d;
    month = m;
    year = y;
    return true;
}

QString HijriMonthName(int month, bool arabic)
{
    // The range is tested before narrowing: 65537 cast to qint16 would become 1 and pass as a
    // month.
    return month < 1 || month > 12 ? QString() : Common::HijriMonthName(qint16(month), arabic);
}

QString GregorianMonthName(int month, bool arabic)
{
    return month < 1 || month > 12 ? QString() : Common::GregorianMonthName(qint16(month), arabic);
}

bool IsRamadan(const QDate &today)
{
    std::int16_t d = 0, m = 0, y = 0;
    return GetHijriDate(today, d, m, y) && m == 9;
}

bool IsEidDay(const QDate &today)
{
    std::int16_t d = 0, m = 0, y = 0;
    // The conversion must come first, as it fills d and m for IsEidDate.
    return GetHijriDate(today, d, m, y) && Common::IsEidDate(d, m);
}

} // namespace Sched
