/*
 * Puts a public face on the detail helpers, which work with plain numbers and report failure
 * through return codes. ArcCos turns such a code into a thrown CalcError, while CalcDistance
 * absorbs it as a distance of 0. The zone and distance formulas are worked out here, and the
 * remaining functions pass their arguments on or unpack Qt values.
 */
#include "engine/astronomy/solar.h"

#include "engine/astronomy/calcerror.h"
#include "engine/astronomy/vbmath.h"

#include <cmath>

namespace Common {

// Codes without a text of their own still show their number, so a message never comes out empty.
QString CalcErrorDescription(int code)
{
    switch (code) {
    case detail::ErrInvalidCall:
        return QStringLiteral("Invalid procedure call or argument");
    case detail::ErrOverflow:
        return QStringLiteral("Overflow");
    case detail::ErrSubscript:
        return QStringLiteral("Subscript out of range");
    case detail::ErrDivZero:
        return QStringLiteral("Division by zero");
    case detail::ErrTypeMismatch:
        return QStringLiteral("Type mismatch");
    default:
        return QStringLiteral("Error %1").arg(code);
    }
}

double DMSToDegrees(std::int16_t degrees, std::int16_t minutes, std::int16_t seconds, bool negative)
{
    return detail::dmsToDegrees(degrees, minutes, seconds, negative);
}

float ZoneFromLongitude(std::int16_t degrees, std::int16_t minutes, std::int16_t seconds, bool west)
{
    const double x = degrees + minutes / 60.0 + seconds / 3600.0;
    // Counting whole 7.5 degree steps and halving puts the zone borders at odd steps: 52.5 gives
    // 7, then 3.5, which the next line rounds up to 4, while 52.4 gives 6 and stays in zone 3.
    const float q = static_cast<float>(std::trunc(x / 7.5) / 2);
    float zone = static_cast<float>(std::floor(static_cast<double>(q) + 0.5));
    // The sign is applied last, so west zones mirror the east ones, borders included: 52.5 West is
    // -4.
    return west ? -zone : zone;
}

double DegToRad(double degrees) { return detail::degToRad(degrees); }
double RadToDeg(double radians) { return detail::radToDeg(radians); }
double Mod360(double degrees) { return detail::mod360(degrees); }

double ArcCos(double x)
{
    double r = 0;
    if (int e = detail::arcCos(x, r))
        throw CalcError(e);
    return r;
}

double ArcCot(double x) { return detail::arcCot(x); }

void SunPosition(const QDateTime &moment, double lonA, double lonB, bool summer, double &declination,
                 double &equationOfTime)
{
    const QDate d = moment.date();
    const QTime t = moment.time();
    detail::sunPosition(d.year(), d.month(), d.day(), t.hour(), t.minute(), lonA, lonB, summer, declination,
                        equationOfTime);
}

QTime HoursToTime(double hours, bool summer)
{
    const int m = detail::hoursToMinutes(hours, summer);
    // The helper returns minutes since midnight, so 754 becomes 12:34.
    return QTime(m / 60, m % 60);
}

double CalcDistance(double lat1, double lon1, double lat2, double lon2)
{
    using namespace detail;
    // Spherical law of cosines: x is the cosine of the angle between the places seen from the
    // centre. The longitude difference needs no folding as in CalcAngle, since the cosine ignores
    // sign and full turns.
    const double x = std::cos(degToRad(lat1)) * std::cos(degToRad(lat2)) * std::cos(degToRad(lon1 - lon2))
        + std::sin(degToRad(lat2)) * std::sin(degToRad(lat1));
    double a = 0;
    if (arcCos(x, a) != ErrNone)
        return 0;
    // The angle is in radians, so multiplying by the radius gives the arc length.
    return a * 6371.0315054;
}

} // namespace Common
