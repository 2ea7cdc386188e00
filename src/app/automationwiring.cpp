#include "app/automationwiring.h"

#include "app/calendarwiring.h"

#include "calendar/citytimetable.h"
#include "calendar/timetable.h"
#include "core/common.h"
#include "core/database/lookup.h"
#include "mainwindow/mainload.h"
#include "mainwindow/windows/frmmain.h"
#include "settings/setupmodel.h"

#include <QDBusConnection>

namespace App {

AutomationWiring::AutomationWiring() : times_(hooks), service_(times_), slot_(hooks)
{
    service_.registerObject(QDBusConnection::sessionBus());
    // started by the bus for a client's call: as a client that created the object at start
    if (qEnvironmentVariableIsSet("DBUS_STARTER_BUS_TYPE"))
        Times::Class_Initialize();
    hooks.frmList = [this]() -> TimetableList * {
        if (!frmList_) {
            data_ = std::make_unique<CityTimetableData>();
            frmList_ = std::make_unique<TimetableList>(*data_, [] { return LiveTimetableSettings(); });
            frmList_->Form_Load();
        }
        return frmList_.get();
    };
}

AutomationWiring::~AutomationWiring() = default;

void AutomationWiring::wire(MainLoad::Sequence &mainLoad)
{
    // the machine name step of the main window stays; the slot prefix carries the full host name
    mainLoad.appendAction(MainLoad::StepId::MachineName, [] {
        Common::SlotPrefix = SlotListener::MakeSlotPrefix();
        return true;
    });
    hooks.OpenApp = [] {
        if (frmMain *f = MainWindow::mainForm())
            f->OpenApp();
    };
    hooks.LookupWord = [](const QString &word) { DataBase::LookupWord(word); };
    mainLoad.setAction(MainLoad::StepId::Mailslot, [this] { slot_.Open(); return true; });
    mainLoad.setAction(MainLoad::StepId::PopUpRequest, [this] { times_.ServePopUpRequest(); return true; });
    mainLoad.setAction(MainLoad::StepId::WordRequest, [this] { times_.ServeWordRequest(); return true; });
}

} // namespace App
