#pragma once
// modMultimedia: one procedure per command string of the sound device, each answering in the
// player's terms: "Success" or the error text for actions, the mode text or "ERROR", a number
// or -1. Nothing here raises an error or keeps state; the caller names the device by the alias
// of its media record in every call.
#include <QString>

#include <functional>

namespace modMultimedia {

struct MediaRecord {
    QString Alias;
};

QString OpenMedia(qint32 hWndParent, MediaRecord &media, const QString &file, const QString &deviceType);
QString CloseMedia(MediaRecord &media);
// Empty from: 0. Empty to: the length as GetMediaLength gives it.
QString PlayMedia(MediaRecord &media, QString pFrom, QString pTo);
QString PauseMedia(MediaRecord &media);
QString ResumeMedia(MediaRecord &media);
QString StopMedia(MediaRecord &media);
QString GetMediaMode(MediaRecord &media);
qint32 GetMediaPosition(MediaRecord &media);
// Sets the time format to frames first, so that positions read afterwards are in the same unit.
qint32 GetMediaLength(MediaRecord &media);
// volume 0-100, sent as ten times that; channel "left" or "right" (any case) or anything else
// for both.
QString SetMediaVolume(MediaRecord &media, const QString &channel, qint32 volume);
QString SetMediaAudio(MediaRecord &media, bool on);

// The [MCI] driver entries of system.ini. There is no Windows folder here: the file lives in
// the per-user settings folder.
QString GetMCIDriver(const QString &key);
void SetMCIDriver(const QString &key, const QString &value);
QString systemIniPath();

// The path as the open command names it: quoted, so that blanks stay inside it; empty when no
// such file exists, or when the name holds a quote and so cannot be named safely.
QString ShortPath(const QString &path);

// Sees every command text as it is sent (tests, diagnostics).
void setCommandObserver(std::function<void(const QString &)> observer);

} // namespace modMultimedia
