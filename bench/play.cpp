// The Play call's latency (call to the first audio frame handed to the device, the fixed
// 250 ms pause included), with the device open and after it rested through a quiet period,
// and the CPU it uses while a 30-second MP3 plays.
#include "core/common.h"
#include "core/programstate.h"
#include "scheduler/mcisdl.h"
#include "scheduler/player.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <sys/resource.h>

namespace {

// The path is fixed at build time by the ROVUZU_BENCH_SOUND definition, and each benchmark below
// plays this one sound.
const QString kSound = QStringLiteral(ROVUZU_BENCH_SOUND);

// Microseconds on the steady clock, which a change of the system time can't move. The result is
// subtracted directly from Mci::SdlSoundBackend::firstFrameAtUs(), so both must keep counting the
// same unit on the same clock.
qint64 nowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// RUSAGE_SELF sums the threads of the process, so work done on an audio thread is counted along
// with the caller's. Seconds and microseconds are added separately: 1 s 250000 µs user and 0 s
// 50000 µs system give 1.3.
double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec)
        + static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void BM_PlayToFirstFrame(benchmark::State &state, frmPlayer &player)
{
    for (auto _ : state) {
        const qint64 start = nowUs();
        player.Play(kSound, QString(), QStringLiteral("100"), -1);
        // Read after Play has returned, so the time Play itself takes beyond the first frame stays
        // out of the result.
        const qint64 first = Mci::SdlSoundBackend::firstFrameAtUs();
        // A stamp older than the start belongs to an earlier sound or was never set, so this call
        // produced no frame to measure.
        if (first < start) {
            state.SkipWithError("no sound reached the device");
            return;
        }
        // Manual time is given in seconds: a start at 1000000 and a first frame at 1262000 give
        // 0.262, reported as 262 ms.
        state.SetIterationTime(static_cast<double>(first - start) / 1e6);
    }
    state.SetLabel(Mci::SdlSoundBackend::driverName().toStdString() + " driver; goal under 300 ms");
}

// The same after a quiet period: the device has rested and opens again for the sound.
void BM_PlayAfterQuietPeriod(benchmark::State &state, frmPlayer &player)
{
    for (auto _ : state) {
        // Resting the device comes before the start is taken, so closing it isn't timed but
        // opening it again is.
        Mci::SdlSoundBackend::restDevice();
        if (Mci::SdlSoundBackend::deviceOpen()) {
            state.SkipWithError("the device did not rest");
            return;
        }
        const qint64 start = nowUs();
        player.Play(kSound, QString(), QStringLiteral("100"), -1);
        const qint64 first = Mci::SdlSoundBackend::firstFrameAtUs();
        if (first < start) {
            state.SkipWithError("no sound reached the device");
            return;
        }
        state.SetIterationTime(static_cast<double>(first - start) / 1e6);
    }
    state.SetLabel(Mci::SdlSoundBackend::driverName().toStdString() + " driver; goal under 300 ms");
}

// Takes CPU and wall readings right around a single Play call. The share is their quotient: 0.3 s
// of CPU over 30 s is 0.01, shown as 1 percent.
void BM_CpuWhilePlaying30s(benchmark::State &state, frmPlayer &player)
{
    double share = 0;
    for (auto _ : state) {
        const qint64 wallStart = nowUs();
        const double cpuStart = cpuSeconds();
        player.Play(kSound, QString(), QString(), -1);
        const double cpu = cpuSeconds() - cpuStart;
        const double wall = static_cast<double>(nowUs() - wallStart) / 1e6;
        share = wall > 0 ? cpu / wall : 0;
        state.counters["wall_s"] = wall;
        state.counters["cpu_s"] = cpu;
    }
    state.counters["cpu_percent_of_one_core"] = share * 100.0;
    state.SetLabel("goal under 2 % of one core");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    // The environment is filled in before the player and the sound device are set up, so that they
    // can find these values. The folder is removed when main returns.
    qputenv("ROVUZU_HOME", home.path().toUtf8());
    // SDL's dummy driver lets the benchmark run on a machine without sound hardware; a driver
    // chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    Common::ProgramState program;
    program.ProgramReady = true;
    Common::PlayerState state;
    // the one player, as the program's scheduler wiring owns it, lent to each benchmark
    frmPlayer player;
    player.setProgramState(&program);
    player.setState(&state);
    player.Form_Load();
    // Opened ahead of the runs, so the first benchmark doesn't pay for opening the device.
    Mci::SdlSoundBackend::ensureDevice();
    // Benchmarks run in the order of registration by default, so this one meets the open device
    // before the next one rests it. The lambdas hold the player by reference, which works because
    // they run before main returns.
    benchmark::RegisterBenchmark("BM_PlayToFirstFrame",
                                 [&player](benchmark::State &s) { BM_PlayToFirstFrame(s, player); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
    benchmark::RegisterBenchmark("BM_PlayAfterQuietPeriod",
                                 [&player](benchmark::State &s) { BM_PlayAfterQuietPeriod(s, player); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
    // Without manual time the library times the whole Play call, and one iteration keeps the run
    // to a single playing of the sound.
    benchmark::RegisterBenchmark("BM_CpuWhilePlaying30s",
                                 [&player](benchmark::State &s) { BM_CpuWhilePlaying30s(s, player); })
        ->Unit(benchmark::kSecond)
        ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
