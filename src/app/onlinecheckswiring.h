#pragma once
// The online checks in the running program: the clock check behind the main window's Adjust
// Time and the calendar's Adj Time, the version check behind Upgrade and Show OTM, the schedule
// of both on the main window's timers, and the evaluation window.
#include "mainwindow/mainload.h"

class frmMain;

namespace Online {
class OnlineHost;
class TimeService;
} // namespace Online

namespace App {

class ProgramHosts;

// online: the settings' proxy and language (from WireOnline); timeService: the time service the
// clock check asks to move the clock, nullptr for the system's own (systemd-timedated).
void WireOnlineChecks(MainLoad::Sequence &mainLoad, frmMain *mainForm, Online::OnlineHost &online, ProgramHosts &hosts,
                      Online::TimeService *timeService);

} // namespace App
