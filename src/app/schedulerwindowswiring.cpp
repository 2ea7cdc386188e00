#include "app/schedulerwindowswiring.h"

#include "mainwindow/frmmain.h"
#include "mainwindow/mainrules.h"
#include "scheduler/windows/frmruruz.h"
#include "settings/services.h"

#include <QLabel>

namespace App {

void WireSchedulerWindows()
{
    const auto openGuide = [] {
        try {
            frmRuruz::Open();
        } catch (...) {
            // a guide that cannot open leaves the caller as it was
        }
    };
    Settings::services().showRuruz = openGuide;
    MainWindow::openers().set(QStringLiteral("frmRuruz"), openGuide);
    frmRuruz::hooks().shownTime = [](int index) {
        const frmMain *f = MainWindow::mainForm();
        if (!f || index < 0 || index > 5 || !f->lT[index])
            return QString();
        return f->lT[index]->text();
    };
}

} // namespace App
