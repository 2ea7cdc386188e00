// The program's hosts: what a wiring installs into the libraries lives in the owner that main
// made for it, goes when that owner goes, and never takes a later wiring's seams with it.
#include "mainwindow/openers.h"
#include "settings/setupmodel.h"
#include "app/automationwiring.h"
#include "app/programhosts.h"
#include "app/programwiring.h"
#include "app/schedulerwiring.h"
#include "calendar/fixedtimes.h"
#include "core/database/database.h"
#include "core/database/lookup.h"
#include "core/helpers/mirrors.h"
#include "core/msgbox.h"
#include "engine/astronomy/calcerror.h"
#include "engine/citysetup/cityhost.h"
#include "library/libraryhost.h"
#include "mainwindow/mainload.h"
#include "mainwindow/windows/frmmain.h"
#include "media/mediahost.h"
#include "online/checkshost.h"
#include "online/download.h"
#include "online/onlinehost.h"
#include "online/servertime.h"
#include "platform/system/clock.h"
#include "platform/system/timerhub.h"
#include "platform/windows/systray.h"
#include "scheduler/mci.h"
#include "scheduler/mcivirtual.h"
#include "scheduler/player.h"
#include "settings/services.h"
#include "support/programfolder.h"
#include "support/testmain.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Part final : App::Wired {
    Part(std::vector<int> &ended, int number) : ended_(ended), number_(number) {}
    ~Part() override { ended_.push_back(number_); }
    std::vector<int> &ended_;
    int number_;
};

TEST(ProgramHosts, PartsEndLastMadeFirst)
{
    // Declared outside the block because the parts write to it through a reference while the owner
    // is being destroyed.
    std::vector<int> ended;
    {
        Settings::SetupModel settings;
        MainWindow::Openers openers;
        App::ProgramHosts hosts(settings, openers);
        for (int i = 1; i <= 3; ++i)
            hosts.make<Part>(ended, i);
        // Still empty here, so make() keeps its parts alive until the owner itself goes.
        EXPECT_TRUE(ended.empty());
    }
    EXPECT_EQ(ended, (std::vector<int>{3, 2, 1}));
}

// A library's seam with a getter that throws while none is installed, as the libraries' do.
struct Seam {
    virtual ~Seam() = default;
};
// Shared by the getter and the setter below; null means that no seam is installed.
Seam *g_installed = nullptr;
Seam &installed()
{
    if (!g_installed)
        throw std::logic_error("no seam installed");
    return *g_installed;
}
void install(Seam *seam) { g_installed = seam; }

TEST(ProgramHosts, ASeamIsTakenBackOnlyWhileItIsStillTheOwners)
{
    Seam mine, later;
    // With &mine as the owner's object, a seam holding &mine becomes null, one holding &later is
    // left alone, and an empty one stays empty.
    const struct {
        const char *what;
        Seam *before;
        Seam *after;
    } cases[] = {
        {"its own: taken back", &mine, nullptr},
        {"a later wiring's: stays", &later, &later},
        {"none: stays none", nullptr, nullptr},
    };
    for (const auto &c : cases) {
        g_installed = c.before;
        // In the last case installed() throws, so TakeBack has to cope with the getter's exception
        // for the loop to finish.
        App::TakeBack<Seam>(&mine, installed, install);
        EXPECT_EQ(g_installed, c.after) << c.what;
    }
    // mine and later are locals, and the global must not keep an address past their end.
    g_installed = nullptr;
}

// The program as main() wires it, with its hosts in an owner that the test ends when it likes.
struct WiredProgram {
    WiredProgram()
    {
        hosts = std::make_unique<App::ProgramHosts>(settings, openers);
        // Done before WireProgram, so the wiring meets a player that already has the virtual
        // backend.
        scheduler.player().Sound.setBackend(
            std::make_unique<Mci::VirtualSoundBackend>([](const QString &) { return qint64(2000); }));
        App::WireProgram(load, {}, nullptr, automation, scheduler, databases, tray, *hosts);
    }
    // Members are built in this order, so program, player, databases and settings must stand above
    // the members constructed from them.
    Common::ProgramState program;
    App::AutomationWiring automation{program};
    Common::PlayerState player;
    mSystray::Tray tray{Platform::TimerHub::instance()};
    DataBase::Databases databases;
    Settings::SetupModel settings{Settings::SetupModel::Role::Live};
    MainWindow::Openers openers;
    App::SchedulerWiring scheduler{player, databases, settings};
    // Declared below the objects it is wired with, so on destruction the hosts end while those
    // still exist.
    std::unique_ptr<App::ProgramHosts> hosts;
    MainLoad::Sequence load{program};
};

