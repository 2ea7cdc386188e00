#pragma once
// modMultimedia: one procedure per command string of the sound device, each answering in the
// player's terms: "Success" or the error text for actions, the mode text or "ERROR", a number
// or -1. Nothing here keeps state; the caller names the device by the alias of its media
// record in every call, and the record names the device set (the player's) it lives in. A
// record that names no device set is a fault of the program: std::logic_error.
#include "scheduler/mci.h"

#include <QString>

namespace modMultimedia {

struct MediaRecord {
    QString Alias;
    Mci::Devices *Devices = nullptr;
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

} // namespace modMultimedia
