#pragma once
// The calendar's windows in the running program: the monthly timetable opened from the main
// window, reading the live settings as the automation's hidden timetable does, with its export
// and printing; and the fixed prayer-times editor behind the main window's Data command.
#include "calendar/timetable.h"
#include "core/programstate.h"

namespace DataBase {
class Databases;
}

namespace App {

// The live settings as a timetable reads them.
TimetableSettings LiveTimetableSettings();

// databases: the open databases, whose main connection holds the fixed-times table; state: the
// program's state, which the windows' openers obey.
void WireCalendarWindows(DataBase::Databases &databases, const Common::ProgramState &state);

} // namespace App
