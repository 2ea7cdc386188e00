// build/rovuzu left alone, offscreen, with the full shipped databases. Goals: under 0.1 % of
// one core averaged and under 80 MB resident.
// The program is started on a fresh program folder; from its ready answer on it is left alone,
// first while its opening sound plays and the sound device waits out its quiet period (40 s;
// ROVUZU_BENCH_SETTLE_SECONDS changes that), then for the idle span of 60 seconds
// (ROVUZU_BENCH_IDLE_SECONDS), the state of a program sitting in the tray. Counters:
//   idle_CPU_percent   user + system CPU time over the idle span, in % of one core
//   idle_CPU_s         that CPU time in seconds; startup_CPU_s the CPU time until ready
//   settle_CPU_percent the same over the settling span right after ready
//   peak_MB            the highest resident memory of the whole run (VmHWM)
//   RSS_MB             resident memory at the end
// Runs inside a session bus of its own.
#include "programrun.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

void BM_Idle(benchmark::State &state)
{
    const int seconds = qEnvironmentVariableIsSet("ROVUZU_BENCH_IDLE_SECONDS")
        ? qEnvironmentVariableIntValue("ROVUZU_BENCH_IDLE_SECONDS")
        : 60;
    const int settle = qEnvironmentVariableIsSet("ROVUZU_BENCH_SETTLE_SECONDS")
        ? qEnvironmentVariableIntValue("ROVUZU_BENCH_SETTLE_SECONDS")
        : 40;
    for (auto _ : state) {
        QTemporaryDir folder;
        BenchRun::Program program(folder.path());
        if (program.startAndWaitReady() < 0) {
            state.SkipWithError("the program did not get ready");
            return;
        }
        const qint64 pid = program.pid();
        const double readyCpu = BenchRun::cpuSeconds(pid);
        QElapsedTimer settling;
        settling.start();
        QThread::sleep(unsigned(settle));
        const double startCpu = BenchRun::cpuSeconds(pid);
        const double settleWall = double(settling.nsecsElapsed()) / 1e9;
        state.counters["settle_CPU_percent"] = settleWall > 0 ? 100.0 * (startCpu - readyCpu) / settleWall : 0;
        QElapsedTimer span;
        span.start();
        QThread::sleep(unsigned(seconds));
        const double idleCpu = BenchRun::cpuSeconds(pid) - startCpu;
        const double wall = double(span.nsecsElapsed()) / 1e9;
        state.SetIterationTime(wall);
        state.counters["idle_CPU_percent"] = 100.0 * idleCpu / wall;
        state.counters["idle_CPU_s"] = idleCpu;
        state.counters["startup_CPU_s"] = readyCpu;
        state.counters["peak_MB"] = double(BenchRun::statusKb(pid, "VmHWM:")) / 1024.0;
        state.counters["RSS_MB"] = double(BenchRun::statusKb(pid, "VmRSS:")) / 1024.0;
    }
    state.SetLabel("goal: under 0.1 % of one core and 80 MB");
}

} // namespace

int main(int argc, char **argv)
{
    BenchRun::ownSessionBus(argc, argv);
    QCoreApplication app(argc, argv);
    benchmark::RegisterBenchmark("idle", BM_Idle)
        ->Unit(benchmark::kSecond)
        ->UseManualTime()
        ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
