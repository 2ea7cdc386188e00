// Real playback through SDL2_mixer: the tests run with SDL's dummy driver, which takes the
// sound as fast as a sound card would, so a 1.5 s file takes 1.5 s.
#include "scheduler/mci.h"
#include "scheduler/mcisdl.h"
#include "scheduler/multimedia.h"
#include "platform/system/clock.h"
#include "platform/system/timerhub.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

using namespace modMultimedia;

namespace {

// ROVUZU_TEST_FIXTURES has to expand to a string literal, because it is joined to "/sound/" at
// compile time. The trailing slash lets open() append a bare file name.
const QString kFixtures = QStringLiteral(ROVUZU_TEST_FIXTURES "/sound/");

// Gives each test its own Devices and one media record that points to it. The record takes the
// address of devices, which is declared before it and so outlives it. Results are compared as
// texts: a call that worked returns "Success", otherwise the error text shows up in the failed
// check.
class SoundTest : public ::testing::Test {
protected:
    // Runs once for the suite, not before each test. Whether the sound device is open is static
    // state of the backend, so it carries over from one test to the next.
    static void SetUpTestSuite() { Mci::SdlSoundBackend::ensureDevice(); }
    // Runs also when an ASSERT has left the test early, so a sound still playing there does not go
    // on into the next test.
    void TearDown() override { devices.closeAll(); }

    // Polls the mode every 10 ms until it is no longer "playing" or "paused"; returns the time
    // it took and keeps every position read.
    qint64 waitForEnd(qint64 limitMs = 10000)
    {
        QElapsedTimer t;
        t.start();
        for (;;) {
            const QString mode = GetMediaMode(media);
            // "stopped" ends the wait, and so does "ERROR", so a record that failed to open
            // returns at once instead of using up the limit.
            if (mode != QLatin1String("playing") && mode != QLatin1String("paused"))
                return t.elapsed();
            // The mode is read before the position, so a sound may end between the two calls and
            // the last entry can already be the end position.
            positions << GetMediaPosition(media);
            // -1 marks a sound that did not end in time. It lies far outside the ranges the
            // callers check, so a hang fails the test instead of blocking it. A pause nobody
            // resumes ends here too.
            if (t.elapsed() > limitMs)
                return -1;
            QThread::msleep(10);
        }
    }
    // The same device type is passed for .wav and .mp3 files. The returned text is the result of
    // OpenMedia, for the caller to check.
    QString open(const QString &name) { return OpenMedia(0, media, kFixtures + name, QStringLiteral("MPEGVideo")); }

