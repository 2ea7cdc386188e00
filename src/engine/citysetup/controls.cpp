/*
 * Formats a number for a box: zero and values within 1e-9 of a whole number lose the point, others
 * get up to 7 significant digits.
 */
#include "engine/citysetup/controls.h"

#include "engine/astronomy/cityparams.h"

#include <cmath>

namespace CitySetup {

QString NumText(double value)
{
    if (value == 0.0)
        return QStringLiteral("0");
    if (std::fabs(value - std::round(value)) < 1e-9 && std::fabs(value) < 1e15)
        return QString::number(static_cast<long long>(std::llround(value)));
    return QString::number(value, 'g', 7);
}

} // namespace CitySetup
