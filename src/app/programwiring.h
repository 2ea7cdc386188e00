#pragma once
// Every subsystem's work put into the main window's load, in the program's order: the live
// settings, the current city, the main window, the scheduler with its player, and the
// automation. main() runs it; the wiring tests run the same.
#include <QStringList>

#include <csignal>

class frmMain;
namespace MainLoad {
class Sequence;
}
namespace DataBase {
class Databases;
}
namespace mSystray {
class Tray;
}
namespace Online {
class TimeService;
}

namespace App {

class AutomationWiring;
class ProgramHosts;
class SchedulerWiring;

// stopFlag: set by the terminate signals; databases: the open databases, opened by the load's
// step and lent to every subsystem that reads them; tray: the program's tray icon, lent to the
// main window and every notice; hosts: keeps what the wiring installs, and must outlive every
// window that may call it (it ends before the scheduler and the databases it was lent);
// timeService: a stand-in for the system's time service, which must outlive hosts (nullptr: the
// system's own). Returns the main window (not yet loaded).
frmMain *WireProgram(MainLoad::Sequence &mainLoad, const QStringList &args, volatile std::sig_atomic_t *stopFlag,
                     AutomationWiring &automation, SchedulerWiring &scheduler, DataBase::Databases &databases,
                     mSystray::Tray &tray, ProgramHosts &hosts, Online::TimeService *timeService = nullptr);

} // namespace App
