#include "app/schedulerwindowswiring.h"
#include "app/schedulerwiring.h"

#include "mainwindow/openers.h"
#include "mainwindow/windows/frmmain.h"
#include "scheduler/windows/frmruruz.h"

#include <QLabel>

namespace App {

void OpenGuide(const Common::ProgramState &state, frmRuruz::Link *link)
{
    try {
        frmRuruz::Open(state, link);
    } catch (...) {
        // a guide that cannot open leaves the caller as it was
    }
}

void WireSchedulerWindows(const Common::ProgramState &state, SchedulerWiring &scheduler, MainWindow::Openers &openers)
{
    openers.set(QStringLiteral("frmRuruz"), [&state, &scheduler] { OpenGuide(state, scheduler.guideLink()); });
}

} // namespace App
