// Start-up of build/rovuzu offscreen with the full shipped databases. Goals: ready in under
// 500 ms, under 80 MB resident then.
//   first start: a fresh program folder, seeded from the installed data by the program itself
//   later start: a program folder seeded by an earlier start
// Time: from starting the process to its first "started" answer over the session bus
// (isStarted), which comes once the start-up has set the ready flag and the program serves
// its event loop. RSS_MB: resident memory at that moment (VmRSS); program_CPU_ms: the CPU time
// the program had used by then (the CPU column is the benchmark's own). Median of the repetitions.
// Runs inside a session bus of its own.
#include "programrun.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

void BM_Start(benchmark::State &state, bool fresh)
{
    QTemporaryDir seeded;
    if (!fresh) {
        BenchRun::Program first(seeded.path());
        if (first.startAndWaitReady() < 0) {
            state.SkipWithError("the program did not get ready");
            return;
        }
    }
    double rssMb = 0, cpuMs = 0;
    for (auto _ : state) {
        QTemporaryDir freshFolder;
        BenchRun::Program program(fresh ? freshFolder.path() : seeded.path());
        const double ms = program.startAndWaitReady();
        if (ms < 0) {
            state.SkipWithError("the program did not get ready");
            return;
        }
        rssMb = double(BenchRun::statusKb(program.pid(), "VmRSS:")) / 1024.0;
        cpuMs = BenchRun::cpuSeconds(program.pid()) * 1000.0;
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["RSS_MB"] = rssMb;
    state.counters["program_CPU_ms"] = cpuMs;
    state.SetLabel("goal: under 500 ms and 80 MB");
}

} // namespace

int main(int argc, char **argv)
{
    BenchRun::ownSessionBus(argc, argv);
    QCoreApplication app(argc, argv);
    for (const auto &[name, fresh] : {std::pair{"first start", true}, std::pair{"later start", false}})
        benchmark::RegisterBenchmark(name, BM_Start, fresh)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(7)
            ->ReportAggregatesOnly(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
