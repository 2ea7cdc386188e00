// The player in virtual time: a three-minute athan passes in moments of real time while the
// other timers keep ticking inside its wait, as a day-long scheduler run needs.
#include "core/common.h"
#include "platform/system/clock.h"
#include "platform/system/paths.h"
#include "platform/system/timerhub.h"
#include "scheduler/mci.h"
#include "scheduler/mcivirtual.h"
#include "scheduler/player.h"
#include "support/programfolder.h"

#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Runs frmPlayer on a virtual clock and a virtual sound backend in a fresh program folder. Play()
// blocks until the sound is over, but the waiting happens in virtual time.
class VirtualPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        // The length comes from the path alone, 180000 ms for the athan and 2000 for other files,
        // since the files written below hold no real sound. The comparison is case-sensitive.
        auto b = std::make_unique<Mci::VirtualSoundBackend>([](const QString &path) -> qint64 {
            return path.endsWith(QLatin1String("ATH_MACCA1.mp3")) ? 180000 : 2000;
        });
        // The plain pointer is taken before the move, as the player owns the backend from then on.
        // It stays usable until TearDown replaces the backend.
        backend = b.get();
        player.Sound.setBackend(std::move(b));
        Platform::TimerHub::instance().useVirtualTime(&clock);
        // The files must exist although their content does not matter, because the player skips a
        // missing one.
        for (const char *name : {"ATH_MACCA1.mp3", "Iqama.mp3"}) {
            QFile f(home.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("sound");
        }
        program.ProgramReady = true;
        player.setState(&state);
        player.setProgramState(&program);
    }
    void TearDown() override
    {
        // Playback and the hold timer are stopped before the states, the clock and the backend are
        // taken away from the player.
        player.mpStop();
        player.StopPlaying.setEnabled(false);
        player.setState(nullptr);
        player.setProgramState(nullptr);
        Platform::TimerHub::instance().useVirtualTime(nullptr);
        player.Sound.setBackend(nullptr);
    }

    TestSupport::FreshProgramFolder home;
    Common::PlayerState state;
    Common::ProgramState program;
    Platform::VirtualClock clock;
    Mci::VirtualSoundBackend *backend = nullptr;
    frmPlayer player; // the player under test, as the program's wiring owns one
};

TEST_F(VirtualPlayerTest, AnAthanTakesItsLengthOfProgramTimeWhileTimersTick)
{
    int ticks = 0;
    Platform::HubTimer tick(QStringLiteral("Timer2"));
    tick.setInterval(1000);
    tick.onTick = [&] { ++ticks; };
    tick.setEnabled(true);

    QElapsedTimer real;
    real.start();
    const qint64 start = clock.monotonicMs();
    // The name is spelled in another case than the file on disk. The 180000 ms checked below show
    // that the lookup found the real spelling, as the length function would give 2000 for this
    // one.
    player.Play(Platform::Paths::inProgram(QStringLiteral("ath_macca1.MP3")), QString(), QString(), -1);
    const qint64 took = clock.monotonicMs() - start;
    // Play() waits 250 ms before the sound starts, then for its whole length; 50 ms are allowed
    // for the steps of the wait.
    EXPECT_GE(took, 250 + 180000);
    EXPECT_LT(took, 250 + 180000 + 50);
    // One tick per second over 180 s: the timer ran inside the blocking call and not only after
    // it.
    EXPECT_NEAR(ticks, 180, 1);
    EXPECT_LT(real.elapsed(), 10000);
    ASSERT_EQ(backend->plays.size(), 1u);
    EXPECT_EQ(backend->plays[0].fromMs, 0);
    EXPECT_EQ(backend->plays[0].toMs, 180000);
    EXPECT_EQ(backend->plays[0].startedAt - start, 250);
    EXPECT_FALSE(state.PlayStopped);
}

TEST_F(VirtualPlayerTest, StopPlayingDuringTheAthanAndTheHoldAfterIt)
{
    Platform::HubTimer stopper(QStringLiteral("stop"));
    stopper.setInterval(60000);
    qint64 stoppedAt = -1;
    stopper.onTick = [&] {
        // Switches itself off first, so the stop happens once, 60 s into a wait that Play() is
        // still in.
        stopper.setEnabled(false);
        stoppedAt = clock.monotonicMs();
        player.StopMP3();
    };
    stopper.setEnabled(true);
    player.Play(home.filePath(QStringLiteral("ATH_MACCA1.mp3")), QString(), QString(), -1);
    // Play() has to return within 10 ms of the stop. Had the timer not ticked, stoppedAt would
    // still be -1 and the difference far too large.
    EXPECT_LE(clock.monotonicMs() - stoppedAt, 10);
    EXPECT_TRUE(state.PlayStopped);
    EXPECT_FALSE(state.PlayerBusy);
    // The player is free again, but this flag is held for a while after the stop: still set after
    // 7400 ms, cleared by 7600.
    EXPECT_TRUE(state.PlayingFlags[0]);
    Platform::TimerHub::instance().advance(7400);
    EXPECT_TRUE(state.PlayingFlags[0]);
    Platform::TimerHub::instance().advance(200);
    EXPECT_FALSE(state.PlayingFlags[0]);
}

TEST_F(VirtualPlayerTest, AMissingFileIsNotPlayed)
{
    const qint64 start = clock.monotonicMs();
    player.Play(home.filePath(QStringLiteral("WakeUp.mp3")), QString(), QString(), -1);
    // Only the 250 ms before a sound may pass, and the backend must not have been asked to play.
    EXPECT_LE(clock.monotonicMs() - start, 250 + 10);
    EXPECT_TRUE(backend->plays.empty());
}

} // namespace
