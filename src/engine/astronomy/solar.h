#pragma once
// The numeric routines of the prayer-time engine: angles, the sun's position, decimal hours as a
// clock time, the zone of a longitude and the great-circle distance. They keep no state.
//
// Angles are degrees, east longitudes and north latitudes positive. An angle given as degrees,
// minutes and seconds comes as three 16-bit whole numbers plus a West/South flag.
#include <QDateTime>
#include <QTime>

#include <cstdint>

namespace Common {

// degrees + minutes/60 + seconds/3600, the whole sum negated when the flag is set
// (10° 30' West is -10.5).
double DMSToDegrees(std::int16_t degrees, std::int16_t minutes, std::int16_t seconds, bool negative);

// Whole-hour zone of a longitude, as a 32-bit float: zone k covers 15k-7.5° (inclusive) to
// 15k+7.5° (exclusive); the West flag negates it.
float ZoneFromLongitude(std::int16_t degrees, std::int16_t minutes, std::int16_t seconds, bool west);

// pi is taken as 3.141592654 (and two pi as 6.283185308) on purpose: the published timetables
// were made with these values.
double DegToRad(double degrees);
double RadToDeg(double radians);

// x - floor(x/360)*360: -10 gives 350.
double Mod360(double degrees);

// Arc cosine in radians, written the old way through the arc tangent. Throws CalcError 5 for
// |x| > 1 and 11 for |x| = 1: the prayer times rely on these failures to see that the sun never
// reaches an angle.
double ArcCos(double x);
// pi/2 + atan(x) (plus, not minus); its one use takes the sine, which is the same either way.
double ArcCot(double x);

// Declination (degrees) and equation of time (minutes) of the sun for a moment; only day, month,
// year, hour and minute of the moment count. lonA - lonB (degrees) moves the moment by four
// minutes a degree; the summer flag takes an hour off.
void SunPosition(const QDateTime &moment, double lonA, double lonB, bool summer, double &declination,
                 double &equationOfTime);

// Decimal hours as a time of day, minutes rounded half to even and carried; the summer flag adds
// an hour. An hour that the day cannot hold (24 or more, or below 0) gives 00:00.
QTime HoursToTime(double hours, bool summer);

// Great-circle distance in km on a sphere of 6371.0315054 km; 0 where the arc cosine fails
// (the same place, or rounding past 1).
double CalcDistance(double lat1, double lon1, double lat2, double lon2);

} // namespace Common
