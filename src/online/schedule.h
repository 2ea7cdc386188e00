#pragma once
// The main window's two online timers: Timer5 decides once a minute whether the clock check or
// the version check is due; Timer4 runs the version check the user asked for from the menu at
// its next 1.5-second tick (the menu only sets the request, so the check runs after the menu has
// closed). Timer4 is held while no request waits: the menu's request lets it go.
//
// A check that finds no reply writes no date, so while the program is offline or the server is
// silent the due check comes again at the next minute.
#include "online/servertime.h"
#include "online/versioncheck.h"
#include "platform/system/timerhub.h"

#include <functional>

namespace Online {

// Days between checks as the live setting gives them: 0 switches the check off; any other value
// below the floor (negative ones too) is raised to it.
int DueDays(const QString &text, int floor);

class Schedule {
public:
    // requested: frmMain.UpgradeRequested, which the menu command sets.
    // host, version and clock must outlive the schedule.
    Schedule(ChecksHost &host, VersionCheck &version, ClockCheck &clock, std::function<bool &()> requested);

    Platform::HubTimer Timer5{QStringLiteral("frmMain.Timer5")}; // the schedule, every minute
    Platform::HubTimer Timer4{QStringLiteral("frmMain.Timer4")}; // a requested version check
    // Switched on near the end of the main window's load and off at its unload.
    void Start();
    void Stop();

    void Timer5_Timer();
    void Timer4_Timer();
    // The menu has set the request: Timer4 takes it at its next tick.
    void Requested();
    // frmMain.UpgradeClick: the version check asked for by the user, and the offer when newer.
    void UpgradeClick();

private:
    ChecksHost &host_;
    VersionCheck &version_;
    ClockCheck &clock_;
    std::function<bool &()> requested_;
};

} // namespace Online
