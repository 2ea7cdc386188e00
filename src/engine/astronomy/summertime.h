#pragma once
// Daylight-saving rules of a city and conversion of a moment between GMT offsets.
#include "engine/astronomy/cityrules.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>

namespace Common {

// True when `date` lies in the city's summer period of the date's own year: from the start day
// (the day the clocks go forward) up to the day before the end day (the day they go back, whose
// prayers all fall after the change). The four numbers are those of the city's start/end day and month boxes; any of
// them 0 or the rule switched off gives false. A weekday rule (cmbSumFrom / cmbSumTo > 0) replaces the typed day by the
// rule's day of that year and writes it into the city's day box. A period whose start lies later in the year than its
// end (southern hemisphere) runs over the new year: the date is in it when it is on or after the start or before the
// end. A rule that names no real day (31 April, month 13) is reported on the main window's date line through the error
// sink below, and the answer is false.
bool IsSummer(CityRules &city, const QDate &date, std::int16_t startDay, std::int16_t startMonth, std::int16_t endDay,
              std::int16_t endMonth);

// Where IsSummer reports a failure: the main window wires its date line (caption, text colour
// 0xBBGGRR). Without one the failure is only logged.
using DateLineSink = std::function<void(const QString &caption, int colour)>;
void setIsSummerErrorSink(DateLineSink sink);

// Days of a month of the Gregorian calendar; 0 for a month outside 1-12.
int DaysInMonth(std::int16_t month, int year);

// Moves `moment` from GMT offset `fromGmt` to `toGmt` (hours): the difference as whole hours and
// minutes (the fraction x 60, halves to even), forwards or backwards with the day carried.
// Throws CalcError 13 when the difference is 24 hours or more or its minutes round up to 60.
QDateTime ConvertZoneTime(float fromGmt, float toGmt, const QDateTime &moment);

} // namespace Common
