// The command layer and its procedures, against a sound backend in memory: which command text
// each procedure sends, what it answers, and how the command strings are checked.
#include "platform/system/paths.h"
#include "scheduler/mci.h"
#include "scheduler/multimedia.h"
#include "support/programfolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace modMultimedia;

namespace {

// The state lives outside the sound object because the device set owns and destroys its sounds,
// while a test still has to read what was done to them. Tests read it (from, to, active) and also
// write it (position) to steer the next status answer. All sounds opened by one backend share one
// instance.
struct FakeState {
    qint64 length = 12772;
    qint64 position = 0;
    // -1 means that no play has reached the sound yet; 0 could not mark that, since it is a valid
    // start.
    qint64 from = -1, to = -1;
    bool active = false, paused = false, on = true;
    int left = 1000, right = 1000;
    int opened = 0;
};

class FakeSound : public Mci::Sound {
public:
    explicit FakeSound(FakeState &s) : s_(s) {}
    qint64 lengthMs() const override { return s_.length; }
    // No time passes in this sound: the position stays at the start until a test writes it, and
    // the sound stays active until stop, so playback never ends by itself.
    bool play(qint64 f, qint64 t) override
    {
        s_.from = f;
        s_.to = t;
        s_.position = f;
        s_.active = true;
        s_.paused = false;
        return true;
    }
    // A paused sound stays active, so "paused" is both flags set and "stopped" is both clear.
    // Pausing a sound that does not play leaves it stopped.
    void pause() override { s_.paused = s_.active; }
    void resume() override { s_.paused = false; }
    void stop() override { s_.active = s_.paused = false; }
    bool isActive() override { return s_.active; }
    bool isPaused() const override { return s_.paused; }
    qint64 positionMs() override { return s_.position; }
    void setVolume(int l, int r) override { s_.left = l, s_.right = r; }
    void setAudioOn(bool on) override { s_.on = on; }

private:
    // Only a reference is held, so the FakeState must outlive the backend and each sound it made.
    FakeState &s_;
};

class FakeBackend : public Mci::SoundBackend {
public:
    explicit FakeBackend(FakeState &s) : s_(s) {}
    // An empty file stands for one that cannot be decoded. QFileInfo also gives size 0 for a file
    // that does not exist, so a missing file must be caught before the backend to get its own
    // error. Only successful opens are counted.
    std::unique_ptr<Mci::Sound> open(const QString &path, int &error) override
    {
        if (QFileInfo(path).size() == 0) {
            error = Mci::ErrInvalidFile;
            return nullptr;
        }
        ++s_.opened;
        return std::make_unique<FakeSound>(s_);
    }

private:
    FakeState &s_;
};

class MciTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        devices.commandObserver = [this](const QString &c) { sent << c; };
        // The folder and the file name both hold a space, so the path survives in a command only
        // when it is quoted.
        file = home.filePath(QStringLiteral("My Sounds/athan one.mp3"));
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // These bytes just make the file non-empty, which is all FakeBackend asks. QFile's
        // destructor flushes and closes it when SetUp ends, before a test opens it.
        f.write("sound");
        media.Alias = QStringLiteral("DozadeMP3");
    }
    // Each call is a new attempt under the same alias, so it succeeds only while that alias is
    // free.
    QString open() { return OpenMedia(592, media, file, QStringLiteral("MPEGVideo")); }

    TestSupport::FreshProgramFolder home;
    // Must stay above devices: members are destroyed in reverse order, and a device set that ends
    // stops its sounds, which write to this state.
    FakeState state;
    Mci::Devices devices{std::make_unique<FakeBackend>(state)};
    QStringList sent;
    QString file;
    MediaRecord media{QString(), &devices};
};

TEST_F(MciTest, OpenNamesTheQuotedPathAndTheAlias)
{
    EXPECT_EQ(open(), QStringLiteral("Success"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0],
              QStringLiteral("open \"") + file
                  + QStringLiteral("\" type MPEGVideo Alias DozadeMP3 parent 592 Style 1073741824"));
    EXPECT_EQ(devices.openAliases(), QStringList{QStringLiteral("DozadeMP3")});
    // the alias is taken
    EXPECT_NE(open(), QStringLiteral("Success"));
    // A third attempt gives the same error, so the refused second one neither freed nor changed
    // the alias.
    EXPECT_EQ(open(), Mci::GetErrorString(Mci::ErrDuplicateAlias));
}

