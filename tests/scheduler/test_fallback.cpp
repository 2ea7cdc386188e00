// With no sound device to open, the layer falls back to SDL's dummy driver by itself, says so
// in the log, and plays.
#include "core/common.h"
#include "core/log.h"
#include "support/logging.h"
#include "platform/system/paths.h"
#include "scheduler/mcisdl.h"
#include "scheduler/multimedia.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

// Plays a short tone through the real mixer after asking SDL for a driver that does not exist,
// then checks the driver in use, the playing state and the log file. It runs in real time.
TEST(SoundFallback, NoDeviceMeansTheDummyDriverAndALogLine)
{
    QTemporaryDir home;
    qputenv("ROVUZU_HOME", home.path().toUtf8());
    Platform::Paths::reset();
    // Must be set before the first OpenMedia, which opens the device.
    qputenv("SDL_AUDIODRIVER", "no-such-sound-system");
    TestSupport::LogWritten logging;

    Mci::Devices devices; // SDL2_mixer
    modMultimedia::MediaRecord m{QStringLiteral("DozadeMP3"), &devices};
    ASSERT_EQ(modMultimedia::OpenMedia(0, m, QStringLiteral(ROVUZU_TEST_FIXTURES "/sound/tone-1500ms.wav"),
                                       QStringLiteral("MPEGVideo")),
              QStringLiteral("Success"));
    EXPECT_EQ(Mci::SdlSoundBackend::driverName(), QStringLiteral("dummy"));
    ASSERT_EQ(modMultimedia::PlayMedia(m, QString(), QStringLiteral("200")), QStringLiteral("Success"));
    EXPECT_EQ(modMultimedia::GetMediaMode(m), QStringLiteral("playing"));
    // Play ends at 200 ms of the 1500 ms tone, so 400 ms is enough to see it stopped; playing to
    // the end would still be going.
    QThread::msleep(400);
    EXPECT_EQ(modMultimedia::GetMediaMode(m), QStringLiteral("stopped"));

    QFile log(Common::logFilePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("dummy driver"))) << text.toStdString();
}
