#include "app/mainwiring.h"

#include "core/common.h"
#include "core/log.h"
#include "core/ui/formhelpers.h"
#include "core/ui/uistate.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainload.h"
#include "mainwindow/mainrules.h"
#include "mainwindow/mainstartup.h"
#include "engine/citysetup/controls.h"
#include "platform/system/paths.h"
#include "platform/system/profilefile.h"
#include "settings/frmsetup.h"
#include "settings/services.h"
#include "settings/setupmodel.h"

#include <QAction>
#include <QSlider>
#include <QSqlDatabase>

namespace App {

frmMain *WireMainWindow(MainLoad::Sequence &mainLoad, const QStringList &args, volatile std::sig_atomic_t *stopFlag)
{
    auto *f = new frmMain;
    frmMain::Services &s = f->services;
    // a terminate signal is an exit path like the others: it sets Closing, so that every wait
    // (a sound playing, a start-up step) ends at once, and the tick then unloads the window
    s.stopRequested = [stopFlag] {
        const bool stop = stopFlag && *stopFlag != 0;
        if (stop)
            Common::Closing = true;
        return stop;
    };
    s.mirrorSite = [] { return Settings::live().MirrorSite(); };
    s.setLanguageOption = [](bool arabic) {
        if (arabic)
            Settings::live().OpArabic.setValue(true);
        else
            Settings::live().OpEnglish.setValue(true);
    };
    s.closeDatabases = [] {
        for (const QString &name : QSqlDatabase::connectionNames())
            QSqlDatabase::database(name, false).close();
    };
    s.stopPlayer = [] { Settings::player().stopPlayer(); };
    s.readDatabase = [] { Settings::mainDisplay().readDatabase(); };

    // the settings window, loaded hidden by the start-up
    MainWindow::openers().set(QStringLiteral("frmSetup"), [] {
        if (frmSetup::instance())
            Common::ShowForm(frmSetup::instance());
    });
    // continuous random Quran: the settings box's own click does the rest
    MainWindow::openers().set(QStringLiteral("ReadQuranRandom"), [] {
        Settings::live().chkReadQuran.setValue(Common::ReadQuranRandom ? 0 : 1);
    });
    // azkar reminders on and off: only the live setting changes
    MainWindow::openers().set(QStringLiteral("Azkar"), [f] {
        QAction *a = f->menu.value(QStringLiteral("mAzkar"));
        if (a->isChecked()) {
            Settings::live().txtAzkar.setText(QStringLiteral("0"));
            a->setChecked(false);
        } else {
            Settings::live().txtAzkar.setText(QString::number(f->AzkarMinutes));
            a->setChecked(true);
        }
    });

    MainWindow::PutWindowSteps(mainLoad, *f, args);
    // the slideshow's seconds on their slider, as Rovuzu.ini gives them
    mainLoad.setAction(MainLoad::StepId::ReadIni, [f] {
        const QString text = Platform::ProfileFile(Platform::Paths::inProgram(QStringLiteral("Rovuzu.ini")))
                                 .read(QStringLiteral("Setup"), QStringLiteral("Show Interval"), QStringLiteral("5"))
                                 .trimmed();
        // a value outside the slider's range takes its nearest end
        f->Slider1->setValue(static_cast<int>(CitySetup::RoundHalfEven(CitySetup::Val(text))));
        return true;
    });
    mainLoad.setAction(MainLoad::StepId::Azkar, [f] {
        bool ok = false;
        const int minutes = Settings::live().txtAzkar.Text().trimmed().toInt(&ok);
        QAction *a = f->menu.value(QStringLiteral("mAzkar"));
        if (ok && minutes != 0) {
            f->AzkarMinutes = minutes;
            a->setChecked(true);
        } else {
            f->AzkarMinutes = 1;
            a->setChecked(false);
        }
        return true;
    });
    // the opening sound, unless an automation client started the program
    mainLoad.setAction(MainLoad::StepId::Bismillah, [f] {
        if (Common::StartedByCOM)
            return true; // a client's start stays silent
        Common::ShowStatus(QStringLiteral("Bismillah"));
        if (Settings::live().chkBasmala.Value() == 1 && f->services.play)
            f->services.play(Platform::Paths::inProgram(QStringLiteral("a.mp3")), MainWindow::BismillahStart(),
                             QString(), -1);
        return true;
    });
    return f;
}

} // namespace App
