#pragma once
// Dragging the borderless windows by their body, and the keep-on-screen rule that every such
// window applies when the mouse moves over it.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>

class QWidget;

namespace MoveForm {

// The rule on twips: a window almost wholly above or left of the screen (its bottom or right
// edge at 100 twips or less), or wholly below or right of it, goes back to 0 on that axis.
QPoint KeepOnScreen(const QRect &windowTwips, const QSize &screenTwips);

// Moves the window with the mouse until the button is released (the window system's own move
// where it offers one), once the pointer has moved by the drag distance with the button held;
// a click without a move moves nothing.
void DragForm(QWidget *w);
bool Dragging();

// A skinned window's mouse-move handler: the rule, then a drag when exactly the left button
// is held.
void FormMouseMove(QWidget *w, Qt::MouseButtons buttons);

} // namespace MoveForm
