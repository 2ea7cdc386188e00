/*
 * Turns media operations into MCI command strings and sends them to the Mci::Devices that the
 * MediaRecord points to, addressed by the record's alias. OpenMedia introduces that alias, so it
 * comes before the other commands. Actions answer with "Success" or an error text, number queries
 * with -1 on failure. The driver settings at the end are separate: they live in the MCI section of
 * a system.ini in the user's store folder.
 */
#include "scheduler/multimedia.h"
#include "platform/system/savefile.h"

#include "platform/numbers/numbers.h"
#include "platform/system/paths.h"
#include "platform/system/profilefile.h"
#include "scheduler/mci.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <stdexcept>

namespace modMultimedia {

namespace {

// A record without devices is a programming error and throws, unlike a failed command, which is
// reported through the return value.
Mci::Devices &devicesOf(const MediaRecord &media)
{
    if (!media.Devices)
        throw std::logic_error("modMultimedia: the media record " + media.Alias.toStdString() + " names no devices");
    return *media.Devices;
}

int send(MediaRecord &media, const QString &command, QString *reply = nullptr)
{
    Mci::Devices &devices = devicesOf(media);
    // The observer is told before the command runs, so it also sees commands that then fail.
    if (devices.commandObserver)
        devices.commandObserver(command);
    return devices.SendString(command, reply, 128);
}

QString action(MediaRecord &media, const QString &command)
{
    const int r = send(media, command);
    if (r == 0)
        return QStringLiteral("Success");
    return Mci::GetErrorString(r).left(127);
}

qint32 numberQuery(MediaRecord &media, const QString &command)
{
    QString reply;
    if (send(media, command, &reply) != 0)
        return -1;
    return Common::ClampInt32(Common::Val(reply));
}

} // namespace

// Gives the absolute path in quotes, so that a name with spaces stays one word of the command; it
// is not shortened. A path containing a quote would end that word early and yields an empty
// string, as does an empty or missing one.
QString ShortPath(const QString &path)
{
    if (path.isEmpty() || path.contains(u'"') || !QFileInfo::exists(path))
        return QString();
    return u'"' + QFileInfo(path).absoluteFilePath() + u'"';
}

QString OpenMedia(qint32 hWndParent, MediaRecord &media, const QString &file, const QString &deviceType)
{
    const QString cmd = QStringLiteral("open ") + ShortPath(file) + QStringLiteral(" type ") + deviceType
        + QStringLiteral(" Alias ") + media.Alias + QStringLiteral(" parent ") + QString::number(hWndParent)
        + QStringLiteral(" Style ") + QString::number(1073741824);
    return action(media, cmd);
}

QString CloseMedia(MediaRecord &media) { return action(media, QStringLiteral("Close ") + media.Alias); }

// An empty pFrom means 0 and an empty pTo the whole length. Asking for the length also switches
// the alias to frames; when pTo is given, the format is left as it was.
QString PlayMedia(MediaRecord &media, QString pFrom, QString pTo)
{
    if (pFrom.isEmpty())
        pFrom = QStringLiteral("0");
    if (pTo.isEmpty())
        pTo = QString::number(GetMediaLength(media));
    const QString cmd =
        QStringLiteral("play ") + media.Alias + QStringLiteral(" from ") + pFrom + QStringLiteral(" to ") + pTo;
    return action(media, cmd.left(128));
}

QString PauseMedia(MediaRecord &media) { return action(media, QStringLiteral("Pause ") + media.Alias); }

QString ResumeMedia(MediaRecord &media) { return action(media, QStringLiteral("Resume ") + media.Alias); }

QString StopMedia(MediaRecord &media) { return action(media, QStringLiteral("Stop ") + media.Alias); }

QString GetMediaMode(MediaRecord &media)
{
    QString reply;
    if (send(media, QStringLiteral("status ") + media.Alias + QStringLiteral(" mode"), &reply) != 0)
        return QStringLiteral("ERROR");
    const qsizetype nul = reply.indexOf(QChar(0));
    return nul >= 0 ? reply.left(nul) : reply;
}

qint32 GetMediaPosition(MediaRecord &media)
{
    return numberQuery(media, QStringLiteral("status ") + media.Alias + QStringLiteral(" position"));
}

qint32 GetMediaLength(MediaRecord &media)
{
    // The format is set first so that the length is counted in frames. It is a setting of the
    // alias, and GetMediaPosition relies on whichever format is in force.
    send(media, QStringLiteral("set ") + media.Alias + QStringLiteral(" time format frames"));
    return numberQuery(media, QStringLiteral("status ") + media.Alias + QStringLiteral(" length"));
}

QString SetMediaVolume(MediaRecord &media, const QString &channel, qint32 volume)
{
    // Volume is a percentage here and is sent times ten, so 75 becomes 750. A value outside 0 to
    // 100 is refused before any command is sent. A channel other than left or right, in any letter
    // case, gives the command without a channel.
    if (volume < 0 || volume > 100)
        return QStringLiteral("out of volume");
    QString cmd;
    if (channel.compare(QLatin1String("left"), Qt::CaseInsensitive) == 0
        || channel.compare(QLatin1String("right"), Qt::CaseInsensitive) == 0)
        cmd = QStringLiteral("setaudio ") + media.Alias + u' ' + channel + QStringLiteral(" Volume to ")
            + QString::number(volume * 10);
    else
        cmd = QStringLiteral("setaudio ") + media.Alias + QStringLiteral(" Volume to ") + QString::number(volume * 10);
    return action(media, cmd.left(128));
}

QString SetMediaAudio(MediaRecord &media, bool on)
{
    return action(media,
                  QStringLiteral("set ") + media.Alias + QStringLiteral(" audio all ")
                      + (on ? QStringLiteral("on") : QStringLiteral("off")));
}

QString systemIniPath() { return Platform::Paths::userStoreFolder() + QStringLiteral("/system.ini"); }

QString GetMCIDriver(const QString &key)
{
    return Platform::ProfileFile(systemIniPath()).read(QStringLiteral("MCI"), key, QStringLiteral("None"), 254);
}

void SetMCIDriver(const QString &key, const QString &value)
{
    // The folder is made first, so that the file has a place to be written to.
    Platform::makeFolder(Platform::Paths::userStoreFolder());
    Platform::ProfileFile(systemIniPath()).write(QStringLiteral("MCI"), key, value);
}

} // namespace modMultimedia