TEST_F(MciTest, FilesThatCannotOpenGiveTheErrorText)
{
    const QString missing =
        OpenMedia(1, media, home.filePath(QStringLiteral("nothing.mp3")), QStringLiteral("MPEGVideo"));
    EXPECT_EQ(missing, Mci::GetErrorString(Mci::ErrFileNotFound));
    // The command is sent even for a missing file, but with nothing between the two spaces where
    // the quoted path would stand.
    EXPECT_TRUE(sent.last().startsWith(QStringLiteral("open  type MPEGVideo Alias"))); // empty path
    // The temporary QFile creates the file and closes it at the end of the statement, leaving it
    // at length 0 for the backend to refuse.
    QFile(home.filePath(QStringLiteral("empty.mp3"))).open(QIODevice::WriteOnly);
    EXPECT_EQ(OpenMedia(1, media, home.filePath(QStringLiteral("empty.mp3")), QStringLiteral("MPEGVideo")),
              Mci::GetErrorString(Mci::ErrInvalidFile));
    // a name with a quote cannot be named inside the command and is not opened
    const QString quoted = home.filePath(QStringLiteral("a\" alias x.mp3"));
    QFile q(quoted);
    // The file has to exist, so that the refusal can only come from its name. Put between quotes,
    // the path would end at "a" and the rest, alias x.mp3, would read as a further part of the
    // command.
    ASSERT_TRUE(q.open(QIODevice::WriteOnly));
    q.write("x");
    q.close();
    EXPECT_EQ(OpenMedia(1, media, quoted, QStringLiteral("MPEGVideo")), Mci::GetErrorString(Mci::ErrFileNotFound));
    EXPECT_EQ(OpenMedia(1, media, file, QStringLiteral("CDAudio")), Mci::GetErrorString(Mci::ErrInvalidDeviceName));
    EXPECT_TRUE(devices.openAliases().isEmpty());
    // The counter shows that none of the five attempts got as far as a sound.
    EXPECT_EQ(state.opened, 0);
}

TEST_F(MciTest, PlayFillsEmptyPositionsFromZeroToTheLength)
{
    ASSERT_EQ(open(), QStringLiteral("Success"));
    // Drops the open command, so that the whole list can be compared with what PlayMedia alone
    // sends.
    sent.clear();
    // An empty start becomes 0, while an empty end has to be asked for: the length query first
    // sets the time format, then reads the length. That makes three commands for one play.
    EXPECT_EQ(PlayMedia(media, QString(), QString()), QStringLiteral("Success"));
    EXPECT_EQ(
        sent,
        (QStringList{QStringLiteral("set DozadeMP3 time format frames"), QStringLiteral("status DozadeMP3 length"),
                     QStringLiteral("play DozadeMP3 from 0 to 12772")}));
    EXPECT_EQ(state.from, 0);
    // The number passes through unchanged: the sound's 12772 milliseconds are answered as the
    // length in frames, and come back as the end of the play.
    EXPECT_EQ(state.to, 12772);
    EXPECT_EQ(GetMediaMode(media), QStringLiteral("playing"));

    sent.clear();
    // Both positions lie within the 12772 of the file, so only their order can be the reason for
    // the refusal.
    EXPECT_EQ(PlayMedia(media, QStringLiteral("4500"), QStringLiteral("960")),
              Mci::GetErrorString(Mci::ErrOutOfRange)); // the end before the start
    EXPECT_EQ(PlayMedia(media, QStringLiteral("500"), QStringLiteral("960")), QStringLiteral("Success"));
    EXPECT_EQ(sent.last(), QStringLiteral("play DozadeMP3 from 500 to 960"));
    EXPECT_EQ(state.from, 500);
    EXPECT_EQ(state.to, 960);
}

TEST_F(MciTest, PlayRejectsPositionsOutsideTheFile)
{
    ASSERT_EQ(open(), QStringLiteral("Success"));
    const QString range = Mci::GetErrorString(Mci::ErrOutOfRange);
    EXPECT_EQ(PlayMedia(media, QString::number(50 * 12772), QString()), range);
    // One past the end. 12772 itself is accepted, as the play with empty positions shows, so the
    // upper limit is inclusive.
    EXPECT_EQ(PlayMedia(media, QStringLiteral("0"), QStringLiteral("12773")), range);
    EXPECT_EQ(PlayMedia(media, QStringLiteral("-1"), QString()), range);
    // Text that is no whole number gets an error of its own, although 1.5 would lie within the
    // file.
    EXPECT_EQ(PlayMedia(media, QStringLiteral("1.5"), QString()), Mci::GetErrorString(Mci::ErrBadInteger));
    // FakeSound turns active on any play, so this proves that none of the refused commands reached
    // it.
    EXPECT_FALSE(state.active);
    // a failed length makes the end "-1", which fails too
    MediaRecord other{QStringLiteral("Nobody"), &devices};
    EXPECT_EQ(GetMediaLength(other), -1);
    EXPECT_NE(PlayMedia(other, QString(), QString()), QStringLiteral("Success"));
    EXPECT_TRUE(sent.last().endsWith(QStringLiteral(" to -1")));
}

