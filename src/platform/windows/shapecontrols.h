#pragma once
// The two drawing controls of the skinned windows: a line (two end points, no position of its
// own) and a shape (rectangle, square, oval, circle, rounded rectangle, rounded square), opaque
// or transparent. Coordinates are pixels of the parent.
#include <QColor>
#include <QWidget>

namespace Platform {

class LineControl : public QWidget {
    Q_OBJECT
public:
    explicit LineControl(QWidget *parent = nullptr);
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    QColor BorderColor = Qt::black;
    void setLine(double x1, double y1, double x2, double y2);

protected:
    void paintEvent(QPaintEvent *) override;
};

class ShapeControl : public QWidget {
    Q_OBJECT
public:
    enum Kind { Rectangle = 0, Square = 1, Oval = 2, Circle = 3, RoundedRectangle = 4, RoundedSquare = 5 };
    explicit ShapeControl(QWidget *parent = nullptr);
    int Shape = Rectangle;
    int BackStyle = 0; // 0 transparent, 1 opaque
    QColor BackColor = Qt::white;
    QColor BorderColor = Qt::black;

protected:
    void paintEvent(QPaintEvent *) override;
};

} // namespace Platform
