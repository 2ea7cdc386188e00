#include "scheduler/multimedia.h"
#include "platform/system/savefile.h"

#include "platform/numbers/numbers.h"
#include "platform/system/paths.h"
#include "platform/system/profilefile.h"
#include "scheduler/mci.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace modMultimedia {

namespace {

// the tests' watch on the sent commands: the multimedia helpers are free functions
std::function<void(const QString &)> g_observer;

int send(const QString &command, QString *reply = nullptr)
{
    if (g_observer)
        g_observer(command);
    return Mci::SendString(command, reply, 128);
}

QString action(const QString &command)
{
    const int r = send(command);
    if (r == 0)
        return QStringLiteral("Success");
    return Mci::GetErrorString(r).left(127);
}

qint32 numberQuery(const QString &command)
{
    QString reply;
    if (send(command, &reply) != 0)
        return -1;
    return Common::ClampInt32(Common::Val(reply));
}

} // namespace

void setCommandObserver(std::function<void(const QString &)> observer)
{
    g_observer = std::move(observer);
}

QString ShortPath(const QString &path)
{
    if (path.isEmpty() || path.contains(u'"') || !QFileInfo::exists(path))
        return QString();
    return u'"' + QFileInfo(path).absoluteFilePath() + u'"';
}

QString OpenMedia(qint32 hWndParent, MediaRecord &media, const QString &file, const QString &deviceType)
{
    const QString cmd = QStringLiteral("open ") + ShortPath(file) + QStringLiteral(" type ") + deviceType
                        + QStringLiteral(" Alias ") + media.Alias + QStringLiteral(" parent ")
                        + QString::number(hWndParent) + QStringLiteral(" Style ") + QString::number(1073741824);
    return action(cmd);
}

QString CloseMedia(MediaRecord &media)
{
    return action(QStringLiteral("Close ") + media.Alias);
}

QString PlayMedia(MediaRecord &media, QString pFrom, QString pTo)
{
    if (pFrom.isEmpty())
        pFrom = QStringLiteral("0");
    if (pTo.isEmpty())
        pTo = QString::number(GetMediaLength(media));
    const QString cmd = QStringLiteral("play ") + media.Alias + QStringLiteral(" from ") + pFrom
                        + QStringLiteral(" to ") + pTo;
    return action(cmd.left(128));
}

QString PauseMedia(MediaRecord &media)
{
    return action(QStringLiteral("Pause ") + media.Alias);
}

QString ResumeMedia(MediaRecord &media)
{
    return action(QStringLiteral("Resume ") + media.Alias);
}

QString StopMedia(MediaRecord &media)
{
    return action(QStringLiteral("Stop ") + media.Alias);
}

QString GetMediaMode(MediaRecord &media)
{
    QString reply;
    if (send(QStringLiteral("status ") + media.Alias + QStringLiteral(" mode"), &reply) != 0)
        return QStringLiteral("ERROR");
    const qsizetype nul = reply.indexOf(QChar(0));
    return nul >= 0 ? reply.left(nul) : reply;
}

qint32 GetMediaPosition(MediaRecord &media)
{
    return numberQuery(QStringLiteral("status ") + media.Alias + QStringLiteral(" position"));
}

qint32 GetMediaLength(MediaRecord &media)
{
    send(QStringLiteral("set ") + media.Alias + QStringLiteral(" time format frames"));
    return numberQuery(QStringLiteral("status ") + media.Alias + QStringLiteral(" length"));
}

QString SetMediaVolume(MediaRecord &media, const QString &channel, qint32 volume)
{
    if (volume < 0 || volume > 100)
        return QStringLiteral("out of volume");
    QString cmd;
    if (channel.compare(QLatin1String("left"), Qt::CaseInsensitive) == 0
        || channel.compare(QLatin1String("right"), Qt::CaseInsensitive) == 0)
        cmd = QStringLiteral("setaudio ") + media.Alias + u' ' + channel + QStringLiteral(" Volume to ")
              + QString::number(volume * 10);
    else
        cmd = QStringLiteral("setaudio ") + media.Alias + QStringLiteral(" Volume to ") + QString::number(volume * 10);
    return action(cmd.left(128));
}

QString SetMediaAudio(MediaRecord &media, bool on)
{
    return action(QStringLiteral("set ") + media.Alias + QStringLiteral(" audio all ")
                  + (on ? QStringLiteral("on") : QStringLiteral("off")));
}

QString systemIniPath()
{
    return Platform::Paths::userStoreFolder() + QStringLiteral("/system.ini");
}

QString GetMCIDriver(const QString &key)
{
    return Platform::ProfileFile(systemIniPath()).read(QStringLiteral("MCI"), key, QStringLiteral("None"), 254);
}

void SetMCIDriver(const QString &key, const QString &value)
{
    Platform::makeFolder(Platform::Paths::userStoreFolder());
    Platform::ProfileFile(systemIniPath()).write(QStringLiteral("MCI"), key, value);
}

} // namespace modMultimedia
