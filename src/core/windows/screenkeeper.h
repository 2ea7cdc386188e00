#pragma once
// Where the program's windows open: wholly inside the usable part of the screen (the screen less
// the desktop's panels and trays), and, opened again, where the user last had them.
//
// The window manager places a window it is given no place for, and centres a child window on the
// window that owns it: near the bottom of the screen that runs it below the panel. Shown again
// after a hide (a language switch hides and shows every window), a window without a place of its
// own is placed anew. The keeper watches every top-level window of the program: before the window
// is mapped it gives it its last place (the same window, or the window of the same name opened
// before) unless the program has placed it meanwhile, and it moves it inside the usable area;
// once the window manager has framed it, it checks again with the real frame.
#include <QMargins>
#include <QRect>

class QWidget;

namespace Common {

// Installs the keeper on the application (once; later calls do nothing).
void InstallScreenKeeper();

// The usable area of the screen the window is on (of the primary screen before it has one).
QRect UsableArea(const QWidget *w);

// The frame rectangle `frame` moved (not resized) to lie inside `area` as far as it can: a frame
// larger than the area keeps its top-left corner inside it.
QRect KeptInside(const QRect &frame, const QRect &area);

// Moves the top-level window inside its usable area, frame included; true when it moved.
bool KeepOnScreen(QWidget *w);

} // namespace Common
