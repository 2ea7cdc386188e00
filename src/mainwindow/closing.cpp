#include "mainwindow/closing.h"

namespace MainWindow {

UnloadDecision QueryUnload(int mode, bool closing)
{
    switch (mode) {
    case ControlMenu:
        return {true, true};
    case FromCode:
        if (closing)
            return {};
        return {true, true};
    default:
        return {}; // the session, another program or the owner ends the window
    }
}

} // namespace MainWindow
