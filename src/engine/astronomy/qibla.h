#pragma once
// Direction from one place to another as an angle of 0 to 90 degrees measured from north or south
// towards east or west, with the two quadrant letters ("NE", "SE", "SW", "NW"). With Makkah
// (39° 49' 0" E, 21° 26' 0" N) as the second place it is the Qibla.
#include <QString>

#include <cstdint>

namespace Common {

// Each place: longitude degrees, minutes, seconds, West flag, then latitude degrees, minutes,
// seconds, South flag. The quadrant follows the true great-circle bearing: the longitude
// difference is taken the short way round (170° E to 170° W points east), and a place due north
// of the target on its meridian points south. The letters go into `letters`.
// A bearing that does not exist (the two places coincide) is reported under "Calc Angle" through
// the message-box service; the result is then 0 and `letters` keeps its old value.
float CalcAngle(std::int16_t lon1Deg, std::int16_t lon1Min, std::int16_t lon1Sec, bool lon1West, std::int16_t lat1Deg,
                std::int16_t lat1Min, std::int16_t lat1Sec, bool lat1South, std::int16_t lon2Deg, std::int16_t lon2Min,
                std::int16_t lon2Sec, bool lon2West, std::int16_t lat2Deg, std::int16_t lat2Min, std::int16_t lat2Sec,
                bool lat2South, QString &letters);

// The bearing as it is shown beside the times: "###.## " (at most two decimals, no leading
// zero, the decimal separator always written, one blank) followed by the letters.
QString QiblaText(float bearing, const QString &letters);

} // namespace Common
