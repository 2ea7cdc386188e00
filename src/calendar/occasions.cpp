/*
 * Lists occasions with the next Gregorian day each one falls on. Today is converted to Hijri once
 * to get the current Hijri year; each occasion's month and day are then converted back in that
 * year, and in the following one if that day has passed.
 */
#include "calendar/occasions.h"

#include "core/calendar/hijri.h"
#include "core/helpers/dates.h"

namespace Calendar {

namespace {

QDate gregorianOf(std::int16_t year, std::int16_t month, std::int16_t day)
{
    // The converter overwrites its arguments in place, so the copies hold the Gregorian date
    // afterwards.
    M_convert::HijriToGregorian(year, month, day);
    return QDate(year, month, day);
}

} // namespace

QList<OccasionRow> NextOccasions(const QList<Occasion> &occasions, const QDate &today, bool arabic)
{
    std::int16_t hy = static_cast<std::int16_t>(today.year());
    std::int16_t hm = static_cast<std::int16_t>(today.month());
    std::int16_t hd = static_cast<std::int16_t>(today.day());
    M_convert::GregorianToHijri(hy, hm, hd);

    QList<OccasionRow> rows;
    rows.reserve(occasions.size());
    for (const Occasion &o : occasions) {
        // Code 112 splits into month 1 and day 12.
        const auto m = static_cast<std::int16_t>(o.Code / 100);
        const auto d = static_cast<std::int16_t>(o.Code % 100);
        OccasionRow row;
        row.name = arabic ? o.ArabicName : o.EnglishName;
        row.hijriText = Common::HijriMonthName(m, arabic) + u' ' + QString::number(d);
        row.next = gregorianOf(hy, m, d);
        // passed this Hijri year: its day in the next one (an occasion today keeps today)
        if (row.next.isValid() && row.next < today)
            row.next = gregorianOf(static_cast<std::int16_t>(hy + 1), m, d);
        // An invalid date gives an empty text here, and the row is still listed.
        row.gregText = row.next.toString(QStringLiteral("dd-MM-yyyy"));
        rows << row;
    }
    return rows;
}

} // namespace Calendar
