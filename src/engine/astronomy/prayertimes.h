#pragma once
// One day's prayer times for one place, and the clock arithmetic shared with the zone conversion.
//
// The day's times are seven times of day, indexes:
//   0 Fajer, 1 Sunrise, 2 Zuhr, 3 Asr (shadow factor 1, Shafii), 4 Asr (shadow factor 2, Hanafi),
//   5 Maghrib, 6 Isha.
// The status mask: 1 no Fajer, 2 no Isha, 4 no sunrise/sunset (polar day or night, or a
// negative altitude). A missing Fajer or Isha is left at Zuhr (or 00:00); the caller replaces it
// with the city's fixed minutes.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <array>
#include <cstdint>

namespace Common {

using DayTimes = std::array<QTime, 7>;

namespace Prayer {
enum Index : int { Fajer = 0, Sunrise = 1, Zuhr = 2, Asr1 = 3, Asr2 = 4, Maghrib = 5, Isha = 6 };
}
namespace TimeStatus {
enum : std::int16_t { NoFajer = 1, NoIsha = 2, NoSunrise = 4 };
}

// Fills `times` and `status` for the day of `date` (only day, month and year count).
//  - reference meridian: the meridian of the city's standard time (normally 15° x GMT offset);
//  - altitude in whole metres (a negative one means no sunrise/sunset, status bit 4);
//  - twilight degrees 0 switches Fajer (Isha) to the given minutes before sunrise (after
//    sunset);
//  - summer adds one hour to every time;
//  - ishaDelay is the text of the settings window's Isha delay box (minutes added to every
//    Isha), read exactly as typed: a text that is not a number, the empty box included, makes
//    the computation fail with code 13.
// A failure that makes the day meaningless (no Asr, a bad Isha delay text) is reported as
// "City Setup Data Incorrect ( code )" under "Calc Times" through the message-box service, which
// never blocks when silenced or headless; the times written before it stay, the status keeps the
// caller's value. Never throws, never allocates on the normal path.
void CalcTimes(std::int16_t lonDeg, std::int16_t lonMin, std::int16_t lonSec, bool lonWest, std::int16_t latDeg,
               std::int16_t latMin, std::int16_t latSec, bool latSouth, std::int16_t refDeg, std::int16_t refMin,
               bool refWest, std::int16_t altitude, const QDate &date, float fajerDeg, float fajerMin, float ishaDeg,
               float ishaMin, bool summer, const QString &ishaDelay, DayTimes &times, std::int16_t &status);

// The same, for callers that hand the city's GMT offset along with the date: the offset is not
// needed (the reference meridian already carries the zone) and is ignored.
void CalcTimes(std::int16_t lonDeg, std::int16_t lonMin, std::int16_t lonSec, bool lonWest, std::int16_t latDeg,
               std::int16_t latMin, std::int16_t latSec, bool latSouth, std::int16_t refDeg, std::int16_t refMin,
               bool refWest, std::int16_t altitude, const QDate &date, float gmtUnused, float fajerDeg, float fajerMin,
               float ishaDeg, float ishaMin, bool summer, const QString &ishaDelay, DayTimes &times,
               std::int16_t &status);

// Where the five prayers of one day (0 Fajer, 1 Zuhr, 2 Asr, 3 Maghrib, 4 Isha) fall on the
// clock's dates, in days from their own day: Zuhr is on it, a Fajer later in the day than Zuhr
// on the day before, and from Zuhr on each prayer earlier in the day than the one before it past
// midnight, on the day after (an Isha at 00:09 belongs to the evening before it). A missing
// (invalid) time counts 0 and is passed over.
std::array<int, 5> PrayerDayShifts(const std::array<QTime, 5> &times);

// Moves a moment by the hours, minutes and seconds of `offset`, forwards when `add`, else
// backwards, carrying the day over midnight. Milliseconds of the moment are dropped; it stays local, UTC
// or at its offset as it was.
QDateTime ShiftTime(const QDateTime &moment, const QTime &offset, bool add);

} // namespace Common
