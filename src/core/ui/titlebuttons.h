#pragma once
// The close and minimise pictures of the skinned windows' title bars, drawn at run time: a
// rounded button with a cross or a bar, shifted one pixel while pressed.
#include <QColor>
#include <QImage>

namespace Common {

struct TitleButtonColors {
    QColor close{0xB0, 0x2A, 0x2A};
    QColor minimise{0x2F, 0x6F, 0x4F};
    QColor pressed{0x7A, 0x10, 0x10};
};

QImage TitleButtonImage(bool close, bool pressed, const TitleButtonColors &colors = {});

} // namespace Common
