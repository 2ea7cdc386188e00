// A station served from 127.0.0.1 plays: a short tone as a WAV file behind python's web server,
// opened by address through Qt Multimedia on its GStreamer backend. Where the machine has no
// sound device the automatic sink plays into a silent one; the player still runs the stream to
// its end in real time.
#include "fixtures.h"
#include "media/streamplayer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QMediaPlayer>
#include <QTemporaryDir>
#include <QTimer>

namespace {

template <typename F>
bool waitFor(F done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

TEST(StreamPlayer, AStationServedFrom127001PlaysToItsEnd)
{
    QTemporaryDir dir;
    Fixture::Write(dir.filePath(QStringLiteral("live.wav")), Fixture::Wav(1500));
    Fixture::FileServer server(dir.path());
    ASSERT_TRUE(server.running());

    Media::StreamPlayer player;
    QList<bool> states;
    QList<QPair<qint64, qint64>> positions;
    QObject::connect(&player, &Media::StreamPlayer::playStateChanged, [&](bool stopped) { states << stopped; });
    QObject::connect(&player, &Media::StreamPlayer::clipPosition, [&](qint64 p, qint64 l) {
        positions.append({p, l});
    });
    QList<QMediaPlayer::MediaStatus> statuses;
    QObject::connect(player.player(), &QMediaPlayer::mediaStatusChanged,
                     [&](QMediaPlayer::MediaStatus s) { statuses << s; });

    // opened, not started: the user's play command starts it
    player.autoStart = false;
    player.setURL(QUrl(server.base() + QStringLiteral("/live.wav")));
    ASSERT_TRUE(
        waitFor([&] { return statuses.contains(QMediaPlayer::LoadedMedia) || player.player()->error(); }, 15000))
        << qPrintable(player.errorString());
    EXPECT_EQ(player.player()->error(), QMediaPlayer::NoError) << qPrintable(player.errorString());
    EXPECT_TRUE(player.stopped());

    player.autoStart = true;
    player.setURL(QUrl(server.base() + QStringLiteral("/live.wav")));
    ASSERT_TRUE(waitFor([&] { return player.playing(); }, 15000)) << qPrintable(player.errorString());
    ASSERT_TRUE(waitFor([&] { return statuses.contains(QMediaPlayer::BufferedMedia); }, 15000));
    EXPECT_EQ(states.value(0, true), false);
    // the whole tone plays and its end comes as position equal to length
    ASSERT_TRUE(waitFor([&] { return statuses.contains(QMediaPlayer::EndOfMedia); }, 20000))
        << qPrintable(player.errorString());
    ASSERT_FALSE(positions.isEmpty());
    EXPECT_EQ(positions.last().first, positions.last().second);
    EXPECT_GT(positions.last().second, 1000);
    EXPECT_TRUE(waitFor([&] { return player.stopped(); }, 5000));

    // closing lets the stream go
    player.close();
    EXPECT_TRUE(player.URL().isEmpty());
}

TEST(StreamPlayer, AnAddressNobodyServesEndsInAnError)
{
    QTemporaryDir dir;
    Fixture::FileServer server(dir.path());
    ASSERT_TRUE(server.running());
    Media::StreamPlayer player;
    player.autoStart = true;
    player.setURL(QUrl(server.base() + QStringLiteral("/missing.wav")));
    EXPECT_TRUE(waitFor([&] { return player.player()->error() != QMediaPlayer::NoError; }, 15000));
    EXPECT_FALSE(player.errorString().isEmpty());
}

} // namespace
