#include "engine/citysetup/controls.h"

#include "engine/astronomy/cityparams.h"

#include <cmath>
#include <limits>

namespace CitySetup {

double Val(const QString &text)
{
    return Common::Val(text);
}

bool IsNumeric(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && std::isfinite(v);
}

double RoundHalfEven(double value)
{
    return std::nearbyint(value);  // the default rounding mode rounds halves to even
}

bool ToInt16(const QString &text, std::int16_t &out)
{
    if (!IsNumeric(text))
        return false;
    const double r = RoundHalfEven(text.trimmed().toDouble());
    if (r < std::numeric_limits<std::int16_t>::min() || r > std::numeric_limits<std::int16_t>::max())
        return false;
    out = static_cast<std::int16_t>(r);
    return true;
}

QString NumText(double value)
{
    if (value == 0.0)
        return QStringLiteral("0");
    if (std::fabs(value - std::round(value)) < 1e-9 && std::fabs(value) < 1e15)
        return QString::number(static_cast<long long>(std::llround(value)));
    return QString::number(value, 'g', 7);
}

} // namespace CitySetup
