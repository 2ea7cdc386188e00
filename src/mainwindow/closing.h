#pragma once
// How the main window answers a close request.
#include <QtGlobal>

namespace MainWindow {

// How an unload was asked for.
enum UnloadMode {
    ControlMenu = 0,   // the window's control menu or Alt+F4 (the window manager's close)
    FromCode = 1,      // the program's own Unload
    SessionEnding = 2, // the desktop session logs off or shuts down
    TaskManager = 3,   // another program ends this one (a terminate signal)
    OwnerClosing = 5
};
struct UnloadDecision {
    bool cancel = false;  // the unload stops here
    bool putAway = false; // ... and the window goes to the tray
};
UnloadDecision QueryUnload(int mode, bool closing);

} // namespace MainWindow
