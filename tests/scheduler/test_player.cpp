// The Play call end to end: real files through SDL's dummy driver in real time, the mixer in
// memory, and a host that records what the windows would show.
#include "core/common.h"
#include "core/log.h"
#include "core/msgbox.h"
#include "platform/devices/fakemixer.h"
#include "platform/devices/mixer.h"
#include "platform/system/clock.h"
#include "platform/system/paths.h"
#include "platform/system/timerhub.h"
#include "scheduler/mci.h"
#include "scheduler/mcisdl.h"
#include "scheduler/multimedia.h"
#include "scheduler/player.h"
#include "support/programfolder.h"
#include "support/testmain.h"

#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

using namespace MixerModule;

namespace {

const QString kMp3 = QStringLiteral(ROVUZU_TEST_FIXTURES "/sound/tone-1500ms.mp3");
const QString kWav = QStringLiteral(ROVUZU_TEST_FIXTURES "/sound/tone-1500ms.wav");
// Timer ticks and the audio thread of a busy machine run late by some tens of milliseconds.
constexpr double kSlack = 150;

// Stands in for the windows: calls that would change the display are stored or counted, while own
// and slider are the answers the player gets when it asks about the volume. onProgress runs inside
// ProgressBar, so a test can look at the mixer while Play is still waiting.
struct Recorder : PlayerHost {
    QList<std::pair<qint32, float>> progress;
    QStringList captions; // "button=english"
    int resets = 0;
    int lectureStops = 0;
    bool own = false;
    qint32 slider = 0;
    std::function<void()> onProgress;

    void ProgressBar(qint32 position, float length) override
    {
        progress.append({position, length});
        if (onProgress)
            onProgress();
    }
    void ProgressBarReset() override { ++resets; }
    void SetPreviewCaption(const QString &button, const QString &, const QString &english) override
    {
        captions << button + u'=' + english;
    }
    void StopLectureStream() override { ++lectureStops; }
    bool OwnVolume() const override { return own; }
    qint32 SliderVolume() const override { return slider; }
};

// Runs fn once, ms from now, inside whatever wait is running then.
std::unique_ptr<Platform::HubTimer> after(int ms, std::function<void()> fn)
{
    // The caller has to keep the returned timer: dropping it before ms have passed takes the
    // callback with it. The callback reaches its own timer through the raw pointer, because the
    // owning pointer is moved out to the caller.
    auto t = std::make_unique<Platform::HubTimer>(QStringLiteral("test"));
    Platform::HubTimer *raw = t.get();
    t->setInterval(ms);
    t->onTick = [raw, fn = std::move(fn)] {
        // Switched off before fn runs, because fn may itself start a Play that waits and lets
        // timers tick; a timer still enabled could then fire again inside that wait.
        raw->setEnabled(false);
        fn();
    };
    t->setEnabled(true);
    return t;
}

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        auto f = Platform::FakeMixerSystem::standard();
        // The raw pointer is taken before ownership moves to the mixer module, and it is good only
        // while this fake stays installed. A test that calls setSystem again must not use raw()
        // afterwards.
        mixer = f.get();
        setSystem(std::move(f));
        ASSERT_TRUE(OpenMixer(0));
        SetVolume(MasterVolume, 30);
        SetVolume(WaveVolume, 70);
        program.ProgramReady = true;
        player().setProgramState(&program);
        player().setState(&state);
        player().setHost(&host);
        player().StopPlaying.setEnabled(false);
        player().Sound.commandObserver = [this](const QString &c) { sent << c; };
    }
    void TearDown() override
    {
        // Observer and host are detached first, so the closing mpStop is neither recorded nor
        // shown to the host. The state pointers are cleared after the stop and after the hold
        // timer is off, as that timer's tick clears a flag in the state. Clearing them matters
        // because player_ is declared before state, program and host and is therefore destroyed
        // after them.
        player().Sound.commandObserver = nullptr;
        player().setHost(nullptr);
        player().mpStop();
        player().StopPlaying.setEnabled(false);
        player().setState(nullptr);
        player().setProgramState(nullptr);
        setSystem(std::make_unique<Platform::FakeMixerSystem>());
    }
    frmPlayer &player() { return player_; }
    frmPlayer player_; // the player under test, as the program's wiring owns one
    // Blocks as Play does and returns the real milliseconds it took. Empty from and to mean the
    // whole file; a volume of -1 asks for no level, so the slider is used if the host has its own
    // volume and the mixer is left alone otherwise.
    qint64 play(const QString &file, const QString &from = QString(), const QString &to = QString(), float volume = -1)
    {
        QElapsedTimer t;
        t.start();
        player().Play(file, from, to, volume);
        return t.elapsed();
    }
    QString playCommand() const
    {
        for (const QString &c : sent)
            if (c.startsWith(QLatin1String("play ")))
                return c;
        return QString();
    }
    // Reads the fake's stored control value directly instead of the percentage from GetVolume. One
    // percent is 655 raw units, so 40 % reads 26200.
    quint32 raw(quint32 componentType) { return mixer->at(componentType, MIXERCONTROL_CONTROLTYPE_VOLUME).value; }

    TestSupport::FreshProgramFolder home;
    Common::PlayerState state;
    Common::ProgramState program;
    Platform::FakeMixerSystem *mixer = nullptr;
    Recorder host;
    Common::MsgBoxes msgBoxes; // the test's own record of the boxes shown
    QStringList sent;
};

