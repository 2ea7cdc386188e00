#pragma once
// What the media windows share: the program's skinned tool window, and two kinds of rows that
// keep their order when the language switch mirrors the window.
#include "core/windows/skinnedwindow.h"

#include <QWidget>

namespace Media {

// A player's own picture and controls: it moves with the language switch as one control, and
// what it holds keeps its order and reading direction in either language.
class PlayerStrip : public QWidget {
    Q_OBJECT
public:
    explicit PlayerStrip(QWidget *parent = nullptr) : QWidget(parent) { setAttribute(Qt::WA_StyledBackground); }
};

// A row of controls that keeps its order in either language (the miracle pages' arrows).
class FixedRow : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

using SkinnedWindow = Common::SkinnedWindow;

} // namespace Media
