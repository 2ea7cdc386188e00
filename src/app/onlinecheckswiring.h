#pragma once
// The online checks in the running program: the clock check behind the main window's Adjust
// Time and the calendar's Adj Time, the version check behind Upgrade and Show OTM, the schedule
// of both on the main window's timers, and the evaluation window.
#include "mainwindow/mainload.h"

class frmMain;

namespace App {

class ProgramHosts;

void WireOnlineChecks(MainLoad::Sequence &mainLoad, frmMain *mainForm, ProgramHosts &hosts);

} // namespace App