TEST_F(MciTest, ModePositionAndLengthQueries)
{
    // Without an open device the text query answers "ERROR" and the numeric one -1, not the error
    // text that the other procedures give.
    EXPECT_EQ(GetMediaMode(media), QStringLiteral("ERROR"));
    EXPECT_EQ(GetMediaPosition(media), -1);
    ASSERT_EQ(open(), QStringLiteral("Success"));
    EXPECT_EQ(GetMediaMode(media), QStringLiteral("stopped"));
    ASSERT_EQ(PlayMedia(media, QStringLiteral("100"), QString()), QStringLiteral("Success"));
    const QString mode = GetMediaMode(media);
    EXPECT_EQ(mode, QStringLiteral("playing"));
    EXPECT_EQ(mode.size(), 7);
    // Written by hand because the fake does not advance; the query must fetch the value afresh and
    // not repeat the start, 100.
    state.position = 2345;
    EXPECT_EQ(GetMediaPosition(media), 2345);
    EXPECT_EQ(GetMediaLength(media), 12772);
    EXPECT_EQ(PauseMedia(media), QStringLiteral("Success"));
    EXPECT_EQ(GetMediaMode(media), QStringLiteral("paused"));
    EXPECT_EQ(ResumeMedia(media), QStringLiteral("Success"));
    EXPECT_EQ(GetMediaMode(media), QStringLiteral("playing"));
    EXPECT_EQ(StopMedia(media), QStringLiteral("Success"));
    EXPECT_EQ(GetMediaMode(media), QStringLiteral("stopped"));

    QString reply;
    EXPECT_EQ(devices.SendString(QStringLiteral("status DozadeMP3 time format"), &reply), 0);
    EXPECT_EQ(reply, QStringLiteral("frames")); // the length query set it
    // A size of 3 leaves two characters and the terminator, so "12772" comes back as "12", and the
    // call still counts as a success.
    EXPECT_EQ(devices.SendString(QStringLiteral("status DozadeMP3 length"), &reply, 3), 0);
    EXPECT_EQ(reply, QStringLiteral("12")); // a reply is cut to its buffer
    EXPECT_EQ(devices.SendString(QStringLiteral("status DozadeMP3 colour"), &reply), Mci::ErrUnrecognizedKeyword);
}

TEST_F(MciTest, CloseAndCommandsOnADeviceThatIsNotOpen)
{
    const QString notOpen = Mci::GetErrorString(Mci::ErrInvalidDeviceName);
    EXPECT_EQ(CloseMedia(media), notOpen);
    EXPECT_EQ(StopMedia(media), notOpen);
    EXPECT_EQ(PauseMedia(media), notOpen);
    EXPECT_EQ(SetMediaAudio(media, false), notOpen);
    ASSERT_EQ(open(), QStringLiteral("Success"));
    ASSERT_EQ(PlayMedia(media, QString(), QString()), QStringLiteral("Success"));
    EXPECT_EQ(CloseMedia(media), QStringLiteral("Success"));
    EXPECT_FALSE(state.active); // closing stops the sound
    // The first close freed the alias, so a second one fails like a close before any open. Its
    // command is sent all the same.
    EXPECT_EQ(CloseMedia(media), notOpen);
    EXPECT_EQ(sent.last(), QStringLiteral("Close DozadeMP3"));
    // aliases are matched case-blind
    ASSERT_EQ(open(), QStringLiteral("Success"));
    EXPECT_EQ(devices.SendString(QStringLiteral("STOP dozademp3")), 0);
    EXPECT_EQ(devices.SendString(QStringLiteral("rewind DozadeMP3")), Mci::ErrUnrecognizedCommand);
    // A null text is answered like an unknown command word.
    EXPECT_EQ(devices.SendString(QString()), Mci::ErrUnrecognizedCommand);
}