TEST_F(PlayerTest, PlaysTheWholeFileAndWaitsForIt)
{
    const qint64 took = play(kMp3);
    ASSERT_FALSE(host.progress.isEmpty());
    const float length = host.progress.first().second;
    EXPECT_GE(length, 1500);
    EXPECT_LE(length, 1650);
    // the 250 ms pause, then the file in real time
    EXPECT_NEAR(static_cast<double>(took), 250 + length, length * 0.1);
    EXPECT_EQ(playCommand(), QStringLiteral("play DozadeMP3 from 0 to %1").arg(length));
    EXPECT_GT(host.progress.size(), 50); // polled about every 10 ms
    qint32 last = -1;
    for (auto [position, len] : host.progress) {
        EXPECT_GE(position, last);
        last = position;
    }
    EXPECT_GT(last, length * 0.9);

    EXPECT_FALSE(state.PlayerBusy);
    EXPECT_FALSE(state.PlayStopped); // it ran to its end
    // Play has returned, yet the flag is still set: the StopPlaying timer, now running, clears it
    // 7.5 s later.
    EXPECT_TRUE(state.PlayingFlags[0]);
    EXPECT_TRUE(player().StopPlaying.isEnabled());
    EXPECT_TRUE(player().Sound.openAliases().isEmpty());
    // buttons turned into "Stop" while it played and back to their names after
    ASSERT_GE(host.captions.size(), 10);
    EXPECT_EQ(host.captions.filter(QStringLiteral("=Stop")).size(), 5);
    EXPECT_EQ(host.captions.mid(host.captions.size() - 5).filter(QStringLiteral("=Stop")).size(), 0);
    EXPECT_TRUE(host.captions.contains(QStringLiteral("cmdPLayShour=Hear")));
    EXPECT_TRUE(host.captions.contains(QStringLiteral("cmdTakbeer=Takbir")));
    EXPECT_EQ(host.captions.last(), QStringLiteral("cmdTakbeer=Takbir"));
    EXPECT_GE(host.resets, 1);
    EXPECT_TRUE(msgBoxes.recent().isEmpty());
}

