#pragma once
// Shaping a borderless window from its own controls: lines become thin strips, shape controls
// their outline (filled, or a one-pixel ring when transparent), every other control its
// rectangle; the pieces are combined by exclusive or, so overlaps cut holes. Coordinates are
// pixels, each rounded half to even on its own. Controls inside containers are placed at their
// position in the window.
#include <QRegion>
#include <QVector>

#include <functional>

class QWidget;

namespace Transparent {

struct Piece {
    enum Form { Rect, Ellipse, RoundRect } form = Rect;
    int l = 0, t = 0, r = 0, b = 0, corner = 0;
    bool operator==(const Piece &) const = default;
};

QVector<QPoint> LineStrip(double x1, double y1, double x2, double y2);
Piece ShapeOuter(int kind, double L, double T, double W, double H);
Piece ShapeInner(int kind, double L, double T, double W, double H);
QRegion ToRegion(const Piece &p);

// The outline of the window's controls.
QRegion BuildRegion(QWidget *window);
// Applies the outline; a window with a border is left unshaped, told to log (the Qt message log
// without one), and false returned.
bool ShapeWindow(QWidget *window, const std::function<void(const QString &)> &log);

} // namespace Transparent
