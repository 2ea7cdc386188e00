#pragma once
// Allocation-free, exception-free building blocks of the engine. Each fallible step answers a
// run-time code (0 = fine) so that the day's computation can skip or stop exactly where the
// original arithmetic failed, without paying for exceptions on the polar days where failures are
// the normal case.
#include "platform/numbers/numbers.h"

#include <cmath>
#include <cstdint>

namespace Common::detail {

enum : int {
    ErrNone = 0,
    ErrInvalidCall = 5,
    ErrOverflow = 6,
    ErrSubscript = 9,
    ErrDivZero = 11,
    ErrTypeMismatch = 13,
};

// The constants are the ten-digit ones the program has always used; the full-precision values
// would move some times by a minute.
inline double degToRad(double x) { return x * 2 * 3.141592654 / 360; }
inline double radToDeg(double x) { return x * 360 / 6.283185308; }

inline double rightAngle() { return 2 * std::atan(1.0); }

// Floating division that fails the way the old runtime did: x/0 is a division by zero, 0/0 and
// anything that does not fit a double is an overflow.
inline int divide(double a, double b, double &out)
{
    if (b == 0)
        return a == 0 || std::isnan(a) ? ErrOverflow : ErrDivZero;
    out = a / b;
    return std::isfinite(out) ? ErrNone : ErrOverflow;
}

inline int arcCos(double x, double &out)
{
    const double s = 1 - x * x;
    if (!(s >= 0))
        return ErrInvalidCall; // no square root of a negative number (also NaN)
    double q;
    if (int e = divide(-x, std::sqrt(s), q))
        return e;
    out = std::atan(q) + rightAngle();
    return ErrNone;
}

inline double arcCot(double x) { return std::atan(x) + rightAngle(); }

// Conversion of a value to a 16-bit whole number, an exact half going to the even neighbour.
inline int toInt16(double x, std::int16_t &out) { return Common::ToInt16(x, out) ? ErrNone : ErrOverflow; }

inline double dmsToDegrees(int deg, int min, int sec, bool negative)
{
    const double x = deg + min / 60.0 + sec / 3600.0;
    return negative ? -x : x;
}

inline double mod360(double x) { return x - std::floor(x / 360) * 360; }

// Declination (degrees) and equation of time (minutes) for a civil moment; see SunPosition.
inline void sunPosition(int year, int month, int day, int hour, int minute, double lonA, double lonB, bool summer,
                        double &declination, double &equation)
{
    int y = year, m = month;
    if (m <= 2) {
        y -= 1;
        m += 9;
    } else {
        m -= 3;
    }
    double t = (lonA - lonB) * 4 + (60 * hour + minute);
    if (summer)
        t -= 60;
    const double d = std::floor(365.25 * (y - 1976)) + std::floor(30.6 * m + 0.5) + day + t / 60 / 24 - 8707.5;
    const double T = d / 36525;
    const double g = mod360(357.528 + 35999.05 * T);
    const double C = 1.915 * std::sin(degToRad(g)) + 0.02 * std::sin(degToRad(2 * g));
    const double L = mod360(280.46 + 36000.77 * T + C);
    const double alpha = L - 2.466 * std::sin(degToRad(2 * L)) + 0.053 * std::sin(degToRad(4 * L));
    const double eps = 23.4393 - 0.013 * T;
    declination = radToDeg(std::atan(std::tan(degToRad(eps)) * std::sin(degToRad(alpha))));
    equation = (L - C - alpha) / 15 * 60;
}

// Decimal hours to minutes of the day (0..1439); 0 stands for the 00:00 of every failure.
inline int hoursToMinutes(double x, bool summer)
{
    const double fl = std::floor(x);
    if (!(fl >= -32768 && fl <= 32767))
        return 0;
    int h = static_cast<int>(fl);
    int m = static_cast<int>(Common::RoundHalfEven((x - h) * 60));
    if (m == 60) {
        m = 0;
        h += 1;
    }
    if (summer)
        h += 1;
    if (h < 0 || h > 23 || m < 0 || m > 59)
        return 0;
    return h * 60 + m;
}

} // namespace Common::detail