TEST_F(MciTest, EachDeviceSetKeepsItsOwnDevicesAndEndsThem)
{
    ASSERT_EQ(open(), QStringLiteral("Success"));
    // Declared outside the block so that it outlives the other set and can still be read once that
    // set has ended.
    FakeState otherState;
    {
        Mci::Devices other{std::make_unique<FakeBackend>(otherState)};
        MediaRecord there{QStringLiteral("DozadeMP3"), &other};
        // the same alias in another set is another device, played by that set's backend
        ASSERT_EQ(OpenMedia(1, there, file, QStringLiteral("MPEGVideo")), QStringLiteral("Success"));
        EXPECT_EQ(otherState.opened, 1);
        EXPECT_EQ(state.opened, 1);
        ASSERT_EQ(PlayMedia(there, QString(), QString()), QStringLiteral("Success"));
        EXPECT_TRUE(otherState.active);
        EXPECT_FALSE(state.active);
        EXPECT_EQ(GetMediaMode(media), QStringLiteral("stopped"));
        EXPECT_EQ(CloseMedia(there), QStringLiteral("Success"));
        // Closing the alias in the other set leaves the device of the same name in this set open.
        EXPECT_EQ(devices.openAliases(), QStringList{QStringLiteral("DozadeMP3")});
        // Opened and played again on purpose: the set must end with a sound still running, or the
        // check after the block would prove nothing.
        ASSERT_EQ(OpenMedia(1, there, file, QStringLiteral("MPEGVideo")), QStringLiteral("Success"));
        ASSERT_EQ(PlayMedia(there, QString(), QString()), QStringLiteral("Success"));
    }
    EXPECT_FALSE(otherState.active) << "a set that ends stops its sounds";
    // a media record that names no device set is a fault of the program
    MediaRecord nowhere{QStringLiteral("DozadeMP3")};
    // This throws, where the failures of a command are answered as text.
    EXPECT_THROW(PlayMedia(nowhere, QString(), QString()), std::logic_error);
}

TEST_F(MciTest, VolumeIsSentTimesTenPerChannel)
{
    ASSERT_EQ(open(), QStringLiteral("Success"));
    // The channel word is sent as written, and is left out for "all" and for an empty channel. The
    // volume runs from 0 to 100 and is sent tenfold, so 55 becomes 550; 101 and -1 are refused
    // before a command is made.
    struct Case {
        const char *channel;
        qint32 volume;
        const char *command; // nullptr: nothing is sent
        const char *result;
    } cases[] = {
        {"left", 100, "setaudio DozadeMP3 left Volume to 1000", "Success"},
        {"LEFT", 0, "setaudio DozadeMP3 LEFT Volume to 0", "Success"},
        {"Right", 55, "setaudio DozadeMP3 Right Volume to 550", "Success"},
        {"all", 30, "setaudio DozadeMP3 Volume to 300", "Success"},
        {"", 70, "setaudio DozadeMP3 Volume to 700", "Success"},
        {"left", 101, nullptr, "out of volume"},
        {"left", -1, nullptr, "out of volume"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.volume);
        sent.clear();
        EXPECT_EQ(SetMediaVolume(media, QString::fromLatin1(c.channel), c.volume), QString::fromLatin1(c.result));
        if (c.command)
            EXPECT_EQ(sent, QStringList{QString::fromLatin1(c.command)});
        else
            EXPECT_TRUE(sent.isEmpty());
    }
    // The last accepted case, 70 for both channels, still holds: the two refused ones after it
    // changed nothing.
    EXPECT_EQ(state.left, 700);
    EXPECT_EQ(state.right, 700);
    // The command layer has its own limit of 1000, which counts for commands that do not come
    // through SetMediaVolume.
    EXPECT_EQ(devices.SendString(QStringLiteral("setaudio DozadeMP3 volume to 1001")), Mci::ErrOutOfRange);
}

TEST_F(MciTest, AudioOffSilencesAndOnRestores)
{
    ASSERT_EQ(open(), QStringLiteral("Success"));
    EXPECT_EQ(SetMediaAudio(media, false), QStringLiteral("Success"));
    EXPECT_EQ(sent.last(), QStringLiteral("set DozadeMP3 audio all off"));
    EXPECT_FALSE(state.on);
    ASSERT_EQ(PlayMedia(media, QString(), QString()), QStringLiteral("Success"));
    // FakeSound's play leaves this flag alone, so a change here could only come from the command
    // layer turning the audio on again.
    EXPECT_FALSE(state.on); // the device's setting holds for its playback
    EXPECT_EQ(SetMediaAudio(media, true), QStringLiteral("Success"));
    EXPECT_TRUE(state.on);
    EXPECT_EQ(devices.SendString(QStringLiteral("set DozadeMP3 time format smpte 25")), Mci::ErrBadTimeFormat);
}

TEST_F(MciTest, DriverEntriesOfSystemIni)
{
    // A fresh program folder has no entry yet, and a missing entry reads as "None". The same
    // answer is expected below for another device once the file exists.
    EXPECT_EQ(GetMCIDriver(QStringLiteral("MPEGVideo")), QStringLiteral("None"));
    SetMCIDriver(QStringLiteral("MPEGVideo"), QStringLiteral("mciqtz.drv"));
    EXPECT_EQ(GetMCIDriver(QStringLiteral("mpegvideo")), QStringLiteral("mciqtz.drv"));
    EXPECT_EQ(GetMCIDriver(QStringLiteral("sequencer")), QStringLiteral("None"));
    EXPECT_TRUE(QFile::exists(systemIniPath()));
}

} // namespace
