/*
 * Turns the places and sizes of a window's controls into one QRegion and sets it as the window's
 * mask. ShapeWindow checks the window and calls BuildRegion, which walks the controls and folds
 * each one's region into a running result. Lines go through LineStrip to a polygon; shape controls
 * go through ShapeOuter, and ShapeInner too when transparent, and ToRegion makes a region of the
 * resulting Piece. Sizes stay double until a Piece is filled in, so an edge is summed first and
 * rounded once.
 */
#include "platform/windows/transparent.h"

#include "platform/numbers/numbers.h"
#include "platform/windows/controls.h"
#include "platform/windows/regions.h"
#include "platform/windows/shapecontrols.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace Transparent {

namespace {

// Left, top and side length, kept unrounded because callers add the side to the origin before they
// round.
struct SquareBox {
    double x0, y0, s;
};
// The largest square that fits the box, centred along the longer side: a box 10 wide and 30 high
// at 0,0 gives x 0, y (30 - 10) / 2 = 10 and side 10.
SquareBox square(double L, double T, double W, double H)
{
    if (W < H)
        return {L, T + (H - W) / 2, W};
    return {L + (W - H) / 2, T, H};
}
} // namespace

// The corners run round the strip in order, as the polygon needs; swapping two would make its
// sides cross. A line from 0,0 to 10,5 has slope 0.5 and gives (0,-1), (10,4), (10,6), (0,1).
QVector<QPoint> LineStrip(double x1, double y1, double x2, double y2)
{
    // Equal x values are tested first, since the slope would divide by zero. A slope of exactly 1
    // counts as flat and is widened up and down.
    const bool steep = x1 == x2 || std::abs((y1 - y2) / (x1 - x2)) > 1;
    if (steep)
        return {QPoint(Common::ClampInt32(x1 - 1), Common::ClampInt32(y1)),
                QPoint(Common::ClampInt32(x2 - 1), Common::ClampInt32(y2)),
                QPoint(Common::ClampInt32(x2 + 1), Common::ClampInt32(y2)),
                QPoint(Common::ClampInt32(x1 + 1), Common::ClampInt32(y1))};
    return {QPoint(Common::ClampInt32(x1), Common::ClampInt32(y1 - 1)),
            QPoint(Common::ClampInt32(x2), Common::ClampInt32(y2 - 1)),
            QPoint(Common::ClampInt32(x2), Common::ClampInt32(y2 + 1)),
            QPoint(Common::ClampInt32(x1), Common::ClampInt32(y1 + 1))};
}

// kind picks the form: 1 square, 2 ellipse, 3 circle, 4 rounded rectangle, 5 rounded square, any
// other value the plain rectangle. Kinds 1, 3 and 5 use the centred square q instead of the full
// box.
Piece ShapeOuter(int kind, double L, double T, double W, double H)
{
    const SquareBox q = square(L, T, W, H);
    switch (kind) {
    case 1:
        return {Piece::Rect,
                Common::ClampInt32(q.x0),
                Common::ClampInt32(q.y0),
                Common::ClampInt32(q.x0 + q.s),
                Common::ClampInt32(q.y0 + q.s),
                0};
    // The added half meets rounding to even: a right edge of 20 becomes 20.5 and stays 20, while
    // 21 becomes 21.5 and ends at 22.
    case 2:
        return {Piece::Ellipse,
                Common::ClampInt32(L),
                Common::ClampInt32(T),
                Common::ClampInt32(L + W + 0.5),
                Common::ClampInt32(T + H + 0.5),
                0};
    case 3:
        return {Piece::Ellipse,
                Common::ClampInt32(q.x0),
                Common::ClampInt32(q.y0),
                Common::ClampInt32(q.x0 + q.s + 0.5),
                Common::ClampInt32(q.y0 + q.s + 0.5),
                0};
    // The corner is a quarter of the shorter side: 40 by 20 gives 5.
    case 4:
        return {Piece::RoundRect,
                Common::ClampInt32(L),
                Common::ClampInt32(T),
                Common::ClampInt32(L + W + 1),
                Common::ClampInt32(T + H + 1),
                Common::ClampInt32(W > H ? H / 4 : W / 4)};
    case 5:
        return {Piece::RoundRect,
                Common::ClampInt32(q.x0),
                Common::ClampInt32(q.y0),
                Common::ClampInt32(q.x0 + q.s + 1),
                Common::ClampInt32(q.y0 + q.s + 1),
                Common::ClampInt32(q.s / 4)};
    default:
        return {Piece::Rect,
                Common::ClampInt32(L),
                Common::ClampInt32(T),
                Common::ClampInt32(L + W),
                Common::ClampInt32(T + H),
                0};
    }
}

