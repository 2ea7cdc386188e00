#pragma once
// Window regions with the classic region calls' conventions: rectangles and ellipses are given
// by left, top, right and bottom, the right and bottom edges lying outside; rounded rectangles
// take the corner ellipse's width and height; polygons fill by the alternate (odd-even) rule.
#include <QPoint>
#include <QRegion>
#include <QVector>

namespace Platform::Regions {

QRegion rect(int l, int t, int r, int b);
QRegion ellipse(int l, int t, int r, int b);
QRegion roundRect(int l, int t, int r, int b, int cw, int ch);
QRegion polygon(const QVector<QPoint> &points);

} // namespace Platform::Regions
