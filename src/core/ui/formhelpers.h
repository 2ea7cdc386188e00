#pragma once
// How every window appears and disappears, and the nested busy pointer.
#include <QString>

class QWidget;

namespace Platform {
class HubTimer;
}

namespace Common {

// Nothing while Closing; otherwise normal state, shown modeless with the focus, and mirrored
// when the window's language tag is "Arabic". Errors of a step never stop the next one.
void ShowForm(QWidget *w);
void ShowFormPlain(QWidget *w);
void HideForm(QWidget *w);
// Restarts the main window's hide timer, once the program is ready.
void RestartHideTimer();
void setHideTimer(Platform::HubTimer *timer);

// The application-wide pointer by code: 0 default, 11 hourglass, 13 arrow with hourglass.
int MousePointer();
void SetMousePointer(int code);

inline int HourglassTop = 0;
void PushHourglass();
void PopHourglass();

// The language a window is in ("Arabic" or "English"), kept in its "Tag" property.
QString FormTag(const QWidget *w);

} // namespace Common