TEST_F(PlayerTest, AFractionFollowedByPercentStartsThatFarIntoTheFile)
{
    // The number before the percent sign is a share of the whole, not a count of hundredths: 4500
    // / 12772 becomes 0.352333228938303. With a reported length of 1536 ms the start is
    // floor(541.18) = 541, and the remaining 995 ms are what plays.
    const QString start = QString::number(4500.0 / 12772.0, 'g', 15) + u'%';
    const qint64 took = play(kMp3, start);
    ASSERT_FALSE(host.progress.isEmpty());
    const float length = host.progress.first().second;
    const qint64 from = static_cast<qint64>(std::floor(0.352333228938303 * length));
    EXPECT_EQ(playCommand(), QStringLiteral("play DozadeMP3 from %1 to %2").arg(from).arg(length));
    EXPECT_GE(host.progress.first().first, from);
    EXPECT_NEAR(static_cast<double>(took), 250 + (length - from), length * 0.1);
}

TEST_F(PlayerTest, StartsThatCannotPlayReturnAtOnceAndLeaveTheMixer)
{
    struct Case {
        QString file;
        QString from;
    } cases[] = {
        {kMp3, QStringLiteral("50%")},                             // fifty times the length
        {home.filePath(QStringLiteral("missing.mp3")), QString()}, // no such file
        {QStringLiteral(ROVUZU_TEST_FIXTURES "/sound/not-audio.mp3"), QString()},
        {QStringLiteral(ROVUZU_TEST_FIXTURES "/sound/empty.mp3"), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString() + " " + c.from.toStdString());
        state.PlayStopped = false;
        // A volume of 25 would put both lines at 100 %, so a failed start that changed the mixer
        // without restoring it would miss the 30 and 70 below. The time limit is the 250 ms pause
        // plus slack, which leaves no room for waiting on a sound.
        const qint64 took = play(c.file, c.from, QString(), 25);
        EXPECT_LT(took, 250 + kSlack);
        EXPECT_TRUE(host.progress.isEmpty());
        EXPECT_FALSE(state.PlayerBusy);
        EXPECT_FALSE(state.PlayStopped);
        EXPECT_EQ(GetVolume(MasterVolume), 30);
        EXPECT_EQ(GetVolume(WaveVolume), 70);
        EXPECT_TRUE(msgBoxes.recent().isEmpty()); // a missing file plays nothing and says nothing
    }
}

TEST_F(PlayerTest, VolumeRulesDuringPlaybackAndTheLevelsAfterIt)
{
    // Volumes run from 0 to 25 and are multiplied by 4 to get a percentage, which is rounded and
    // then multiplied by 655: 12.625 gives 50.5, then 50, then 32750. A volume of 30 gives 120 %
    // or 78600, more than the control takes, hence 65535. A slider of 10 gives 40 % or 26200.
    struct Case {
        float volume;
        bool own;
        qint32 slider;
        quint32 during; // raw value on both lines; 0xFFFFFFFF: untouched
    } cases[] = {
        {25, false, 0, 65500}, // 100 %
        {0, false, 0, 0},
        {12.625f, false, 0, 50 * 655}, // 50.5 % rounds to the even 50
        {30, false, 0, 65535},         // above the top: clamped to the control's maximum
        {-1, true, 10, 40 * 655},      // the slider, times 4
        {-1, false, 10, 0xFFFFFFFF},   // the user's own level
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.volume);
        host.progress.clear();
        host.own = c.own;
        host.slider = c.slider;
        // No case expects a raw value of 1, so a callback that never ran is caught even in the
        // silent case, where 0 is the right answer.
        quint32 master = 1, wave = 1;
        // The lambda refers to variables of this pass, so it has to be replaced by the next pass
        // or cleared after the loop before another playback could call it.
        host.onProgress = [&] {
            master = raw(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS);
            wave = raw(MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT);
        };
        play(kWav, QString(), QStringLiteral("200"), c.volume);
        ASSERT_FALSE(host.progress.isEmpty());
        if (c.during == 0xFFFFFFFF) {
            EXPECT_EQ(master, 30u * 655);
            EXPECT_EQ(wave, 70u * 655);
        } else {
            EXPECT_EQ(master, c.during);
            EXPECT_EQ(wave, c.during);
        }
        EXPECT_EQ(GetVolume(MasterVolume), 30);
        EXPECT_EQ(GetVolume(WaveVolume), 70);
    }
    host.onProgress = nullptr;
}

