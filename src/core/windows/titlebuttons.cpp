/*
 * Draws the title bar pictures in memory and turns left-button events on their labels into clicks.
 * It keeps no state between press and release: the caller's TitleButtons holds both the labels and
 * the images swapped on them.
 */
#include "core/windows/titlebuttons.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace Common {

QImage TitleButtonImage(bool close, bool pressed, const TitleButtonColors &colors)
{
    QImage img(18, 18, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xE8, 0xE8, 0xE8), 1));
    p.setBrush(pressed ? colors.pressed : (close ? colors.close : colors.minimise));
    // The half-pixel inset puts the one-pixel outline on whole pixels: from 0.5 to 17.5 it covers
    // 0 to 18, uncut.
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

namespace Common {

bool TitleButtonEvent(const TitleButtons &b, QObject *o, QEvent *e, const std::function<void()> &onClose,
                      const std::function<void()> &onMinimise)
{
    // A label that was never set is null, so without the first test a null o would match it.
    if (!o || (o != b.close && o != b.minimise))
        return false;
    if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonRelease)
        return false;
    auto *me = static_cast<QMouseEvent *>(e);
    if (me->button() != Qt::LeftButton)
        return false;
    const bool close = o == b.close;
    auto *label = static_cast<QLabel *>(o);
    if (e->type() == QEvent::MouseButtonPress) {
        label->setPixmap(QPixmap::fromImage(close ? b.closeDown : b.minimiseDown));
        return true;
    }
    label->setPixmap(QPixmap::fromImage(close ? b.closeUp : b.minimiseUp));
    // Qt sends the release to the label that took the press even after the pointer has left it;
    // letting go outside therefore cancels the click.
    if (label->rect().contains(me->position().toPoint())) {
        const auto &click = close ? onClose : onMinimise;
        if (click)
            click();
    }
    return true;
}

} // namespace Common
