#pragma once
// The calendar's windows in the running program: the monthly timetable opened from the main
// window, reading the live settings as the automation's hidden timetable does.
#include "calendar/timetable.h"

namespace App {

// The live settings as a timetable reads them.
TimetableSettings LiveTimetableSettings();

void WireCalendarWindows();

} // namespace App