TEST_F(PlayerTest, WithoutAMixerPlaybackGoesOn)
{
    // A fake built without standard() offers nothing that OpenMixer can open, so the volume of 25
    // passed to Play has no control to act on. The sound must still take its 250 ms pause plus 300
    // ms.
    setSystem(std::make_unique<Platform::FakeMixerSystem>());
    ASSERT_FALSE(OpenMixer(5));
    const qint64 took = play(kWav, QString(), QStringLiteral("300"), 25);
    EXPECT_NEAR(static_cast<double>(took), 550, kSlack);
    EXPECT_FALSE(host.progress.isEmpty());
}

TEST_F(PlayerTest, MutedSoundPlaysSilentlyForItsFullLength)
{
    state.MuteSound = true;
    const qint64 took = play(kWav, QString(), QStringLiteral("600"));
    EXPECT_TRUE(sent.contains(QStringLiteral("set DozadeMP3 audio all off")));
    EXPECT_NEAR(static_cast<double>(took), 850, kSlack);
    state.MuteSound = false;
    sent.clear();
    play(kWav, QString(), QStringLiteral("100"));
    EXPECT_TRUE(sent.contains(QStringLiteral("set DozadeMP3 audio all on")));
}

TEST_F(PlayerTest, StopReturnsThePlayAtOnceAndThePlayingFlagClearsLater)
{
    state.PlayingFlags[1] = true; // the lecture stream plays: the player stops it first
    QElapsedTimer stopped;
    auto t = after(600, [&] {
        stopped.start();
        player().StopMP3();
    });
    const qint64 took = play(kMp3);
    EXPECT_LT(stopped.elapsed(), 100);
    EXPECT_NEAR(static_cast<double>(took), 600, kSlack);
    EXPECT_EQ(host.lectureStops, 1);
    EXPECT_TRUE(state.PlayStopped);
    EXPECT_FALSE(state.PlayerBusy);
    EXPECT_TRUE(state.PlayingFlags[0]);

    // 7.5 s after the stop the hold timer clears the flag, once
    Platform::VirtualClock clock;
    // The hold timer was started in real time and is carried on by the virtual clock, so 7.5 s
    // pass without waiting. 7499 and then 2 more milliseconds put the checks on either side of
    // 7500.
    Platform::TimerHub::instance().useVirtualTime(&clock);
    Platform::TimerHub::instance().advance(7499);
    EXPECT_TRUE(state.PlayingFlags[0]);
    Platform::TimerHub::instance().advance(2);
    EXPECT_FALSE(state.PlayingFlags[0]);
    EXPECT_FALSE(player().StopPlaying.isEnabled());
    Platform::TimerHub::instance().useVirtualTime(nullptr);
}

TEST_F(PlayerTest, ANewPlayStartedWithinTheHoldKeepsTheFlag)
{
    play(kWav, QString(), QStringLiteral("100"));
    EXPECT_TRUE(player().StopPlaying.isEnabled());
    Platform::VirtualClock clock;
    Platform::TimerHub::instance().useVirtualTime(&clock);
    Platform::TimerHub::instance().advance(5000);
    EXPECT_TRUE(state.PlayingFlags[0]);
    // Playback needs real time, so the hub leaves the virtual clock for it and returns to it
    // afterwards. 5000 of the 7500 ms have gone by; an old hold that kept running would clear the
    // flag 2500 ms later.
    Platform::TimerHub::instance().useVirtualTime(nullptr);
    // a playback in between cancels the pending clearing and starts the hold anew at its stop
    auto t = after(100, [&] { EXPECT_FALSE(player().StopPlaying.isEnabled()); });
    play(kWav, QString(), QStringLiteral("200"));
    Platform::TimerHub::instance().useVirtualTime(&clock);
    // By 7000 ms the old hold would long have ended, so a flag still set proves that the count
    // began again; 7600 is past the new end.
    Platform::TimerHub::instance().advance(7000);
    EXPECT_TRUE(state.PlayingFlags[0]);
    Platform::TimerHub::instance().advance(600);
    EXPECT_FALSE(state.PlayingFlags[0]);
    Platform::TimerHub::instance().useVirtualTime(nullptr);
}

