#pragma once
// The scheduler's windows reached from the rest of the program: the prayer-period guide from the
// main window's opener table and the settings window's iqama button, reading the main window's
// shown times.
#include "scheduler/windows/frmruruz.h"

namespace Common {
struct ProgramState;
}

namespace App {
class SchedulerWiring;
// state: the program's state, which no guide opens once it is closing; scheduler: what lends
// the guide its link.
void WireSchedulerWindows(const Common::ProgramState &state, SchedulerWiring &scheduler);
// Opens the prayer-period guide; a guide that cannot open leaves the caller as it was.
void OpenGuide(const Common::ProgramState &state, frmRuruz::Link *link);
}
