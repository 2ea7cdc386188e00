#include "app/schedulerwindowswiring.h"

#include "mainwindow/openers.h"
#include "mainwindow/windows/frmmain.h"
#include "scheduler/windows/frmruruz.h"

#include <QLabel>

namespace App {

void OpenGuide(const Common::ProgramState &state)
{
    try {
        frmRuruz::Open(state);
    } catch (...) {
        // a guide that cannot open leaves the caller as it was
    }
}

void WireSchedulerWindows(const Common::ProgramState &state, MainWindow::Openers &openers)
{
    openers.set(QStringLiteral("frmRuruz"), [&state] { OpenGuide(state); });
}

} // namespace App
