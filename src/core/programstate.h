#pragma once
// The program's own state for one run: whether it is ready or ending, its log and trace
// switches, and what automation clients asked for before it was ready. Made once by the
// program, reset by the start-up, and lent to the start-up, the main window's load, the log,
// the automation and the scheduler, each of which says by name when it was not given one.
// A test makes its own.
#include <QString>

namespace Common {

struct ProgramState {
    bool ProgramReady = false;      // start-up finished; automation answers placeholders before
    bool Closing = false;           // the program is ending: no new windows, timers do nothing
    bool TraceMode = false;         // the start-up window shows every step
    bool LoggingOn = false;         // Debug.txt existed when the run began
    bool NoCityPrompts = false;     // city checks stay silent while the store windows load
    bool Upgrading = false;         // an update is being installed: nothing starts to play
    bool UpdatesWindowOpen = false; // the updates window is open: nothing starts to play
    bool QuranNeedsFix = false;     // the stored Quran text is of the unrevised edition
    // the online services
    bool DownloadCancelled = false; // Abort or Cancel: every running download wait ends
    bool RequiredMissing = false;   // the component wizard closed with a required row not installed
    bool UpdatesChecked = false;    // the missing-component check has queued its rows

    // the automation's clients
    bool StartedByCOM = false;   // an automation client called during this run
    bool PopUpRequested = false; // the main window was asked for before the program was ready
    QString WordToTranslate;     // the last word asked for before the program was ready
    QString SlotPrefix;          // "$" + machine name + "$" before every request-slot message
};

} // namespace Common
