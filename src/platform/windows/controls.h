#pragma once
// The controls of a window for the window services: its child widgets and the children of its
// plain containers (frames, picture boxes), without the inner parts of composite widgets.
#include <QList>

class QWidget;

namespace Platform {
QList<QWidget *> WindowControls(QWidget *window);
} // namespace Platform
