/*
 * Checks timers and bounded waits that share one hub, and lanes that run pieces of work one after
 * another on it. Under virtual time, advancing or waiting moves the clock and fires the timers
 * that fall due, so ticks can be counted exactly. The real-time tests use the event loop instead
 * and compare against tolerances. The lane tests also run in real time, because they need the
 * event loop to deliver new work while earlier work is still waiting.
 */
#include "platform/system/clock.h"
#include "platform/system/lane.h"
#include "platform/system/timerhub.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace Platform;

// The clock starts one minute before midnight, so a short advance stays within the day and a long
// one crosses it. It is declared before the hub that points to it, and TearDown detaches it again.
class VirtualTime : public ::testing::Test {
protected:
    void SetUp() override { hub.useVirtualTime(&clock); }
    void TearDown() override { hub.useVirtualTime(nullptr); }
    VirtualClock clock{QDateTime(QDate(2024, 3, 19), QTime(23, 59, 0))};
    TimerHub hub;
};

// Both timers are due at the second second, and the one enabled first ticks first.
TEST_F(VirtualTime, TimersTickAtTheirIntervalsAcrossMidnight)
{
    HubTimer t1(hub, "Timer1"), t2(hub, "Timer2");
    QList<QString> seen;
    t1.setInterval(2000);
    t2.setInterval(1000);
    t1.onTick = [&] { seen << "T1@" + Platform::clock().now().toString("HH:mm:ss"); };
    t2.onTick = [&] { seen << "T2@" + Platform::clock().now().toString("HH:mm:ss"); };
    t1.setEnabled(true);
    t2.setEnabled(true);
    hub.advance(2000);
    EXPECT_EQ(seen, (QList<QString>{"T2@23:59:01", "T1@23:59:02", "T2@23:59:02"}));
    seen.clear();
    hub.advance(24 * 3600 * 1000LL);
    // One day holds 86400 ticks of the one-second timer and 43200 of the two-second timer, 129600
    // in all.
    EXPECT_EQ(seen.count(), 24 * 3600 + 12 * 3600);
    EXPECT_EQ(Platform::clock().now(), QDateTime(QDate(2024, 3, 20), QTime(23, 59, 2)));
}

// The restart discards the 900 ms already run. The next 900 ms therefore stay silent, and the tick
// comes 100 ms later, a full 1000 ms after the timer was enabled again.
TEST_F(VirtualTime, DisabledAndZeroIntervalTimersNeverTickAndReenablingRestartsTheInterval)
{
    HubTimer t(hub);
    int n = 0;
    t.onTick = [&] { ++n; };
    t.setEnabled(true); // interval 0
    hub.advance(5000);
    EXPECT_EQ(n, 0);
    t.setInterval(1000);
    hub.advance(900);
    t.setEnabled(false);
    t.setEnabled(true); // starts the interval anew
    hub.advance(900);
    EXPECT_EQ(n, 0);
    hub.advance(100);
    EXPECT_EQ(n, 1);
}

// The slow timer ticks at 1000 ms and waits inside its handler until 6000 ms. Ticks falling due
// meanwhile must neither nest, which would raise the depth to 2, nor be made up afterwards.
TEST_F(VirtualTime, ATickThatWaitsIsNotReenteredWhileOtherTimersRun)
{
    HubTimer slow(hub, "slow"), fast(hub, "fast");
    int slowRuns = 0, depth = 0, maxDepth = 0, fastTicks = 0;
    slow.setInterval(1000);
    fast.setInterval(100);
    slow.onTick = [&] {
        ++slowRuns;
        maxDepth = std::max(maxDepth, ++depth);
        // a nested wait of five seconds: the slow timer falls due five times meanwhile
        hub.waitUntil([] { return false; }, 5000);
        --depth;
    };
    fast.onTick = [&] { ++fastTicks; };
    slow.setEnabled(true);
    fast.setEnabled(true);
    hub.advance(1000);
    EXPECT_EQ(slowRuns, 1);
    EXPECT_EQ(maxDepth, 1);
    EXPECT_GE(fastTicks, 59); // the fast timer kept running inside the wait
    // The advance asked for 1000 ms, but the wait inside the tick moved the same clock 5000 ms
    // further.
    EXPECT_EQ(clock.monotonicMs(), 6000);
}