// Which object a library holds for a seam; nullptr when it holds none.
template <typename T>
std::function<const void *()> held(T &(*get)())
{
    // Asks the library afresh at each call. Only a logic_error counts as "none installed"; another
    // kind of exception would reach the test.
    return [get]() -> const void * {
        try {
            return &get();
        } catch (const std::logic_error &) {
            return nullptr;
        }
    };
}

TEST(ProgramHosts, AnEarlierOwnersEndLeavesTheLaterWiringsSeamsAndTheLastOwnersEndLeavesNone)
{
    Common::MsgBoxes msgBoxes([](const QString &, int, const QString &) { return 1; });
    Platform::VirtualClock clock{QDateTime(QDate(2026, 3, 10), QTime(10, 0))};
    Platform::TimerHub::instance().useVirtualTime(&clock);

    // The calculation report is already a pointer that can be null, so it needs no held() around
    // it.
    const std::vector<std::pair<const char *, std::function<const void *()>>> seams = {
        {"calculation report", [] { return static_cast<const void *>(Common::calcErrorReport()); }},
        {"mirror host", held(Common::mirrorHost)},
        {"settings' system", held(Settings::systemServices)},
        {"settings' current city", held(Settings::currentCity)},
        {"city host", held(CitySetup::cityHost)},
        {"city network", held(CitySetup::cityNetwork)},
        {"city desktop", held(CitySetup::cityDesktop)},
    };
    // Keeps the order of seams, so index i means the same seam in each snapshot.
    const auto snapshot = [&seams] {
        std::vector<const void *> out;
        for (const auto &s : seams)
            out.push_back(s.second());
        return out;
    };

    // the dictionary each wiring gives its own automation's look-ups
    const auto dictionaryOf = [](WiredProgram &p) {
        // Belongs to one program's automation rather than to a library, so both wirings' values
        // can be read at the same time.
        return static_cast<const void *>(p.automation.lookups().dictionary());
    };

    auto first = std::make_unique<WiredProgram>();
    // Must be taken before the second program is built, whose wiring replaces these seams.
    const std::vector<const void *> firsts = snapshot();
    const void *firstDictionary = dictionaryOf(*first);
    auto second = std::make_unique<WiredProgram>();
    const std::vector<const void *> seconds = snapshot();
    const void *secondDictionary = dictionaryOf(*second);
    EXPECT_NE(firstDictionary, nullptr);
    EXPECT_NE(secondDictionary, nullptr);
    EXPECT_NE(secondDictionary, firstDictionary) << "dictionary: the second wiring has hosts of its own";
    EXPECT_EQ(dictionaryOf(*first), firstDictionary) << "the second wiring took the first's dictionary";
    for (size_t i = 0; i < seams.size(); ++i) {
        EXPECT_NE(firsts[i], nullptr) << seams[i].first;
        EXPECT_NE(seconds[i], nullptr) << seams[i].first;
        // Both programs are alive here, so different addresses really mean different objects and
        // not reused memory.
        EXPECT_NE(seconds[i], firsts[i]) << seams[i].first << ": the second wiring has hosts of its own";
    }

    // Ends only the hosts; the rest of the first program stays, so its look-ups can still be asked
    // for their dictionary.
    first->hosts.reset();
    EXPECT_EQ(snapshot(), seconds) << "the first owner's end took the second wiring's seams";
    EXPECT_EQ(dictionaryOf(*second), secondDictionary) << "the first owner's end took the second wiring's dictionary";
    EXPECT_EQ(dictionaryOf(*first), nullptr) << "dictionary still points at an ended host";

    second->hosts.reset();
    EXPECT_EQ(dictionaryOf(*second), nullptr) << "dictionary still points at an ended host";
    // Taken once both owners are gone, when no seam may hold an address.
    const std::vector<const void *> after = snapshot();
    for (size_t i = 0; i < seams.size(); ++i)
        EXPECT_EQ(after[i], nullptr) << seams[i].first << " still points at an ended host";
}

} // namespace

const TestSupport::BeforeTests seed([] { return TestSupport::seedProgramFolder(); });
