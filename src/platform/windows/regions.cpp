/*
 * Builds each region from its edges or points alone and keeps no state between calls. Edges may
 * come in either order, and an area without width or height gives an empty region.
 */
#include "platform/windows/regions.h"

#include <QPolygon>

#include <algorithm>

namespace Platform::Regions {

QRegion rect(int l, int t, int r, int b)
{
    if (r < l)
        std::swap(l, r);
    if (b < t)
        std::swap(t, b);
    if (r == l || b == t)
        return QRegion();
    return QRegion(l, t, r - l, b - t);
}

QRegion ellipse(int l, int t, int r, int b)
{
    if (r < l)
        std::swap(l, r);
    if (b < t)
        std::swap(t, b);
    if (r == l || b == t)
        return QRegion();
    return QRegion(QRect(l, t, r - l, b - t), QRegion::Ellipse);
}

// The union of an upright bar, a lying bar and four corner ellipses. For 0, 0, 100, 60 with a 20
// by 10 corner, the bars are x 10..90 over the full height and y 5..55 over the full width.
QRegion roundRect(int l, int t, int r, int b, int cw, int ch)
{
    if (r < l)
        std::swap(l, r);
    if (b < t)
        std::swap(t, b);
    const int w = r - l, h = b - t;
    if (w == 0 || h == 0)
        return QRegion();
    cw = std::clamp(cw, 0, w);
    ch = std::clamp(ch, 0, h);
    // Half of a corner under 2 pixels is 0, so the plain rectangle is already the answer.
    if (cw < 2 || ch < 2)
        return rect(l, t, r, b);
    QRegion out = rect(l + cw / 2, t, r - cw / 2, b);
    out += rect(l, t + ch / 2, r, b - ch / 2);
    out += QRegion(QRect(l, t, cw, ch), QRegion::Ellipse);
    out += QRegion(QRect(r - cw, t, cw, ch), QRegion::Ellipse);
    out += QRegion(QRect(l, b - ch, cw, ch), QRegion::Ellipse);
    out += QRegion(QRect(r - cw, b - ch, cw, ch), QRegion::Ellipse);
    return out;
}

QRegion polygon(const QVector<QPoint> &points)
{
    if (points.size() < 3)
        return QRegion();
    return QRegion(QPolygon(points), Qt::OddEvenFill);
}

} // namespace Platform::Regions
