#pragma once
// Calendar arithmetic: Gregorian, Julian and Hijri dates through the Julian day number, weekdays,
// and month and weekday names in Arabic and English.
//
// The Hijri calendar is astronomical: every month starts by a fixed rule after the computed new
// moon (a conjunction at or before 03:00 UT makes the following day the first of the month, a
// later one the day after that), and every date is then shifted by the user's "Hijri Adjust"
// days. There is no Hijri year 0: the year before 1 is -1.
//
// Dates are year, month, day as 16-bit integers; the conversions overwrite the caller's three
// variables in place. Julian day numbers (JDN) are 32-bit: JDN 2451545 is 2000-01-01.
// Integer formulas that leave their range throw M_common::CalendarOverflow (a Hijri year above
// 2730, a year that does not fit 16 bits); the two M_convert procedures never throw.
//
// Settings: the conversions read two values of the settings window through sources the program
// wires at start-up (setHijriAdjustSource, setMonthNamesSource below); until then the Hijri
// adjustment is "0" and the Arabic Gregorian month names are the Egyptian-style ones.
#include <QString>

#include <cstdint>
#include <functional>
#include <stdexcept>

namespace M_common {

class CalendarOverflow : public std::overflow_error {
public:
    CalendarOverflow() : std::overflow_error("Overflow") {}
};

// Language codes of the name functions.
inline constexpr std::int16_t LangEnglish = 1;
inline constexpr std::int16_t LangArabic = 4;

// Weekday 1-7 of a day; first = 1 gives 1 Monday ... 7 Sunday.
int WeekDayFromJD(std::int32_t jdn, std::int16_t first = 1);
// "MON".."SUN" or the Arabic names; any number outside 1-6 gives Sunday's name.
QString WeekDayName(std::int16_t weekday, std::int16_t language);

} // namespace M_common

namespace M_civil {

// JDN of a civil date. Flag 1: Gregorian rules from 1582-10-15 on, Julian rules up to
// 1582-10-14 (the days the reform skipped are read as Julian dates); any other flag: Julian
// rules throughout.
std::int32_t GregorianToJD(std::int16_t year, std::int16_t month, std::int16_t day, std::int16_t flag = 1);
// The civil date of a JDN; below 2299161 (1582-10-15) it is the Julian-calendar date.
void JDToGregorian(std::int32_t jdn, std::int16_t &year, std::int16_t &month, std::int16_t &day);
// Gregorian month name; "Error" outside 1-12. Arabic names follow the month-name style setting.
QString CivilMonthName(std::int16_t month, std::int16_t language);

// The settings window's month-name style check box (chkMonthNames): checked gives "يناير"..,
// unchecked "كانون ثاني"... Default: checked.
using MonthNamesSource = std::function<bool()>;
void setMonthNamesSource(MonthNamesSource source);

} // namespace M_civil

namespace M_julian {

std::int32_t JulianToJD(std::int16_t year, std::int16_t month, std::int16_t day);
// Julian-calendar date of a JDN, astronomical years (the year before 1 is 0).
void JDToJulian(std::int32_t jdn, std::int16_t &year, std::int16_t &month, std::int16_t &day);

} // namespace M_julian

namespace M_hijri {

// Julian Date (UT) of lunar phase `phase` (0 new moon, 1 first quarter, 2 full moon, 3 last
// quarter) of lunation k, counted from the new moon of 1900-01-01 (k = 0).
double MoonPhaseJD(std::int32_t k, std::int16_t phase = 0);
// Month-start value S(k) of lunation k: the civil day N is in the month whose S is the latest one
// not after N - 0.5, and is day Int(N - S + 0.5) of it. Lunation 1048 begins Muharram 1405.
double HijriMonthStart(std::int32_t k);
// Unadjusted Hijri date of a day, and back (day numbers beyond a month's length run on).
void JDToHijri(std::int32_t jdn, std::int16_t &year, std::int16_t &month, std::int16_t &day);
std::int32_t HijriToJD(std::int16_t year, std::int16_t month, std::int16_t day);
// Hijri month name; "Error" outside 1-12.
QString IslamicMonthName(std::int16_t month, std::int16_t language);

} // namespace M_hijri

namespace M_convert {

// The settings window's "Hijri Adjust" box: a text holding the signed number of days added to
// every Hijri date, read afresh on every conversion. Its leading number counts (a fraction is
// rounded to the nearest day); an empty or non-numeric text counts as 0. Default "0".
using HijriAdjustSource = std::function<QString()>;
void setHijriAdjustSource(HijriAdjustSource source);
// The adjustment in days as the conversions read it now.
int HijriAdjust();

// The Gregorian date in the three variables becomes the adjusted Hijri date.
void GregorianToHijri(std::int16_t &year, std::int16_t &month, std::int16_t &day);
// The adjusted Hijri date in the three variables becomes its Gregorian date.
void HijriToGregorian(std::int16_t &year, std::int16_t &month, std::int16_t &day);

} // namespace M_convert
