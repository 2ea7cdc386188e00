#pragma once
// Geometry and hand arithmetic of the analogue clock, apart from any drawing.
#include <QTime>

namespace ClockMath {

struct Geometry {
    int cx = 0;
    int cy = 0;
    int r = 0;
};

// Centre and radius for a picture box of wi x hi pixels (single precision as the box reports).
Geometry geometry(float wi, float hi);

// Angle of the pointer at (x, y) in whole degrees, anticlockwise from 3 o'clock (0..359).
int pointerAngle(const Geometry &g, float x, float y);

// The time after dragging the minute hand (left button) or the hour hand (right button) to the
// pointer angle theta. The minute hand never changes the hour; the hour hand keeps the half
// of the day. Seconds become 0.
QTime dragMinute(const QTime &shown, int theta);
QTime dragHour(const QTime &shown, int theta);

// Hand end point for an angle in degrees (anticlockwise from 3 o'clock) and a length.
QPoint handEnd(const Geometry &g, double angleDeg, double length);

// Hand angles of a time.
double secondAngle(const QTime &t);
double minuteAngle(const QTime &t);
double hourAngle(const QTime &t);

} // namespace ClockMath
