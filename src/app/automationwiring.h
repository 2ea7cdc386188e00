#pragma once
// The automation at start-up: the Times service on the session bus (registered before the
// single-instance check, so that a client that started the program is served as soon as the
// name is ours), the request slot, and the hidden timetable that answers getTimes for any city.
// The program's side of the automation (ProgramLink) reads the scheduler's shown times and
// shows the main window.
#include "mainwindow/automation.h"
#include "mainwindow/slotlistener.h"
#include "mainwindow/timesservice.h"

#include <functional>
#include <memory>

class MainScheduler;
namespace Settings {
class SetupModel;
}

namespace DataBase {
class Lookups;
}

namespace MainLoad {
class Sequence;
}

namespace App {

class AutomationWiring {
public:
    // state: the program's state, whose readiness the answers follow and which keeps the slot
    // prefix and the requests made while the program started; it outlives the wiring.
    explicit AutomationWiring(Common::ProgramState &state);
    ~AutomationWiring();
    static QString BusName() { return TimesService::ServiceName; }
    // The slot prefix, the slot, and the requests kept while the program started; the shown
    // times are the scheduler's, and a "Translate:" request goes to translate; the hidden
    // timetable reads the live settings (which outlive the wiring).
    void wire(MainLoad::Sequence &mainLoad, MainScheduler &scheduler, std::function<void(const QString &)> translate,
              const Settings::SetupModel &settings);

    // The program as the automation reaches it.
    Automation::ProgramLink &program();
    // The automation's word look-ups, which wait for the dictionary window the library gives them.
    DataBase::Lookups &lookups();

private:
    class Program;
    Common::ProgramState &state_;
    std::unique_ptr<Program> program_;
    Times times_;
    TimesService service_;
    SlotListener slot_;
};

} // namespace App
