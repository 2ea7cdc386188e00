#pragma once
// The close and minimise pictures of the skinned windows' title bars: drawn at run time as a
// rounded button with a cross or a bar, shifted one pixel while pressed, and their mouse rules.
#include <QColor>
#include <QImage>

#include <functional>

class QEvent;
class QLabel;
class QObject;

namespace Common {

struct TitleButtonColors {
    QColor close{0xB0, 0x2A, 0x2A};
    QColor minimise{0x2F, 0x6F, 0x4F};
    QColor pressed{0x7A, 0x10, 0x10};
};

QImage TitleButtonImage(bool close, bool pressed, const TitleButtonColors &colors = {});

// A window's close and minimise labels with their pressed and released pictures.
struct TitleButtons {
    QLabel *close = nullptr;
    QLabel *minimise = nullptr;
    QImage closeDown, closeUp, minimiseDown, minimiseUp;
};

// The mouse on one of the two labels: a left press shows its pressed picture, the release its
// released one and, when still over the label, runs its click. True when the event was theirs.
bool TitleButtonEvent(const TitleButtons &b, QObject *o, QEvent *e, const std::function<void()> &onClose,
                      const std::function<void()> &onMinimise);

} // namespace Common
