/*
 * Turns a picture box into a clock face, a pointer position into an angle, and that angle into a
 * new time or back into hand end points. Angles run anticlockwise from 3 o'clock in degrees, while
 * screen y grows downwards, so the vertical sign is flipped both on the way in and on the way out.
 */
#include "mainwindow/clockmath.h"

#include "platform/numbers/numbers.h"

#include <QPoint>

#include <cmath>

namespace ClockMath {

namespace {
constexpr double kPi = 3.14159265358979323846;
double rad(double deg) { return deg * kPi / 180.0; }
} // namespace

Geometry geometry(float wi, float hi)
{
    Geometry g;
    g.cx = Common::ClampInt32(wi / 2.0f);
    g.cy = Common::ClampInt32(hi / 2.0f);
    // The shorter half-side decides, and the radius is 72% of it, so the face fits a box of either
    // shape.
    const int b = (hi / 2.0f > static_cast<float>(g.cx)) ? g.cx : g.cy;
    g.r = Common::ClampInt32(b - 0.28 * b);
    return g;
}

int pointerAngle(const Geometry &g, float x, float y)
{
    const int dx = Common::ClampInt32(x - g.cx);
    const int dy = Common::ClampInt32(y - g.cy);
    // Handled first because dy / dx below would divide by zero; the centre itself counts as angle
    // 0.
    if (dx == 0)
        return dy > 0 ? 270 : (dy < 0 ? 90 : 0);
    if (dy == 0 && dx > 0)
        return 0;
    const double a = std::atan(std::fabs(static_cast<double>(dy) / dx)) * 180.0 / kPi;
    double theta;
    if (dx > 0 && dy < 0)
        theta = a;
    else if (dx < 0 && dy <= 0)
        theta = 180 - a;
    else if (dx < 0 && dy > 0)
        theta = 180 + a;
    else
        theta = 360 - a; // dx > 0, dy > 0
    return Common::ClampInt32(theta);
}

QTime dragMinute(const QTime &shown, int theta)
{
    // Minutes run clockwise from the top: theta 0 gives 90 / 6 = 15, theta 180 gives 270 / 6 = 45.
    const int u = (theta >= 0 && theta <= 90) ? 90 - theta : 450 - theta;
    int minute = Common::ClampInt32(u / 6.0);
    if (minute == 60)
        minute = 0;
    return QTime(shown.hour(), minute, 0);
}

QTime dragHour(const QTime &shown, int theta)
{
    // The 15 degree shift centres each hour's sector on its mark: theta 90 gives 15 / 30 = 0.5, so
    // hour 0, and theta 0 gives 15.5, so 15 and then 3.
    const int s = theta - 15;
    const double v = (s >= 0 && s <= 90) ? (105 - theta) / 30.0 : (450 - s) / 30.0;
    int h = static_cast<int>(std::floor(v));
    if (h > 12)
        h -= 12;
    if (shown.hour() > 11)
        h += 12;
    return QTime(h, shown.minute(), 0);
}

QPoint handEnd(const Geometry &g, double angleDeg, double length)
{
    return QPoint(Common::ClampInt32(g.cx + length * std::cos(rad(angleDeg))),
                  Common::ClampInt32(g.cy - length * std::sin(rad(angleDeg))));
}

double secondAngle(const QTime &t) { return 90.0 - 6.0 * t.second(); }
double minuteAngle(const QTime &t) { return 90.0 - 6.0 * t.minute(); }
double hourAngle(const QTime &t)
{
    int h = t.hour();
    if (h > 12)
        h -= 12;
    // The hand creeps with the minutes: 15:30 gives 90 - 30 * 3.5 = -15, and a negative angle
    // suits handEnd.
    return 90.0 - 30.0 * (h + t.minute() / 60.0);
}

} // namespace ClockMath
