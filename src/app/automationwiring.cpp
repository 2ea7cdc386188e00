#include "app/automationwiring.h"

#include "app/calendarwiring.h"

#include "calendar/citytimetable.h"
#include "calendar/timetable.h"
#include "core/programstate.h"
#include "core/database/lookup.h"
#include "core/seam.h"
#include "mainwindow/mainload.h"
#include "mainwindow/windows/frmmain.h"
#include "scheduler/mainscheduler.h"
#include "settings/setupmodel.h"

#include <QDBusConnection>

namespace App {

// The hidden timetable that answers getTimes for any city, the scheduler's shown times, the main
// window and the dictionary's look-up.
class AutomationWiring::Program final : public Automation::ProgramLink {
public:
    MainScheduler *scheduler = nullptr;
    const Settings::SetupModel *settings = nullptr; // the live settings, given by the wiring
    std::function<void(const QString &)> translate; // the library's "Translate:" request
    DataBase::Lookups lookups;

    TimetableList *frmList() override
    {
        if (!frmList_) {
            data_ = std::make_unique<CityTimetableData>();
            const Settings::SetupModel &live = Common::RequiredSeam(settings, "Automation", "live settings", "wired");
            frmList_ = std::make_unique<TimetableList>(*data_, [&live] { return LiveTimetableSettings(live); });
            frmList_->Form_Load();
        }
        return frmList_.get();
    }
    std::array<QString, 6> lT() override
    {
        MainScheduler &s = shownTimes();
        std::array<QString, 6> captions;
        for (int i = 0; i < 6; ++i)
            captions[i] = s.lT[i].Caption;
        return captions;
    }
    QString QiblaD() override { return shownTimes().QiblaD; }
    void OpenApp() override
    {
        if (frmMain *f = MainWindow::mainForm())
            f->OpenApp();
    }
    void LookupWord(const QString &word) override { lookups.LookupWord(word); }
    void DictionarySearch(const QString &text) override
    {
        if (translate)
            translate(text);
    }

private:
    // the labels are read only once the program is ready, long after the wiring
    MainScheduler &shownTimes() { return Common::RequiredSeam(scheduler, "Automation", "scheduler", "wired"); }

    std::unique_ptr<CityTimetableData> data_;
    std::unique_ptr<TimetableList> frmList_;
};

AutomationWiring::AutomationWiring(Common::ProgramState &state)
    : state_(state),
      program_(std::make_unique<Program>()),
      times_(*program_, state),
      service_(times_),
      slot_(*program_, state)
{
    service_.registerObject(QDBusConnection::sessionBus());
    // started by the bus for a client's call: as a client that created the object at start
    if (qEnvironmentVariableIsSet("DBUS_STARTER_BUS_TYPE"))
        times_.Class_Initialize();
}

Automation::ProgramLink &AutomationWiring::program() { return *program_; }

DataBase::Lookups &AutomationWiring::lookups() { return program_->lookups; }

AutomationWiring::~AutomationWiring() = default;

void AutomationWiring::wire(MainLoad::Sequence &mainLoad, MainScheduler &scheduler,
                            std::function<void(const QString &)> translate, const Settings::SetupModel &settings)
{
    program_->scheduler = &scheduler;
    program_->settings = &settings;
    program_->translate = std::move(translate);
    // the machine name step of the main window stays; the slot prefix carries the full host name
    mainLoad.appendAction(MainLoad::StepId::MachineName, [this] {
        state_.SlotPrefix = SlotListener::MakeSlotPrefix();
        return true;
    });
    mainLoad.setAction(MainLoad::StepId::Mailslot, [this] {
        slot_.Open();
        return true;
    });
    mainLoad.setAction(MainLoad::StepId::PopUpRequest, [this] {
        times_.ServePopUpRequest();
        return true;
    });
    mainLoad.setAction(MainLoad::StepId::WordRequest, [this] {
        times_.ServeWordRequest();
        return true;
    });
}

} // namespace App
