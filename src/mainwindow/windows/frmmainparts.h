#pragma once
// What the main window's source files share: pixels from twips, and the window or command that each
// button and menu item opens or runs.
#include "platform/windows/twips.h"

#include <QRect>
#include <QString>

namespace MainWindowParts {

inline int px(int twips) { return Platform::twipsToPixels(twips); }

inline QRect twipsRect(int left, int top, int width, int height) { return {px(left), px(top), px(width), px(height)}; }

// The target each button and menu item opens or runs; "" for the window's own commands.
QString targetOf(const QString &name);

} // namespace MainWindowParts
