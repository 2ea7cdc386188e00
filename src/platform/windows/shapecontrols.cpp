/*
 * Paints a line or a shape as a transparent-backed child widget from its public fields. setLine
 * repaints by itself; code that assigns the fields directly has to call update() for the change to
 * show.
 */
#include "platform/windows/shapecontrols.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Platform {

LineControl::LineControl(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Covering the whole parent makes the widget's coordinates the parent's, so the end points
    // need no conversion. setLine repeats this in case the parent has changed size.
    if (parent)
        setGeometry(parent->rect());
}

void LineControl::setLine(double x1, double y1, double x2, double y2)
{
    X1 = x1;
    Y1 = y1;
    X2 = x2;
    Y2 = y2;
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    update();
}

void LineControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(BorderColor);
    p.drawLine(QPointF(X1, Y1), QPointF(X2, Y2));
}

ShapeControl::ShapeControl(QWidget *parent) : QWidget(parent) {}

void ShapeControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(BorderColor);
    p.setBrush(BackStyle ? QBrush(BackColor) : Qt::NoBrush);
    // Half a pixel in on each side, so that the one-pixel border lies on pixel centres and is not
    // clipped.
    QRectF r(0.5, 0.5, width() - 1.0, height() - 1.0);
    if (Shape == Square || Shape == Circle || Shape == RoundedSquare) {
        // The largest centred square: a 40 by 20 widget gives a side of 19, from x 10.5 to 29.5.
        const double s = std::min(r.width(), r.height());
        r = QRectF(r.center().x() - s / 2, r.center().y() - s / 2, s, s);
    }
    switch (Shape) {
    case Oval:
    case Circle:
        p.drawEllipse(r);
        break;
    case RoundedRectangle:
    case RoundedSquare: {
        const double c = std::min(r.width(), r.height()) / 8;
        p.drawRoundedRect(r, c, c);
        break;
    }
    // Rectangle and Square, and any number outside Kind.
    default:
        p.drawRect(r);
    }
}

} // namespace Platform