// The return value tells the two endings apart: true when the condition held, false when the limit
// ran out. The bounds leave 10 ms of slack for the step between checks, so a flag set at 300 ms
// must be noticed by 310.
TEST_F(VirtualTime, WaitsEndWithinTheirLimit)
{
    bool flag = false;
    HubTimer setter(hub);
    setter.setInterval(300);
    setter.onTick = [&] { flag = true; };
    setter.setEnabled(true);
    const qint64 t0 = clock.monotonicMs();
    EXPECT_TRUE(hub.waitUntil([&] { return flag; }, 1000));
    EXPECT_LE(clock.monotonicMs() - t0, 310);
    setter.setEnabled(false);
    const qint64 t1 = clock.monotonicMs();
    EXPECT_FALSE(hub.waitUntil([] { return false; }, 2000));
    EXPECT_GE(clock.monotonicMs() - t1, 2000);
    EXPECT_LE(clock.monotonicMs() - t1, 2010);
    const qint64 t2 = clock.monotonicMs();
    EXPECT_FALSE(hub.waitUntil([] { return false; }, 0)); // a single check
    EXPECT_EQ(clock.monotonicMs(), t2);
    // a wait that names no limit ends at the longest wait
    const qint64 longest = hub.longestWait();
    // A limit of -1 falls back on this value, shortened here to 3000 ms and put back at the end.
    hub.setLongestWait(3000);
    const qint64 t3 = clock.monotonicMs();
    EXPECT_FALSE(hub.waitUntil([] { return false; }, -1));
    EXPECT_GE(clock.monotonicMs() - t3, 3000);
    EXPECT_LE(clock.monotonicMs() - t3, 3010);
    hub.setLongestWait(longest);
}

TEST(RealTime, TimersTickOnTheEventLoopAndWaitsAreBounded)
{
    TimerHub hub;
    ASSERT_FALSE(hub.isVirtual());
    HubTimer t(hub);
    int n = 0;
    t.setInterval(20);
    t.onTick = [&] { ++n; };
    t.setEnabled(true);
    EXPECT_TRUE(hub.waitUntil([&] { return n >= 3; }, 2000));
    t.setEnabled(false);
    const qint64 start = Platform::clock().monotonicMs();
    EXPECT_FALSE(hub.waitUntil([] { return false; }, 100));
    const qint64 took = Platform::clock().monotonicMs() - start;
    EXPECT_GE(took, 100);
    EXPECT_LT(took, 1000);
}

// Started from their own moments, the ticks would stay 300 ms apart, for example 2000 and 2300 ms.
// That is far beyond the 20 ms allowed below, so the hub has to line them up.
TEST(RealTime, TimersOfWholeSecondsTickTogether)
{
    // enabled at different moments, a one-second and a two-second timer still share their wake-ups
    TimerHub hub;
    HubTimer one(hub, "one"), two(hub, "two");
    QElapsedTimer since;
    since.start();
    QList<qint64> oneAt, twoAt;
    one.setInterval(1000);
    two.setInterval(2000);
    one.onTick = [&] { oneAt << since.elapsed(); };
    two.onTick = [&] { twoAt << since.elapsed(); };
    one.setEnabled(true);
    // Without a virtual clock, advance lets real time pass, so this test takes about five seconds.
    hub.advance(300);
    two.setEnabled(true);
    hub.advance(4700);
    ASSERT_GE(oneAt.size(), 4);
    ASSERT_GE(twoAt.size(), 2);
    for (int i = 1; i < oneAt.size(); ++i)
        EXPECT_NEAR(oneAt[i] - oneAt[i - 1], 1000, 300) << "the interval stays a second";
    for (qint64 t : twoAt) {
        const bool shared = std::any_of(oneAt.begin(), oneAt.end(), [t](qint64 o) { return std::abs(o - t) <= 20; });
        EXPECT_TRUE(shared) << "a two-second tick at " << t << " ms woke alone";
    }
}

