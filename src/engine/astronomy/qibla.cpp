/*
 * Converts two places from degree parts to signed degrees, solves the spherical triangle between
 * them for the bearing, and formats such a bearing as text. CalcAngle yields the angle and the
 * quadrant letters separately, and QiblaText joins them again, so both results of one call belong
 * together.
 */
#include "engine/astronomy/qibla.h"

#include "engine/astronomy/calcerror.h"
#include "engine/astronomy/vbmath.h"

#include <QLocale>

#include <cmath>

namespace Common {

float CalcAngle(std::int16_t lon1Deg, std::int16_t lon1Min, std::int16_t lon1Sec, bool lon1West, std::int16_t lat1Deg,
                std::int16_t lat1Min, std::int16_t lat1Sec, bool lat1South, std::int16_t lon2Deg, std::int16_t lon2Min,
                std::int16_t lon2Sec, bool lon2West, std::int16_t lat2Deg, std::int16_t lat2Min, std::int16_t lat2Sec,
                bool lat2South, QString &letters)
{
    using namespace detail;
    const double lon1 = dmsToDegrees(lon1Deg, lon1Min, lon1Sec, lon1West);
    const double lat1 = dmsToDegrees(lat1Deg, lat1Min, lat1Sec, lat1South);
    const double lon2 = dmsToDegrees(lon2Deg, lon2Min, lon2Sec, lon2West);
    const double lat2 = dmsToDegrees(lat2Deg, lat2Min, lat2Sec, lat2South);

    // The short way round: a difference of -340° is 20° east.
    double delta = std::fmod(lon2 - lon1, 360.0);
    if (delta > 180)
        delta -= 360;
    else if (delta <= -180)
        delta += 360;

    // Both components are those of the great-circle bearing divided by the cosine of lat2. That
    // cosine is positive between the poles, so neither their signs nor their ratio changes.
    const double east = std::sin(degToRad(delta));
    const double north =
        std::tan(degToRad(lat2)) * std::cos(degToRad(lat1)) - std::cos(degToRad(delta)) * std::sin(degToRad(lat1));
    // atan2(0, 0) would quietly return 0, so the case without a direction has to be caught before
    // it.
    if (east == 0 && north == 0) {
        ReportCalcError(QStringLiteral("Calc Angle"), CalcErrorDescription(ErrDivZero), 0);
        return 0;
    }
    // The bearing's quadrant comes from the signs of its two components; the angle is measured
    // from whichever of north or south is nearer.
    const double bearing = radToDeg(std::atan2(std::fabs(east), std::fabs(north)));
    // A zero component counts as N or E, so the letters are two even on an axis.
    letters = QString(north >= 0 ? u'N' : u'S') + QChar(east >= 0 ? u'E' : u'W');
    return static_cast<float>(bearing);
}

QString QiblaText(float bearing, const QString &letters)
{
    // Rounding once to whole hundredths lets a carry reach the units: 44.996 becomes 4500, shown
    // as 45 with no decimals.
    const qint64 hundredths = std::llround(static_cast<double>(bearing) * 100.0);
    const qint64 units = hundredths / 100;
    const qint64 frac = std::llabs(hundredths % 100);
    QString decimals;
    if (frac != 0) {
        // Padding to two digits keeps 12.05 apart from 12.5; the loop then cuts 50 to 5, and stops
        // because frac is not 0.
        decimals = QStringLiteral("%1").arg(frac, 2, 10, QLatin1Char('0'));
        while (decimals.endsWith(QLatin1Char('0')))
            decimals.chop(1);
    }
    QString out;
    // The sign is taken from the hundredths because units is 0 for a value such as -0.5.
    if (hundredths < 0)
        out += QLatin1Char('-');
    if (units != 0)
        out += QString::number(std::llabs(units));
    out += QLocale::system().decimalPoint() + decimals + QLatin1Char(' ');
    return out + letters;
}

} // namespace Common
