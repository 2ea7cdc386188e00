#pragma once
// The main window at start-up: made before its load, given what the settings lend it, and its
// steps put into the load. Ends the program through its one-second tick.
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

namespace App {
class ProgramHosts;
class SchedulerWiring;
// stopFlag: set by the terminate signals; the window's tick then unloads it.
// databases: the program's open databases (the picture show reads the main one); tray: the
// program's tray icon, which outlives the window; scheduler: its timers stop with the program's
// end, and the repeating wake-up call is its as much as the window's; hosts: the live settings.
frmMain *WireMainWindow(MainLoad::Sequence &mainLoad, const QStringList &args, volatile std::sig_atomic_t *stopFlag,
                        DataBase::Databases &databases, mSystray::Tray &tray, SchedulerWiring &scheduler,
                        ProgramHosts &hosts);
} // namespace App
