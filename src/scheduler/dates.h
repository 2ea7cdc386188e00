#pragma once
// Date and time helpers of the scheduler: the core's date helpers in the scheduler's terms (a
// failure is an exception, the day and the language are the caller's), and the leading-number
// reading of typed boxes.
#include <QDate>
#include <QDateTime>
#include <QString>

#include "core/helpers/dates.h"

#include <cstdint>
#include <stdexcept>

namespace Sched {

// A value that is not a time or a number where one must be (the classic "Type mismatch").
class TypeMismatch : public std::runtime_error {
public:
    TypeMismatch() : std::runtime_error("Type mismatch") {}
};

// The calendar difference date2 - date1 in units of interval ("yyyy", "m", "d", "h", "n", "s").
// Both dates are written "yyyy/MM/dd HH:mm:ss"; the count of boundaries crossed is corrected by
// one when the part after the interval's own field is larger in date1 and that field differs,
// so that a started unit is not counted ("n": 03:44:01 to 04:30:00 gives 45). "s" is plain.
std::int32_t ExactDateDiff(const QString &interval, const QDateTime &date1, const QDateTime &date2);

// Common::FormatTime12: "hh:mm am" / "hh:mm pm" (with the marker: "X hh:mm pm X"), a time text
// that begins with "00" unchanged. Throws TypeMismatch for a text that is not a time (the empty
// text included).
QString FormatTime12(const QString &text, bool marker);

// Reads "HH:mm", "H:mm", "HH:mm:ss", "hh:mm am/pm" or a date-time text; invalid when none fits.
using Common::ParseTimeText;

// Typed texts are read with Common::BoxNumber and rounded with Common::RoundHalfEven.
// The whole text must be a finite number (Common::StrictNumber); throws TypeMismatch otherwise.
double StrictNumber(const QString &text);

// The Hijri date of a day with the user's adjustment; false leaves the outputs unchanged.
bool GetHijriDate(const QDate &date, std::int16_t &day, std::int16_t &month, std::int16_t &year);
// Hijri month name 1-12 ("" outside), Arabic or English.
QString HijriMonthName(int month, bool arabic);
// Gregorian month name 1-12: "Jan".."Dec", or the Arabic name in the chosen naming style.
QString GregorianMonthName(int month, bool arabic);
// Today's Hijri month is Ramadan (9).
bool IsRamadan(const QDate &today);
// 1 Shawwal, or 10, 11 or 12 Dhu al-Hijjah.
bool IsEidDay(const QDate &today);

} // namespace Sched