// Work that asks for itself again while it waits, as a request behind a request or a second
// look-up while the first waits for its window.
TEST(Lanes, WorkAskedForWhileItWaitsRunsAfterItInOrderNeverInsideIt)
{
    // The order and the depth must be the same for both values of the lane's last argument.
    TimerHub hub;
    for (const bool atOnce : {true, false}) {
        Lane lane(hub, QStringLiteral("requests"), atOnce);
        QStringList done;
        int depth = 0, deepest = 0;
        // Held in a std::function so that the work can ask for its successor by name. Queued work
        // refers to it and to the counters, so the loop body waits for all five pieces before
        // these locals go.
        std::function<void(int)> ask = [&](int n) {
            lane.run([&, n] {
                deepest = std::max(deepest, ++depth);
                if (n < 5) {
                    // the next request arrives while this one waits
                    QTimer::singleShot(0, [&, n] { ask(n + 1); });
                    // The wait lets the event loop deliver the next request while this piece is
                    // still running. Had the lane started it on the spot, the depth would reach 2.
                    hub.waitUntil([] { return false; }, 30);
                }
                done << QString::number(n);
                --depth;
            });
        };
        ask(1);
        ASSERT_TRUE(hub.waitUntil([&] { return done.size() == 5; }, 5000)) << atOnce;
        EXPECT_EQ(done, (QStringList{"1", "2", "3", "4", "5"})) << atOnce;
        EXPECT_EQ(deepest, 1) << atOnce;
    }
}

// An asynchronous piece is over when its Finish is called, not when its function returns. Keeping
// the Finish in a local holds the lane for as long as the test wants.
TEST(Lanes, AnAsynchronousPieceHoldsTheNextUntilItFinishes)
{
    TimerHub hub;
    Lane lane(hub, QStringLiteral("look-ups"));
    Lane::Finish first;
    QStringList seen;
    lane.runAsync([&](Lane::Finish f) {
        seen << "first starts";
        first = std::move(f);
    });
    lane.run([&] { seen << "second"; });
    hub.waitUntil([] { return false; }, 50);
    EXPECT_EQ(seen, (QStringList{"first starts"}));
    // Counts the queued piece alone; the one still running is not included.
    EXPECT_EQ(lane.waiting(), 1);
    first();
    first(); // a second call changes nothing
    EXPECT_TRUE(hub.waitUntil([&] { return seen.size() == 2; }, 1000));
    EXPECT_EQ(seen, (QStringList{"first starts", "second"}));
    EXPECT_FALSE(lane.isBusy());
}

// The first piece waits for up to a minute while a hundred more queue behind it. Ending the waits
// after 20 ms must release it and discard the hundred, so the counter stays at 1.
TEST(Lanes, TheEndOfTheWaitsDropsWhatWaitsAndEndsEveryWaitAtOnce)
{
    TimerHub hub;
    Lane lane(hub, QStringLiteral("requests"), false);
    int ran = 0;
    bool innerEnded = false;
    QElapsedTimer took;
    lane.run([&] {
        ++ran;
        QTimer::singleShot(20, [&] { hub.endWaits(); });
        took.start();
        innerEnded = !hub.waitUntil([] { return false; }, 60000);
    });
    for (int i = 0; i < 100; ++i)
        lane.run([&] { ++ran; });
    // This outer wait is ended by endWaits as well and may return false although the inner one has
    // finished, so the flag is read once more.
    ASSERT_TRUE(hub.waitUntil([&] { return innerEnded; }, 5000) || innerEnded);
    EXPECT_LT(took.elapsed(), 1000); // not the minute it asked for
    // Gives any piece still queued on the event loop the chance to run before the counter is
    // checked.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(lane.waiting(), 0);
    const qint64 t0 = Platform::clock().monotonicMs();
    EXPECT_FALSE(hub.waitUntil([] { return false; }, 60000)); // a wait started now ends at once
    EXPECT_LT(Platform::clock().monotonicMs() - t0, 100);
    // The ended state lasts until this call; afterwards the lane takes new work and the counter
    // goes from 1 to 2.
    hub.resumeWaits();
    lane.run([&] { ++ran; });
    EXPECT_TRUE(hub.waitUntil([&] { return ran == 2; }, 1000));
}
