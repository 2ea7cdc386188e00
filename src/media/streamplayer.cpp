/*
 * Wraps a media player and its audio output, and turns their notifications into two simpler
 * signals: whether playback has stopped, and where the clip is. Setting an address starts playback
 * only if autoStart was already true.
 */
#include "media/streamplayer.h"

#include <QAudioOutput>
#include <QMediaPlayer>

namespace Media {

void StreamPlayer::PreferGStreamer()
{
    // Qt reads this variable when it loads its multimedia backend, so it has to be set before the
    // first player exists. A variable set to nothing counts as no choice.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
}

StreamPlayer::StreamPlayer(QObject *parent) : QObject(parent)
{
    PreferGStreamer();
    player_ = new QMediaPlayer(this);
    audio_ = new QAudioOutput(this);
    player_->setAudioOutput(audio_);
    connect(player_, &QMediaPlayer::playbackStateChanged, this,
            [this](QMediaPlayer::PlaybackState s) { emit playStateChanged(s == QMediaPlayer::StoppedState); });
    connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
        // the end of a clip: position and length equal, as the lecture browser expects
        if (s == QMediaPlayer::EndOfMedia) {
            // An unknown duration is reported as 1 and 1, so the end is never signalled with a
            // zero length.
            const qint64 length = player_->duration() > 0 ? player_->duration() : 1;
            emit clipPosition(length, length);
        }
    });
    connect(player_, &QMediaPlayer::positionChanged, this, [this](qint64 p) {
        // Once the end is reached, later position changes are held back so they cannot follow the
        // equal pair with an unequal one.
        if (player_->mediaStatus() != QMediaPlayer::EndOfMedia)
            emit clipPosition(p, player_->duration());
    });
}

StreamPlayer::~StreamPlayer() = default;

void StreamPlayer::setURL(const QUrl &url)
{
    player_->setSource(url);
    if (autoStart && !url.isEmpty())
        player_->play();
}

QUrl StreamPlayer::URL() const { return player_->source(); }
void StreamPlayer::play() { player_->play(); }
void StreamPlayer::stop() { player_->stop(); }

void StreamPlayer::close()
{
    // Playback ends before the source is dropped; the empty source then releases the stream.
    player_->stop();
    player_->setSource(QUrl());
}

bool StreamPlayer::playing() const { return player_->playbackState() == QMediaPlayer::PlayingState; }
bool StreamPlayer::stopped() const { return player_->playbackState() == QMediaPlayer::StoppedState; }
QString StreamPlayer::errorString() const { return player_->errorString(); }

} // namespace Media
