#pragma once
// The program as main() wires it, started in the current program folder ($ROVUZU_HOME), with
// boxes answered at once and recorded, virtual time and sounds that only count.
#include "app/automationwiring.h"
#include "app/programhosts.h"
#include "app/programwiring.h"
#include "app/schedulerwiring.h"
#include "core/database/database.h"
#include "core/msgbox.h"
#include "mainwindow/windows/frmmain.h"
#include "mainwindow/mainload.h"
#include "mainwindow/openers.h"
#include "platform/system/clock.h"
#include "platform/system/timerhub.h"
#include "platform/windows/systray.h"
#include "scheduler/mci.h"
#include "scheduler/mcivirtual.h"
#include "scheduler/player.h"
#include "settings/setupmodel.h"

#include <QDateTime>

#include <memory>

struct StartedProgram {
    // Loads the whole program; false when its start-up did not finish. Every box is answered
    // with boxAnswer.
    bool start(int boxAnswer = 1)
    {
        msgBoxes.setHandler([boxAnswer](const QString &, int, const QString &) { return boxAnswer; });
        Platform::TimerHub::instance().useVirtualTime(&clock);
        automation = std::make_unique<App::AutomationWiring>(program);
        scheduler = std::make_unique<App::SchedulerWiring>(player, databases, settings);
        scheduler->player().Sound.setBackend(
            std::make_unique<Mci::VirtualSoundBackend>([](const QString &) { return qint64(2000); }));
        form = App::WireProgram(load, {}, nullptr, *automation, *scheduler, databases, tray, hosts, timeService);
        return load.run();
    }
    Platform::VirtualClock clock{QDateTime(QDate(2024, 6, 3), QTime(9, 0))};
    // the boxes' owner, as main() makes it: made first, so that it outlives the program
    Common::MsgBoxes msgBoxes;
    Common::ProgramState program;
    Common::PlayerState player;
    // the tray icon's state, as main() owns it
    mSystray::Tray tray{Platform::TimerHub::instance()};
    // the program's open databases; made before, and ended after, the wiring that reads them
    DataBase::Databases databases;
    // the live settings, as main() owns them: they outlive the wiring and its windows
    Settings::SetupModel settings{Settings::SetupModel::Role::Live};
    // the main window's openers, as main() owns them
    MainWindow::Openers openers;
    std::unique_ptr<App::AutomationWiring> automation;
    std::unique_ptr<App::SchedulerWiring> scheduler;
    // what the wiring installs, as main() owns it: ended before the scheduler and the databases
    App::ProgramHosts hosts{settings, openers};
    MainLoad::Sequence load{program};
    frmMain *form = nullptr;
    // a stand-in for the system's time service, set before start(); it must outlive this
    Online::TimeService *timeService = nullptr;
};
