#pragma once
// How every window appears and disappears, and the busy pointer drawn on the screen.
#include "core/busy.h"
#include "core/uistate.h"
#include "core/windows/language.h"

#include <QString>

class QWidget;

namespace Common {

struct ProgramState;

// The program's state whose Closing ShowForm obeys (not owned; installed with the window kit).
// Without one every window shows.
void setShowState(const ProgramState *state);

// Nothing while Closing; otherwise normal state, shown modeless with the focus, and mirrored
// when the window's language tag is "Arabic". Errors of a step never stop the next one.
void ShowForm(QWidget *w);
void ShowFormPlain(QWidget *w);
void HideForm(QWidget *w);
// The pointer on the screen: the application's override cursor (installed by the window kit).
PointerDisplay &widgetPointerDisplay();

} // namespace Common
