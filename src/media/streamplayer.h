#pragma once
// The player of the radio window and of the lecture browser: a stream or a file opened by
// address, started at once or left for the user's play command, and closed. Qt Multimedia on
// its GStreamer backend; the window that shows video gives it its video output.
#include <QObject>
#include <QUrl>

class QAudioOutput;
class QMediaPlayer;

namespace Media {

class StreamPlayer : public QObject {
    Q_OBJECT
public:
    explicit StreamPlayer(QObject *parent = nullptr);
    ~StreamPlayer() override;

    // Chooses the GStreamer backend unless the user chose one; call before the first player.
    static void PreferGStreamer();

    // The stream opens when URL is set; with autoStart it starts at once.
    bool autoStart = false;
    void setURL(const QUrl &url);
    QUrl URL() const;
    void play();
    void stop();
    // Stops and lets go of the stream.
    void close();
    bool playing() const; // playing, not paused or stopped
    bool stopped() const; // neither playing nor paused
    QString errorString() const;

    QMediaPlayer *player() const { return player_; }
    QAudioOutput *audio() const { return audio_; }

signals:
    // Playing, paused or stopped; the lecture browser's play-state notification.
    void playStateChanged(bool stopped);
    // The clip position and its length, in milliseconds, as playback moves; equal at its end.
    void clipPosition(qint64 position, qint64 length);

private:
    QMediaPlayer *player_ = nullptr;
    QAudioOutput *audio_ = nullptr;
};

} // namespace Media
