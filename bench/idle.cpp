// build/rovuzu left alone, with the full shipped databases. Goals: under 0.1 % of one core
// averaged and under 80 MB resident, whether its window is shown or it sits in the tray.
// The program is started on a fresh program folder; from its ready answer on it is left alone,
// first while its opening sound plays and the sound device waits out its quiet period (40 s;
// ROVUZU_BENCH_SETTLE_SECONDS changes that), then for the idle span of 60 seconds
// (ROVUZU_BENCH_IDLE_SECONDS). The cases:
//   shown          offscreen, where there is no tray host: the main window stands shown
//   shown_X        the same on a real X server (Xvfb with openbox), each change sent to it
//   covered_X      shown on X, then wholly covered by another window
//   tray_X         on X with a tray host (trayer): the program sits in the tray
//   floor, floor_X not the program: a bare window with a timer of the ticker's 150 ms that does
//                  nothing (build/bench/idle_floor), offscreen and on X: what the wake-ups of a
//                  shown main window cost on this machine before the program does anything
// In the X cases the tips window of the first start is closed by its keys (Alt+F4) as a user
// closes it, so the program is measured as it stays after the user has read the tips; offscreen
// there is no window manager to close it, and it stays open, blinking.
// Counters:
//   idle_CPU_percent   user + system CPU time over the idle span, in % of one core
//   idle_CPU_s         that CPU time in seconds; startup_CPU_s the CPU time until ready
//   settle_CPU_percent the same over the settling span right after ready
//   peak_MB            the highest resident memory of the whole run (VmHWM)
//   RSS_MB             resident memory at the end
// Runs inside a session bus of its own. The X cases need Xvfb, openbox, trayer, xdotool and
// xmessage (scripts/bootstrap installs them) and are skipped with a note without them.
#include "programrun.h"
#include "support/realdisplay.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

enum class Case { Shown, ShownX, CoveredX, TrayX, Floor, FloorX };

int seconds(const char *variable, int fallback)
{
    return qEnvironmentVariableIsSet(variable) ? qEnvironmentVariableIntValue(variable) : fallback;
}

// The tips window that the first start opens, closed as a user closes it; false when it did not
// come up or did not go.
bool closeFirstTips(const TestSupport::RealDisplay &display)
{
    const QStringList shown{QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                            QStringLiteral("^Tips$")};
    QElapsedTimer waited;
    waited.start();
    QString id;
    while (waited.elapsed() < 20000) {
        id = display.xdotool(shown).section(u'\n', 0, 0).trimmed();
        if (!id.isEmpty())
            break;
        QThread::msleep(200);
    }
    if (id.isEmpty())
        return false;
    display.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), id});
    display.xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("alt+F4")});
    while (waited.elapsed() < 30000) {
        if (display.xdotool(shown).trimmed().isEmpty())
            return true;
        QThread::msleep(200);
    }
    return false;
}

void BM_Idle(benchmark::State &state, Case which)
{
    const int idle = seconds("ROVUZU_BENCH_IDLE_SECONDS", 60);
    const int settle = seconds("ROVUZU_BENCH_SETTLE_SECONDS", 40);
    const bool floor = which == Case::Floor || which == Case::FloorX;
    const bool onX = which != Case::Shown && which != Case::Floor;
    const bool withTray = which == Case::TrayX;
    for (auto _ : state) {
        TestSupport::RealDisplay display;
        if (onX) {
            const QStringList missing = TestSupport::RealDisplay::missingTools(withTray);
            if (!missing.isEmpty()) {
                state.SkipWithError(qPrintable(QStringLiteral("missing: ") + missing.join(u' ')));
                return;
            }
            if (!display.start(withTray)) {
                state.SkipWithError(qPrintable(display.why()));
                return;
            }
        }
        QTemporaryDir folder;
        BenchRun::Program program(folder.path());
        QProcess bare;
        qint64 pid = 0;
        if (floor) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), onX ? QStringLiteral("xcb") : QStringLiteral("offscreen"));
            if (onX)
                env.insert(QStringLiteral("DISPLAY"), display.display());
            bare.setProcessEnvironment(env);
            bare.setStandardErrorFile(QProcess::nullDevice());
            bare.start(QStringLiteral(ROVUZU_IDLE_FLOOR), {});
            if (!bare.waitForStarted(10000)) {
                state.SkipWithError("the bare window did not start");
                return;
            }
            pid = bare.processId();
        } else {
            if (onX)
                program.useDisplay(display.display());
            if (program.startAndWaitReady() < 0) {
                state.SkipWithError("the program did not get ready");
                return;
            }
            if (onX && !closeFirstTips(display)) {
                state.SkipWithError("the tips window of the first start did not close");
                return;
            }
            pid = program.pid();
        }
        const double readyCpu = BenchRun::cpuSeconds(pid);
        QElapsedTimer settling;
        settling.start();
        QThread::sleep(unsigned(floor ? 3 : settle));
        // a window over the whole screen, the program's window under it
        QProcess cover;
        if (which == Case::CoveredX) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("DISPLAY"), display.display());
            cover.setProcessEnvironment(env);
            cover.start(QStringLiteral("xmessage"),
                        {QStringLiteral("-geometry"), QStringLiteral("1024x768+0+0"), QStringLiteral("cover")});
            if (!cover.waitForStarted(10000)) {
                state.SkipWithError("xmessage did not start");
                return;
            }
            QThread::sleep(2);
        }
        const double startCpu = BenchRun::cpuSeconds(pid);
        const double settleWall = double(settling.nsecsElapsed()) / 1e9;
        state.counters["settle_CPU_percent"] = settleWall > 0 ? 100.0 * (startCpu - readyCpu) / settleWall : 0;
        QElapsedTimer span;
        span.start();
        QThread::sleep(unsigned(idle));
        const double idleCpu = BenchRun::cpuSeconds(pid) - startCpu;
        const double wall = double(span.nsecsElapsed()) / 1e9;
        state.SetIterationTime(wall);
        state.counters["idle_CPU_percent"] = 100.0 * idleCpu / wall;
        state.counters["idle_CPU_s"] = idleCpu;
        state.counters["startup_CPU_s"] = readyCpu;
        state.counters["peak_MB"] = double(BenchRun::statusKb(pid, "VmHWM:")) / 1024.0;
        state.counters["RSS_MB"] = double(BenchRun::statusKb(pid, "VmRSS:")) / 1024.0;
        if (floor) {
            bare.kill();
            bare.waitForFinished(5000);
        } else {
            program.stop();
        }
        if (cover.state() != QProcess::NotRunning) {
            cover.kill();
            cover.waitForFinished(5000);
        }
    }
    state.SetLabel("goal: under 0.1 % of one core and 80 MB");
}

} // namespace

int main(int argc, char **argv)
{
    BenchRun::ownSessionBus(argc, argv);
    QCoreApplication app(argc, argv);
    const std::pair<const char *, Case> cases[] = {{"idle/shown", Case::Shown},        {"idle/shown_X", Case::ShownX},
                                                   {"idle/covered_X", Case::CoveredX}, {"idle/tray_X", Case::TrayX},
                                                   {"idle/floor", Case::Floor},        {"idle/floor_X", Case::FloorX}};
    for (const auto &[name, which] : cases)
        benchmark::RegisterBenchmark(name, BM_Idle, which)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
