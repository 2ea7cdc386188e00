#include "platform/windows/modal.h"
#include "platform/windows/shapecontrols.h"
#include "platform/windows/transparent.h"

#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

using Transparent::Piece;

TEST(Shapes, LineStrips)
{
    using P = QPoint;
    EXPECT_EQ(Transparent::LineStrip(10, 20, 50, 20), (QVector<P>{P(10, 19), P(50, 19), P(50, 21), P(10, 21)}));
    EXPECT_EQ(Transparent::LineStrip(30, 5, 30, 40), (QVector<P>{P(29, 5), P(29, 40), P(31, 40), P(31, 5)}));
    // slope exactly 1 is widened up and down
    EXPECT_EQ(Transparent::LineStrip(0, 0, 10, 10), (QVector<P>{P(0, -1), P(10, 9), P(10, 11), P(0, 1)}));
    // steeper than 45 degrees: widened sideways; halves to even
    EXPECT_EQ(Transparent::LineStrip(10.5, 0, 12, 20), (QVector<P>{P(10, 0), P(11, 20), P(13, 20), P(12, 0)}));
}

TEST(Shapes, OutlinesByKind)
{
    // opaque oval 21 x 10 at (0, 0): ellipse (0, 0, 22, 10) (21.5 -> 22, 10.5 -> 10)
    EXPECT_EQ(Transparent::ShapeOuter(2, 0, 0, 21, 10), (Piece{Piece::Ellipse, 0, 0, 22, 10, 0}));
    // transparent rectangle 20 x 10 at (10, 10): the ring between these two
    EXPECT_EQ(Transparent::ShapeOuter(0, 10, 10, 20, 10), (Piece{Piece::Rect, 10, 10, 30, 20, 0}));
    EXPECT_EQ(Transparent::ShapeInner(0, 10, 10, 20, 10), (Piece{Piece::Rect, 11, 11, 29, 19, 0}));
    // square in a 40 x 20 box
    EXPECT_EQ(Transparent::ShapeOuter(1, 0, 0, 40, 20), (Piece{Piece::Rect, 10, 0, 30, 20, 0}));
    // circle in a 20 x 40 box: square below the top
    EXPECT_EQ(Transparent::ShapeOuter(3, 0, 0, 20, 40), (Piece{Piece::Ellipse, 0, 10, 20, 30, 0}));
    // rounded rectangle: corner a quarter of the smaller side
    EXPECT_EQ(Transparent::ShapeOuter(4, 0, 0, 40, 20), (Piece{Piece::RoundRect, 0, 0, 41, 21, 5}));
    EXPECT_EQ(Transparent::ShapeInner(5, 0, 0, 40, 20), (Piece{Piece::RoundRect, 11, 1, 30, 20, 5}));
}

TEST(Shapes, WindowOutlineByExclusiveOr)
{
    QWidget empty(nullptr, Qt::FramelessWindowHint);
    empty.resize(100, 100);
    EXPECT_TRUE(Transparent::BuildRegion(&empty).isEmpty());
    EXPECT_TRUE(Transparent::ShapeWindow(&empty, {})); // shows nothing at all
    EXPECT_FALSE(empty.mask().intersects(empty.rect()));

    QWidget w(nullptr, Qt::FramelessWindowHint);
    w.resize(200, 200);
    auto *a = new QLabel(&w);
    a->setGeometry(0, 0, 50, 50);
    auto *b = new QLabel(&w);
    b->setGeometry(25, 25, 50, 50);
    auto *zero = new QLabel(&w);
    zero->setGeometry(150, 150, 0, 20);
    auto *ring = new Platform::ShapeControl(&w);
    ring->Shape = 0;
    ring->BackStyle = 0;
    ring->setGeometry(100, 10, 20, 10);
    auto *oval = new Platform::ShapeControl(&w);
    oval->Shape = 2;
    oval->BackStyle = 1;
    oval->setGeometry(100, 100, 60, 40);
    auto *hole = new QLabel(&w);
    hole->setGeometry(120, 110, 10, 10);
    auto *line = new Platform::LineControl(&w);
    line->setLine(0, 190, 100, 190);

    const QRegion r = Transparent::BuildRegion(&w);
    EXPECT_TRUE(r.contains(QPoint(10, 10)));
    EXPECT_FALSE(r.contains(QPoint(30, 30))); // the overlap is cut out
    EXPECT_TRUE(r.contains(QPoint(60, 60)));
    EXPECT_TRUE(r.contains(QPoint(100, 15)));  // the ring
    EXPECT_FALSE(r.contains(QPoint(110, 15))); // inside the transparent rectangle
    EXPECT_TRUE(r.contains(QPoint(110, 120)));
    EXPECT_FALSE(r.contains(QPoint(125, 115))); // a label inside an opaque shape is a hole
    EXPECT_FALSE(r.contains(QPoint(101, 101))); // oval corner
    EXPECT_TRUE(r.contains(QPoint(50, 190)));   // line strip
    EXPECT_FALSE(r.contains(QPoint(50, 193)));
    EXPECT_FALSE(r.contains(QPoint(150, 155))); // zero width adds nothing
    EXPECT_TRUE(Transparent::ShapeWindow(&w, {}));
    EXPECT_EQ(w.mask(), r);
}

TEST(Shapes, BorderedWindowIsLoggedAndLeftAlone)
{
    QStringList lines;
    QWidget bordered;
    auto *l = new QLabel(&bordered);
    l->setGeometry(0, 0, 10, 10);
    EXPECT_FALSE(Transparent::ShapeWindow(&bordered, [&](const QString &t) { lines << t; }));
    EXPECT_TRUE(bordered.mask().isEmpty());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Change the borderstyle to 0!")));
}
