#pragma once
// The look the calendar's skinned windows share: a pale body under a blue title bar, framed in
// gold, and the blue title pictures.
#include "core/windows/titlebuttons.h"

#include <QPainter>
#include <QWidget>

namespace CalendarSkin {

inline const Common::TitleButtonColors TitleColors{QColor(0xB0, 0x2A, 0x2A), QColor(0x2A, 0x5A, 0x9A),
                                                   QColor(0x10, 0x2A, 0x55)};
inline constexpr int TitleBarHeight = 26;

inline void paint(QWidget *w)
{
    QPainter p(w);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient body(0, 0, 0, w->height());
    body.setColorAt(0, QColor(0xE4, 0xEE, 0xF8));
    body.setColorAt(1, QColor(0xF7, 0xF1, 0xDD));
    p.fillRect(w->rect(), body);
    QLinearGradient bar(0, 0, 0, TitleBarHeight);
    bar.setColorAt(0, QColor(0x1F, 0x4E, 0x79));
    bar.setColorAt(1, QColor(0x12, 0x33, 0x55));
    p.fillRect(QRect(0, 0, w->width(), TitleBarHeight), bar);
    p.setPen(QPen(QColor(0xB5, 0x9B, 0x4C), 2));
    p.drawRoundedRect(QRectF(w->rect()).adjusted(1, 1, -1, -1), 6, 6);
}

} // namespace CalendarSkin
