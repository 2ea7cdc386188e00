#pragma once
// The automation at start-up: the Times service on the session bus (registered before the
// single-instance check, so that a client that started the program is served as soon as the
// name is ours), the request slot, and the hidden timetable that answers getTimes for any city.
// The main window fills in the hooks that show windows and read its labels.
#include "mainwindow/automation.h"
#include "mainwindow/slotlistener.h"
#include "mainwindow/timesservice.h"

#include <memory>

class CityTimetableData;
class TimetableList;

namespace MainLoad {
class Sequence;
}

namespace App {

class AutomationWiring {
public:
    AutomationWiring();
    ~AutomationWiring();
    static QString BusName() { return TimesService::ServiceName; }
    // The slot prefix, the slot, and the requests kept while the program started.
    void wire(MainLoad::Sequence &mainLoad);

    AutomationHooks hooks;

private:
    Times times_;
    TimesService service_;
    SlotListener slot_;
    std::unique_ptr<CityTimetableData> data_;
    std::unique_ptr<TimetableList> frmList_;
};

} // namespace App
