#include "app/schedulerwindowswiring.h"

#include "mainwindow/mainrules.h"
#include "mainwindow/windows/frmmain.h"
#include "scheduler/windows/frmruruz.h"

#include <QLabel>

namespace App {

void OpenGuide()
{
    try {
        frmRuruz::Open();
    } catch (...) {
        // a guide that cannot open leaves the caller as it was
    }
}

void WireSchedulerWindows()
{
    MainWindow::openers().set(QStringLiteral("frmRuruz"), [] { OpenGuide(); });
}

} // namespace App
