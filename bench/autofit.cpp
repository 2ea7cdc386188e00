// Speed of one whole automatic setup: the current city (Cairo) fitted to the times the main
// window shows, every candidate computed by the running program's scheduler, the answer "Don't
// Agree !" (the restore and its last computation included), as the automatic setup window's fit
// runs it. Goal: under 200 ms.
#include "mainwindow/openers.h"
#include "settings/setupmodel.h"
#include "mainwindow/windows/frmmain.h"

#include "app/automationwiring.h"
#include "app/openwindows.h"
#include "app/programhosts.h"
#include "app/programwiring.h"
#include "app/schedulerwiring.h"
#include "core/database/database.h"
#include "core/msgbox.h"
#include "core/playerstate.h"
#include "core/programstate.h"
#include "engine/citysetup/autosetup.h"
#include "engine/citysetup/cityhost.h"
#include "engine/citysetup/citystore.h"
#include "engine/windows/frmautosetup.h"
#include "mainwindow/mainload.h"
#include "platform/system/clock.h"
#include "platform/system/paths.h"
#include "platform/system/profilefile.h"
#include "platform/system/timerhub.h"
#include "platform/windows/systray.h"
#include "scheduler/mci.h"
#include "scheduler/mcivirtual.h"
#include "scheduler/player.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

frmAutoSetup *g_window = nullptr; // the program's automatic setup window, the typed times in its boxes

// Each round runs the window's own button handler and then copies lastFit, so the time covers the
// whole click. r is declared outside the loop because the counter and the label below describe the
// last round only.
void BM_WholeFit(benchmark::State &state)
{
    CitySetup::AutoFitResult r;
    Common::QuietBoxes quiet; // the question is answered "Don't Agree !" without a window
    for (auto _ : state) {
        g_window->cmdAutoAsetup_Click();
        r = g_window->lastFit;
        benchmark::DoNotOptimize(r);
    }
    state.counters["computations"] = r.recomputations;
    // Any outcome other than Restored is labelled "not run", so a time is worth comparing only
    // when the label says "restored".
    state.SetLabel(r.outcome == CitySetup::AutoFitResult::Restored ? "restored" : "not run");
}
BENCHMARK(BM_WholeFit)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // QApplication picks its platform plugin while it is being constructed, so the variable has to
    // be set before it. A value already in the environment is kept, for instance to watch the run
    // on a real screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    App::OpenWindows windows;
    Common::InstallWindowRegistry(&windows);
    QTemporaryDir home;
    // The home variable must be set before the paths are reset and asked for the program folder.
    // The folder is deleted with its contents when home goes out of scope.
    qputenv("ROVUZU_HOME", home.path().toUtf8());
    Platform::Paths::reset();
    if (!Platform::Paths::prepareProgramFolder(Platform::Paths::programFolder(), Platform::Paths::installedDataFolder())
             .ok) {
        std::fprintf(stderr, "the program folder could not be made: build the content first\n");
        return 1;
    }
    // The country and city go into the settings file before load.run(), because the fit needs a
    // current city and main gives up below if there is none.
    Platform::ProfileFile ini(Platform::Paths::inProgram(QStringLiteral("Rovuzu.ini")));
    ini.write(QStringLiteral("Setup"), QStringLiteral("Country"), QStringLiteral("Egypt"));
    ini.write(QStringLiteral("Setup"), QStringLiteral("City"), QStringLiteral("Cairo"));

    // Every box raised through this object is answered 1 at once, so start-up never waits for a
    // person.
    Common::MsgBoxes boxes([](const QString &, int, const QString &) { return 1; });
    // A fixed day and hour keep the work the same from run to run, since prayer times depend on
    // the date. The hub keeps using the clock until it is detached at the end of main.
    Platform::VirtualClock clock{QDateTime(QDate(2024, 6, 3), QTime(9, 0))};
    Platform::TimerHub::instance().useVirtualTime(&clock);
    Common::ProgramState program;
    App::AutomationWiring automation(program);
    Common::PlayerState player;
    mSystray::Tray tray{Platform::TimerHub::instance()};
    DataBase::Databases databases;
    Settings::SetupModel settings{Settings::SetupModel::Role::Live};
    App::SchedulerWiring scheduler(player, databases, settings);
    // The handler gives the same 2000 for any name, so no sound file has to be read for it.
    scheduler.player().Sound.setBackend(
        std::make_unique<Mci::VirtualSoundBackend>([](const QString &) { return qint64(2000); }));
    MainWindow::Openers openers;
    App::ProgramHosts hosts(settings, openers);
    MainLoad::Sequence load(program);
    App::WireProgram(load, {}, nullptr, automation, scheduler, databases, tray, hosts);
    // CurrentCity is asked only after run() has succeeded, as || stops at the first true operand.
    if (!load.run() || !CitySetup::CurrentCity()) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    // the city window's HelpMe road
    CitySetup::cityDesktop().showAutoSetup();
    g_window = frmAutoSetup::instance();
    if (!g_window) {
        std::fprintf(stderr, "the automatic setup window did not open\n");
        return 1;
    }
    // Box i takes the scheduler's time i, for 0 to 5. The boxes are filled once before the runs,
    // outside the timed loop.
    for (int i = 0; i < 6; ++i)
        g_window->T[i]->setText(scheduler.scheduler().getT(i));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // The hub is a singleton that outlives main's locals, so it must let go of the clock before
    // the clock is destroyed.
    Platform::TimerHub::instance().useVirtualTime(nullptr);
    return 0;
}
