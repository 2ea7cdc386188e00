/*
 * Paints an 18 by 18 title-bar button on a transparent ground and returns it as an image.
 */
#include "core/ui/titlebuttons.h"

#include <QPainter>

namespace Common {

QImage TitleButtonImage(bool close, bool pressed, const TitleButtonColors &colors)
{
    QImage img(18, 18, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xE8, 0xE8, 0xE8), 1));
    // Pressed wins over the button's kind, so both kinds share one pressed colour.
    p.setBrush(pressed ? colors.pressed : (close ? colors.close : colors.minimise));
    // The half-pixel inset centres the 1-pixel outline on the outermost pixels.
    p.drawRoundedRect(QRectF(0.5, 0.5, 17, 17), 4, 4);
    p.setPen(QPen(Qt::white, 2));
    const int d = pressed ? 1 : 0;
    if (close) {
        p.drawLine(5 + d, 5 + d, 12 + d, 12 + d);
        p.drawLine(12 + d, 5 + d, 5 + d, 12 + d);
    } else {
        p.drawLine(5 + d, 12 + d, 12 + d, 12 + d);
    }
    return img;
}

} // namespace Common