// Each kind must keep the form it has in ShapeOuter, because BuildRegion combines the two and the
// difference is the visible ring. A plain rectangle with edges 0 and 10 has inner edges 1 and 9.
Piece ShapeInner(int kind, double L, double T, double W, double H)
{
    const SquareBox q = square(L, T, W, H);
    switch (kind) {
    case 1:
        return {Piece::Rect,
                Common::ClampInt32(q.x0 + 1),
                Common::ClampInt32(q.y0 + 1),
                Common::ClampInt32(q.x0 + q.s - 1),
                Common::ClampInt32(q.y0 + q.s - 1),
                0};
    case 2:
        return {Piece::Ellipse,
                Common::ClampInt32(L + 1),
                Common::ClampInt32(T + 1),
                Common::ClampInt32(L + W - 0.5),
                Common::ClampInt32(T + H - 0.5),
                0};
    case 3:
        return {Piece::Ellipse,
                Common::ClampInt32(q.x0 + 1),
                Common::ClampInt32(q.y0 + 1),
                Common::ClampInt32(q.x0 + q.s - 0.5),
                Common::ClampInt32(q.y0 + q.s - 0.5),
                0};
    // Right and bottom are one less than the L + W + 1 and T + H + 1 of ShapeOuter; the corner is
    // the same in both.
    case 4:
        return {Piece::RoundRect,          Common::ClampInt32(L + 1), Common::ClampInt32(T + 1),
                Common::ClampInt32(L + W), Common::ClampInt32(T + H), Common::ClampInt32(W > H ? H / 4 : W / 4)};
    case 5:
        return {Piece::RoundRect,
                Common::ClampInt32(q.x0 + 1),
                Common::ClampInt32(q.y0 + 1),
                Common::ClampInt32(q.x0 + q.s),
                Common::ClampInt32(q.y0 + q.s),
                Common::ClampInt32(q.s / 4)};
    default:
        return {Piece::Rect,
                Common::ClampInt32(L + 1),
                Common::ClampInt32(T + 1),
                Common::ClampInt32(L + W - 1),
                Common::ClampInt32(T + H - 1),
                0};
    }
}

QRegion ToRegion(const Piece &p)
{
    switch (p.form) {
    case Piece::Ellipse:
        return Platform::Regions::ellipse(p.l, p.t, p.r, p.b);
    case Piece::RoundRect:
        return Platform::Regions::roundRect(p.l, p.t, p.r, p.b, p.corner, p.corner);
    default:
        return Platform::Regions::rect(p.l, p.t, p.r, p.b);
    }
}

// Exclusive or gives the same result in any order, so the order in which the controls are listed
// does not matter. A null window gives an empty region.
QRegion BuildRegion(QWidget *window)
{
    QRegion r;
    if (!window)
        return r;
    for (QWidget *c : Platform::WindowControls(window)) {
        // A control's position is relative to its parent, so one inside a container needs the
        // container's offset in the window; a direct child needs none.
        const QPoint off = c->parentWidget() == window ? QPoint() : c->parentWidget()->mapTo(window, QPoint());
        if (auto *line = qobject_cast<Platform::LineControl *>(c)) {
            const QPoint lo = c->parentWidget() == window ? QPoint() : off;
            // The line's end points are taken as positions in its parent, so only the parent's
            // offset is added, not the control's own x and y.
            QVector<QPoint> strip = LineStrip(line->X1, line->Y1, line->X2, line->Y2);
            for (QPoint &p : strip)
                p += lo;
            r = r.xored(Platform::Regions::polygon(strip));
            continue;
        }
        const double L = c->x() + off.x(), T = c->y() + off.y(), W = c->width(), H = c->height();
        QRegion piece;
        if (auto *shape = qobject_cast<Platform::ShapeControl *>(c)) {
            const QRegion outer = ToRegion(ShapeOuter(shape->Shape, L, T, W, H));
            // A transparent shape enters twice: its outline here, its inside as the piece below.
            // The second exclusive or takes the inside out again and leaves the ring.
            if (shape->BackStyle == 0) {
                r = r.xored(outer);
                piece = ToRegion(ShapeInner(shape->Shape, L, T, W, H));
            } else {
                piece = outer;
            }
        } else {
            piece = Platform::Regions::rect(int(L), int(T), int(L + W), int(T + H));
        }
        if (W != 0)
            r = r.xored(piece);
    }
    return r;
}

// False means that no mask was set; a null window is refused without a log line.
bool ShapeWindow(QWidget *window, const std::function<void(const QString &)> &log)
{
    if (!window)
        return false;
    if (!(window->windowFlags() & Qt::FramelessWindowHint)) {
        // the window keeps its rectangle; the program goes on
        const QString line =
            QStringLiteral("Change the borderstyle to 0! (%1 left unshaped)").arg(window->objectName());
        if (log)
            log(line);
        else
            qInfo("%s", qPrintable(line));
        return false;
    }
    const QRegion r = BuildRegion(window);
    // The property keeps the computed region, even an empty one, while the mask below may get a
    // substitute.
    window->setProperty("WindowRegion", QVariant::fromValue(r));
    // an empty mask would mean "no mask": a region off the window shows nothing instead
    window->setMask(r.isEmpty() ? QRegion(-2, -2, 1, 1) : r);
    return true;
}

} // namespace Transparent
