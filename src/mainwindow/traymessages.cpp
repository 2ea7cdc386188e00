/*
 * Maps tray mouse messages to actions through a stateless switch; unlisted numbers do nothing.
 */
#include "mainwindow/traymessages.h"

namespace MainWindow {

TrayAction ForTrayMessage(int message)
{
    switch (message) {
    case 512:
        return TrayAction::RefreshTip;
    case 513:
    case 514:
    case 516:
    case 517:
        return TrayAction::PopupMenu;
    case 515:
        return TrayAction::Show;
    case 518:
        return TrayAction::CheckHijri;
    default:
        return TrayAction::None;
    }
}

// At exactly 5000 ms the text still counts as fresh.
bool TipIsStale(qint64 msSinceLastTip) { return msSinceLastTip > 5000; }

} // namespace MainWindow
