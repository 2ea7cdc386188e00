#pragma once
// The main window's reader of the request slot "QorviDozade": the starter program writes
// SlotPrefix + a command ("Translate:", "PopUp:", "isRun:", "LocalTimes:"); one tick of the
// 750 ms reader reads and serves every waiting message in arrival order and answers into the
// starter's slot "QorviStarter" on this machine. Messages with another prefix are dropped unseen.
// The reader is held while the slot is empty: the socket wakes it when a message arrives, and its
// tick follows 750 ms later, so an idle program is never woken to find nothing.
#include "mainwindow/automation.h"
#include "platform/system/timerhub.h"

#include <QString>

#include <memory>

class QSocketNotifier;

class SlotListener {
public:
    // state: the program's state, whose SlotPrefix the messages carry; it outlives the listener.
    SlotListener(Automation::ProgramLink &program, Common::ProgramState &state);
    ~SlotListener();

    Platform::HubTimer mSlotTimer;

    // "$" + the full host name + "$".
    static QString MakeSlotPrefix();
    // The slot opens when the setting allows it (on unless switched off).
    static bool SlotWanted();

    // Start-up's step: opens the slot and starts the reader; false leaves both off.
    bool Open();
    // The main window's unload.
    void Close();
    void mSlotTimer_Timer();

private:
    void serve(const QString &command);
    void watch(bool on);
    std::unique_ptr<QSocketNotifier> arrival_;
    Automation::ProgramLink &program_;
    Common::ProgramState &state_;
};