TEST_F(PlayerTest, ANestedPlayReplacesTheSoundAndTheEarlierCallReturnsAfterIt)
{
    QStringList order;
    // This fires inside the wait of the outer Play, so the inner Play sits on top of it on the
    // call stack and the outer one cannot return first.
    auto t = after(500, [&] {
        order << QStringLiteral("inner start");
        EXPECT_TRUE(state.PlayerBusy);
        EXPECT_EQ(GetVolume(MasterVolume), 100); // the outer sound's level
        play(kWav, QString(), QStringLiteral("400"), 10);
        order << QStringLiteral("inner end");
    });
    QElapsedTimer clock;
    clock.start();
    play(kMp3, QString(), QString(), 25);
    order << QStringLiteral("outer end");
    EXPECT_EQ(order,
              (QStringList{QStringLiteral("inner start"), QStringLiteral("inner end"), QStringLiteral("outer end")}));
    // the outer sound ended when the inner one began: 500 + 250 + 400, not the 1.5 s file
    EXPECT_NEAR(static_cast<double>(clock.elapsed()), 1150, kSlack);
    EXPECT_TRUE(state.PlayStopped);
    EXPECT_FALSE(state.PlayerBusy);
    // The levels must go back to those from before both sounds, not to the 100 % that the outer
    // sound had set when the inner one began.
    EXPECT_EQ(GetVolume(MasterVolume), 30);
    EXPECT_EQ(GetVolume(WaveVolume), 70);
    EXPECT_TRUE(player().Sound.openAliases().isEmpty());
    EXPECT_TRUE(msgBoxes.recent().isEmpty());
}

TEST_F(PlayerTest, APausedSoundKeepsTheCallerWaitingAndResumesWhereItWas)
{
    QString modeWhilePaused;
    qint32 heldAt = -1;
    // Both timers count from before the play: pausing at 500 ms is 250 ms into the sound, and
    // resuming at 900 ms makes the hold 400 ms long, which is added to the 250 + 800 of an
    // unbroken play.
    auto p = after(500, [&] { player().PauseMP3(); });
    auto r = after(900, [&] {
        modeWhilePaused = modMultimedia::GetMediaMode(player().PlayerAlias);
        heldAt = modMultimedia::GetMediaPosition(player().PlayerAlias);
        player().ResumeMP3();
    });
    const qint64 took = play(kWav, QString(), QStringLiteral("800"));
    EXPECT_EQ(modeWhilePaused, QStringLiteral("paused"));
    EXPECT_NEAR(heldAt, 250, kSlack);
    EXPECT_NEAR(static_cast<double>(took), 250 + 800 + 400, kSlack);
    EXPECT_FALSE(state.PlayStopped);
}

TEST_F(PlayerTest, TheProgramClosingEndsTheWait)
{
    auto t = after(500, [this] { program.Closing = true; });
    const qint64 took = play(kMp3);
    EXPECT_NEAR(static_cast<double>(took), 500, kSlack);
    EXPECT_TRUE(state.PlayStopped);
    // Each flag is lowered before the next play, because one still raised would end that wait by
    // itself and hide whether the next flag works.
    program.Closing = false;
    auto u = after(450, [this] { program.UpdatesWindowOpen = true; });
    EXPECT_NEAR(static_cast<double>(play(kMp3)), 450, kSlack);
    program.UpdatesWindowOpen = false;
    auto v = after(300, [this] { program.Upgrading = true; });
    EXPECT_NEAR(static_cast<double>(play(kMp3)), 300, kSlack);
}