    Mci::Devices devices; // SDL2_mixer
    MediaRecord media{QStringLiteral("DozadeMP3"), &devices};
    // Grows over all calls of waitForEnd() in a test. A test that looks at the positions of a
    // later playback has to clear it first.
    QList<qint32> positions;
};

TEST_F(SoundTest, Mp3PlaysInRealTimeWithTheDummyDriver)
{
    ASSERT_EQ(open(QStringLiteral("tone-1500ms.mp3")), QStringLiteral("Success"));
    EXPECT_EQ(Mci::SdlSoundBackend::driverName(), QStringLiteral("dummy"));
    const qint32 length = GetMediaLength(media);
    EXPECT_GE(length, 1500); // the encoder adds a few frames of padding
    EXPECT_LE(length, 1650);
    ASSERT_EQ(PlayMedia(media, QString(), QString()), QStringLiteral("Success"));
    const qint64 took = waitForEnd();
    // The tolerance follows the real length: for 1500 ms it is 150 ms either way. Playback that
    // skips through the file, or a wait that returns -1, falls outside.
    EXPECT_NEAR(static_cast<double>(took), length, length * 0.1);
    // Reading every 10 ms gives at most about 150 positions in 1.5 s. Asking for more than 50
    // leaves room for sleeps that last longer on a busy machine.
    ASSERT_GT(positions.size(), 50);
    // Equal neighbours count as sorted, so a position that stands still between two reads is
    // accepted; one that goes back is not.
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    // The middle reading must lie in the middle half of the sound, for 1500 ms between 375 and
    // 1125. A position that stays at 0 and then jumps to the end would pass the sorting check but
    // not this one.
    EXPECT_GT(positions[positions.size() / 2], length / 4);
    EXPECT_LT(positions[positions.size() / 2], length * 3 / 4);
    EXPECT_EQ(GetMediaMode(media), QStringLiteral("stopped"));
    // After a natural end the position stays at the length and does not return to 0.
    EXPECT_EQ(GetMediaPosition(media), length);
    EXPECT_EQ(CloseMedia(media), QStringLiteral("Success"));
}

TEST_F(SoundTest, WavPlaysExactlyBetweenItsPositions)
{
    ASSERT_EQ(open(QStringLiteral("tone-1500ms.wav")), QStringLiteral("Success"));
    EXPECT_EQ(GetMediaLength(media), 1500);
    // Start and end are passed as texts in milliseconds; an empty text, as in the other tests,
    // means the start or the end of the file.
    ASSERT_EQ(PlayMedia(media, QStringLiteral("500"), QStringLiteral("1000")), QStringLiteral("Success"));
    const qint64 took = waitForEnd();
    // From 500 to 1000 is 500 ms of sound. The 120 ms allowed either way cover the polling step
    // and the buffering of the output.
    EXPECT_NEAR(static_cast<double>(took), 500, 120);
    // Checked with ASSERT because first() must not be called on an empty list.
    ASSERT_FALSE(positions.isEmpty());
    EXPECT_GE(positions.first(), 500);
    EXPECT_LT(positions.first(), 600);
    EXPECT_EQ(GetMediaPosition(media), 1000);
}

TEST_F(SoundTest, Mp3StartsAtTheGivenPositionAndStopsAtTheEndPosition)
{
    ASSERT_EQ(open(QStringLiteral("tone-1500ms.mp3")), QStringLiteral("Success"));
    ASSERT_EQ(PlayMedia(media, QStringLiteral("700"), QStringLiteral("1100")), QStringLiteral("Success"));
    const qint64 took = waitForEnd();
    // 1100 - 700 = 400 ms. Playing from the beginning to 1100 would take far longer than the 520
    // ms allowed.
    EXPECT_NEAR(static_cast<double>(took), 400, 120);
    EXPECT_GE(positions.first(), 700);
    EXPECT_EQ(GetMediaPosition(media), 1100);
}

TEST_F(SoundTest, PauseHoldsThePositionAndResumeGoesOnFromIt)
{
    ASSERT_EQ(open(QStringLiteral("tone-1500ms.wav")), QStringLiteral("Success"));
    QElapsedTimer t;
    // Started before the playback, so it also covers the sleeps, which the return value of
    // waitForEnd() does not.
    t.start();
    ASSERT_EQ(PlayMedia(media, QString(), QStringLiteral("800")), QStringLiteral("Success"));
    QThread::msleep(300);
    EXPECT_EQ(PauseMedia(media), QStringLiteral("Success"));
    EXPECT_EQ(GetMediaMode(media), QStringLiteral("paused"));
    const qint32 held = GetMediaPosition(media);
    QThread::msleep(400);
    EXPECT_EQ(GetMediaMode(media), QStringLiteral("paused"));
    // Compared exactly: 400 ms of real time must not move a paused position at all.
    EXPECT_EQ(GetMediaPosition(media), held);
    EXPECT_NEAR(held, 300, 120);
    EXPECT_EQ(ResumeMedia(media), QStringLiteral("Success"));
    waitForEnd();
    // About 300 ms played, 400 ms paused and the remaining 500 ms up to position 800 make 1200 ms.
    // Resuming from the start would give about 1500.
    EXPECT_NEAR(static_cast<double>(t.elapsed()), 1200, 120);
    EXPECT_EQ(GetMediaPosition(media), 800);
}

TEST_F(SoundTest, SilencedPlaybackStillTakesItsTime)
{
    ASSERT_EQ(open(QStringLiteral("tone-1500ms.wav")), QStringLiteral("Success"));
    // Switched off before the playback starts, so the whole 600 ms run silent; the end must still
    // come by time and not at once.
    ASSERT_EQ(SetMediaAudio(media, false), QStringLiteral("Success"));
    ASSERT_EQ(PlayMedia(media, QString(), QStringLiteral("600")), QStringLiteral("Success"));
    EXPECT_NEAR(static_cast<double>(waitForEnd()), 600, 120);
}

TEST_F(SoundTest, StopEndsAtOnceAndAnotherDeviceReplacesTheSound)
{
    ASSERT_EQ(open(QStringLiteral("tone-1500ms.mp3")), QStringLiteral("Success"));
    ASSERT_EQ(PlayMedia(media, QString(), QString()), QStringLiteral("Success"));
    QThread::msleep(200);
    EXPECT_EQ(StopMedia(media), QStringLiteral("Success"));
    EXPECT_EQ(GetMediaMode(media), QStringLiteral("stopped"));
    // A stop keeps the position reached, about 200 here, unlike a natural end, which leaves it at
    // the length.
    EXPECT_NEAR(GetMediaPosition(media), 200, 120);

    // A second record under another name in the same Devices, so both compete for the one sound
    // output.
    MediaRecord other{QStringLiteral("Other"), &devices};
    ASSERT_EQ(OpenMedia(0, other, kFixtures + QStringLiteral("tone-1500ms.wav"), QStringLiteral("waveaudio")),
              QStringLiteral("Success"));
    ASSERT_EQ(PlayMedia(media, QString(), QString()), QStringLiteral("Success"));
    QThread::msleep(100);
    ASSERT_EQ(PlayMedia(other, QString(), QStringLiteral("300")), QStringLiteral("Success"));
    // Starting the second sound stopped the first without a StopMedia call: only one of them plays
    // at a time.
    EXPECT_EQ(GetMediaMode(media), QStringLiteral("stopped"));
    EXPECT_EQ(GetMediaMode(other), QStringLiteral("playing"));
    CloseMedia(other);
}

TEST_F(SoundTest, TheDeviceRestsAfterAQuietPeriodAndOpensAgainForTheNextSound)
{
    // the quiet period runs on the timer hub: here in virtual time, while the sounds play for real
    Platform::VirtualClock clock;
    Platform::TimerHub &hub = Platform::TimerHub::instance();
    // The hub is shared by the whole process while the clock is local to this test, so the hub is
    // switched back at the end, before the clock goes.
    hub.useVirtualTime(&clock);
    ASSERT_EQ(open(QStringLiteral("tone-1500ms.mp3")), QStringLiteral("Success"));
    ASSERT_TRUE(Mci::SdlSoundBackend::deviceOpen());
    ASSERT_EQ(PlayMedia(media, QStringLiteral("1200"), QString()), QStringLiteral("Success"));
    waitForEnd();

    // sounds that follow each other within the period keep the device
    hub.advance(20000);
    EXPECT_TRUE(Mci::SdlSoundBackend::deviceOpen());
    ASSERT_EQ(PlayMedia(media, QStringLiteral("1200"), QString()), QStringLiteral("Success"));
    waitForEnd();
    // The period counts from the last sound, not the first: 20000 + 29999 ms have passed since the
    // first one ended, and the device is still open one millisecond before the limit.
    hub.advance(Mci::SdlSoundBackend::QuietPeriodMs - 1);
    EXPECT_TRUE(Mci::SdlSoundBackend::deviceOpen());
    hub.advance(1);
    EXPECT_FALSE(Mci::SdlSoundBackend::deviceOpen()); // 30 s without a sound

    // the sound opened before the rest plays again, for real, on the device opened for it
    ASSERT_EQ(PlayMedia(media, QStringLiteral("1000"), QString()), QStringLiteral("Success"));
    EXPECT_TRUE(Mci::SdlSoundBackend::deviceOpen());
    EXPECT_EQ(GetMediaMode(media), QStringLiteral("playing"));
    // The earlier waits started at 1200 and left their readings here; without clearing, first()
    // would be one of those.
    positions.clear();
    const qint64 took = waitForEnd();
    // From 1000 to the end are 500 to 650 ms. The lower bound shows that the sound really played,
    // the upper one that it did not start again from 0.
    EXPECT_GT(took, 300);
    EXPECT_LT(took, 1500);
    ASSERT_FALSE(positions.isEmpty());
    EXPECT_GE(positions.first(), 1000);

    // a sound still playing when the period is over keeps the device; it rests after the end
    ASSERT_EQ(PlayMedia(media, QString(), QString()), QStringLiteral("Success"));
    // Virtual time jumps 35 s in an instant of real time, so the 1.5 s sound is still playing when
    // the period runs out.
    hub.advance(Mci::SdlSoundBackend::QuietPeriodMs + 5000);
    EXPECT_TRUE(Mci::SdlSoundBackend::deviceOpen());
    EXPECT_EQ(GetMediaMode(media), QStringLiteral("playing"));
    waitForEnd();
    hub.advance(Mci::SdlSoundBackend::QuietPeriodMs);
    EXPECT_FALSE(Mci::SdlSoundBackend::deviceOpen());
    hub.useVirtualTime(nullptr);
}

TEST_F(SoundTest, BadFilesNeitherCrashNorHang)
{
    for (const char *name : {"empty.mp3", "not-audio.mp3", "truncated.wav", "truncated.mp3"}) {
        SCOPED_TRACE(name);
        positions.clear();
        const QString opened = open(QString::fromLatin1(name));
        if (opened != QLatin1String("Success")) {
            EXPECT_EQ(opened, Mci::GetErrorString(Mci::ErrInvalidFile));
            // A file that could not be opened reports "ERROR" rather than "stopped", and playing
            // it must fail as well.
            EXPECT_EQ(GetMediaMode(media), QStringLiteral("ERROR"));
            EXPECT_NE(PlayMedia(media, QString(), QString()), QStringLiteral("Success"));
            continue;
        }
        // what is there plays and ends; the file is cut short, so it ends before 1.5 s
        const QString played = PlayMedia(media, QString(), QString());
        // A damaged file that opens may still refuse to play. Both outcomes are accepted, as long
        // as closing works afterwards.
        if (played == QLatin1String("Success")) {
            const qint64 took = waitForEnd(3000);
            // waitForEnd() returns -1 after 3 s, so this is the check against hanging.
            EXPECT_GE(took, 0);
            EXPECT_LT(took, 1400);
        }
        EXPECT_EQ(CloseMedia(media), QStringLiteral("Success"));
    }
    // The loop accepts either outcome for every name. These two files hold no sound at all, so
    // here the refusal is required.
    EXPECT_EQ(open(QStringLiteral("empty.mp3")), Mci::GetErrorString(Mci::ErrInvalidFile));
    EXPECT_EQ(open(QStringLiteral("not-audio.mp3")), Mci::GetErrorString(Mci::ErrInvalidFile));
}

} // namespace
