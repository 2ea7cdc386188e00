// The ten pictures of the message box, drawn once at 32 x 32.
#include "core/windows/mbox.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace MBoxMod {

namespace {

// Both shapes overlap, as the body ends at y 23 and the tail's upper corners lie at y 21 and 22;
// simplified() merges them before the outline is drawn. The glyph is centred on the body alone, so
// the tail does not pull it down. The painter's pen, brush and font stay changed afterwards.
void bubble(QPainter &p, const QColor &mark, const QString &glyph)
{
    p.setPen(QPen(QColor(90, 90, 90), 1.2));
    p.setBrush(QColor(215, 215, 215));
    QPainterPath path;
    path.addRoundedRect(QRectF(2, 2, 28, 21), 7, 7);
    QPolygonF tail;
    tail << QPointF(9, 21) << QPointF(7, 30) << QPointF(16, 22);
    path.addPolygon(tail);
    p.drawPath(path.simplified());
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(17);
    p.setFont(f);
    p.setPen(mark);
    p.drawText(QRectF(2, 1, 28, 22), Qt::AlignCenter, glyph);
}

QImage draw(int n)
{
    // A new QImage holds undefined pixels, so the transparent fill must come before the first
    // stroke.
    QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QFont bold(QStringLiteral("DejaVu Sans"));
    bold.setBold(true);
    switch (n) {
    case 1:
        bubble(p, QColor(128, 0, 160), QStringLiteral("?"));
        break;
    case 2:
        bubble(p, QColor(0, 60, 200), QStringLiteral("i"));
        break;
    case 3: // no entry
        p.setPen(QPen(QColor(120, 0, 0), 1));
        p.setBrush(QColor(210, 20, 20));
        p.drawEllipse(QRectF(2, 2, 28, 28));
        // Without this the bar would take the dark red outline of the disc.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 13, 18, 6));
        break;
    case 4: { // starburst with exclamation mark
        QPolygonF star;
        // Corners stand 15 degrees apart and alternate between two radii, which gives 12 spikes.
        // For i = 0 the tip is at (31.5, 16); for i = 1 the notch is at about (26.1, 18.7). The
        // outer radius of 15.5 keeps the tips within the 32-pixel canvas.
        for (int i = 0; i < 24; ++i) {
            const double a = i * M_PI / 12;
            const double r = (i % 2) ? 10.5 : 15.5;
            star << QPointF(16 + r * std::cos(a), 16 + r * std::sin(a));
        }
        p.setPen(QPen(QColor(140, 0, 0), 1));
        p.setBrush(QColor(220, 30, 30));
        p.drawPolygon(star);
        bold.setPixelSize(18);
        p.setFont(bold);
        p.setPen(QColor(255, 230, 0));
        p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("!"));
        break;
    }
    case 5: // computer with a disk drive
        p.setPen(QColor(60, 60, 60));
        p.setBrush(QColor(200, 200, 190));
        p.drawRect(QRectF(5, 2, 22, 16));
        p.setBrush(QColor(30, 80, 150));
        p.drawRect(QRectF(8, 5, 16, 10));
        p.setBrush(QColor(200, 200, 190));
        p.drawRect(QRectF(2, 21, 28, 8));
        p.setBrush(QColor(40, 40, 40));
        p.drawRect(QRectF(16, 24, 10, 2));
        break;
    case 6: // folder with an arrow and people
        p.setPen(QColor(140, 100, 0));
        p.setBrush(QColor(240, 200, 80));
        p.drawRect(QRectF(2, 8, 28, 20));
        p.drawRect(QRectF(2, 5, 11, 4));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 90, 170));
        p.drawEllipse(QRectF(8, 13, 5, 5));
        p.drawEllipse(QRectF(17, 13, 5, 5));
        p.drawRect(QRectF(7, 19, 7, 6));
        p.drawRect(QRectF(16, 19, 7, 6));
        // The figures were filled without a pen, so the arrow needs one again. Its shaft and both
        // barbs meet at (29, 4).
        p.setPen(QPen(QColor(0, 140, 0), 2));
        p.drawLine(QPointF(22, 4), QPointF(29, 4));
        p.drawLine(QPointF(26, 1), QPointF(29, 4));
        p.drawLine(QPointF(26, 7), QPointF(29, 4));
        break;
    case 7: // printer
        p.setPen(QColor(60, 60, 60));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 2, 14, 10));
        p.setBrush(QColor(170, 170, 170));
        p.drawRect(QRectF(2, 12, 28, 12));
        // This sheet must follow the body: it starts at y 20, above the body's lower edge at y 24,
        // and so covers part of it.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8, 20, 16, 10));
        break;
    case 8: // skull
        p.setPen(QColor(0, 30, 110));
        p.setBrush(QColor(70, 110, 220));
        p.drawEllipse(QRectF(5, 2, 22, 21));
        p.drawRect(QRectF(10, 20, 12, 8));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(9, 9, 6, 6));
        p.drawEllipse(QRectF(17, 9, 6, 6));
        p.drawLine(QPointF(13, 24), QPointF(13, 28));
        p.drawLine(QPointF(16, 24), QPointF(16, 28));
        p.drawLine(QPointF(19, 24), QPointF(19, 28));
        break;
    case 9: // document with a pen and a blue seal
        p.setPen(QColor(80, 80, 80));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 1, 20, 28));
        // Gives lines at y 6, 10, 14 and 18, the last just above the seal, which starts at y 19.
        for (int y = 6; y < 20; y += 4)
            p.drawLine(QPointF(8, y), QPointF(20, y));
        p.setBrush(QColor(30, 70, 200));
        p.drawEllipse(QRectF(14, 19, 11, 11));
        p.setPen(QPen(QColor(110, 60, 20), 2.5));
        p.drawLine(QPointF(29, 3), QPointF(20, 17));
        break;
    case 10: // waste bin with flowers
        p.setPen(QColor(60, 60, 60));
        p.setBrush(QColor(150, 160, 170));
        p.drawRect(QRectF(8, 14, 16, 16));
        // Stems come before the blossoms, which then cover the stem ends: the first stem stops at
        // (10, 7), inside the circle centred on (10, 6).
        p.setPen(QPen(QColor(0, 130, 0), 1.5));
        p.drawLine(QPointF(12, 14), QPointF(10, 7));
        p.drawLine(QPointF(16, 14), QPointF(16, 5));
        p.drawLine(QPointF(20, 14), QPointF(23, 8));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 60, 140));
        p.drawEllipse(QRectF(7, 3, 6, 6));
        p.setBrush(QColor(250, 210, 0));
        p.drawEllipse(QRectF(13, 1, 6, 6));
        p.setBrush(QColor(200, 80, 230));
        p.drawEllipse(QRectF(20, 4, 6, 6));
        break;
    default:
        return QImage();
    }
    return img;
}

} // namespace

// Returns a null image outside 1-10, and the same test keeps the cache index in range. The array
// has 11 slots so that the number is the index; slot 0 stays unused.
QImage IconImage(int number)
{
    if (number < 1 || number > 10)
        return QImage();
    // drawn once per process: the pictures never change
    static QImage cache[11];
    // A null slot means "not drawn yet", which works because draw() gives a real image for each
    // number that passes the test above.
    if (cache[number].isNull())
        cache[number] = draw(number);
    // The copy shares its pixels with the cache until someone writes to it, so a caller that
    // paints on its copy leaves the cached picture unchanged.
    return cache[number];
}

} // namespace MBoxMod