TEST_F(PlayerTest, NothingPlaysBeforeTheStartUpHasFinished)
{
    program.ProgramReady = false;
    // The limit is below the 250 ms pause, so the readiness check has to come before that pause as
    // well as before the first command.
    EXPECT_LT(play(kMp3), 50);
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_FALSE(state.PlayingFlags[0]);
}

TEST_F(PlayerTest, FileNamesInTheProgramFolderAreFoundCaseBlind)
{
    ASSERT_TRUE(QFile::copy(kWav, home.filePath(QStringLiteral("Ring.Wav"))));
    const qint64 took = play(Platform::Paths::inProgram(QStringLiteral("RING.wav")), QString(), QStringLiteral("300"));
    EXPECT_NEAR(static_cast<double>(took), 550, kSlack);
    EXPECT_FALSE(host.progress.isEmpty());
}

TEST_F(PlayerTest, ALoadWithoutThePlayerStateIsAWiringFault)
{
    player().setState(nullptr);
    EXPECT_THROW(player().Form_Load(), std::logic_error);
    // Put back so that the next exception can only be due to the missing program state.
    player().setState(&state);
    player().setProgramState(nullptr);
    EXPECT_THROW(player().Play(kWav, QString(), QString(), -1), std::logic_error);
    EXPECT_TRUE(sent.isEmpty());
    player().setProgramState(&program);
}

TEST_F(PlayerTest, LogLinesAndTheDriverEntries)
{
    program.LoggingOn = true;
    Common::DebugLog debugLog(program);
    player().Form_Load();
    EXPECT_EQ(modMultimedia::GetMCIDriver(QStringLiteral("MPEGVideo")), QStringLiteral("mciqtz.drv"));
    EXPECT_EQ(modMultimedia::GetMCIDriver(QStringLiteral("sequencer")), QStringLiteral("mciseq.drv"));
    EXPECT_EQ(modMultimedia::GetMCIDriver(QStringLiteral("avivideo")), QStringLiteral("mciavi.drv"));
    play(kWav, QString(), QStringLiteral("50"));
    QFile log(Common::logFilePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    QStringList lines;
    // The first 20 bytes of each line are cut off and lines no longer than that are skipped, so
    // only the message text is compared.
    for (const QByteArray &l : log.readAll().split('\n'))
        if (l.size() > 20)
            lines << QString::fromUtf8(l.mid(20)).trimmed();
    // Form_Load accounts for the first four lines. One play then stops and closes whatever was
    // open, opens the file, plays it, and stops and closes again before it exits. The comparison
    // is exact, so the spelling and order of the messages are part of the test.
    const QStringList expected = {QStringLiteral("Stop Entered"),         QStringLiteral("Stop Exited"),
                                  QStringLiteral("Close Entered"),        QStringLiteral("Close Exited"),
                                  QStringLiteral("Play Entered ") + kWav, QStringLiteral("Stop Entered"),
                                  QStringLiteral("Stop Exited"),          QStringLiteral("Close Entered"),
                                  QStringLiteral("Close Exited"),         QStringLiteral("OpenMP3 Entered ") + kWav,
                                  QStringLiteral("OpenMP3 Exited"),       QStringLiteral("PalyMP3 Entered"),
                                  QStringLiteral("PalyMP3 Exited"),       QStringLiteral("Stop Entered"),
                                  QStringLiteral("Stop Exited"),          QStringLiteral("Close Entered"),
                                  QStringLiteral("Close Exited"),         QStringLiteral("Play Exited")};
    EXPECT_EQ(lines, expected);
}

// The sound device opens once per process; its start-up is not what the tests time.
const TestSupport::BeforeTests openDevice([] {
    Mci::SdlSoundBackend::ensureDevice();
    return true;
});

} // namespace
