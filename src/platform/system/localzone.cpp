#include "platform/system/localzone.h"

#include <QFileInfo>

#include <cstdlib>
#include <ctime>
#include <sys/stat.h>

namespace Platform {

LocalZoneWatch::LocalZoneWatch(QString zoneFile, QObject *parent) : QObject(parent), zoneFile_(std::move(zoneFile))
{
    if (qEnvironmentVariableIsSet("TZ"))
        return;
    pinnedValue_ = ':' + QFile::encodeName(zoneFile_);
    ::setenv("TZ", pinnedValue_.constData(), 1);
    ::tzset();
    pinned_ = true;
    last_ = fingerprint();
    // the folder sees a link or file replaced by rename; the file sees a rewrite in place
    watcher_.addPath(QFileInfo(zoneFile_).absolutePath());
    if (QFileInfo::exists(zoneFile_))
        watcher_.addPath(zoneFile_);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &LocalZoneWatch::check);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &LocalZoneWatch::check);
}

LocalZoneWatch::~LocalZoneWatch()
{
    // a later reader of the environment finds it as it was
    if (pinned_ && qgetenv("TZ") == pinnedValue_) {
        ::unsetenv("TZ");
        ::tzset();
    }
}

QString LocalZoneWatch::fingerprint() const
{
    // what the link points at and the file it reaches: a new zone changes one of them
    struct stat st {};
    const QByteArray native = QFile::encodeName(zoneFile_);
    if (::stat(native.constData(), &st) != 0)
        return QString();
    return QFileInfo(zoneFile_).symLinkTarget() + u'|' + QString::number(st.st_ino) + u'|' + QString::number(st.st_size)
        + u'|' + QString::number(st.st_mtim.tv_sec) + u'.' + QString::number(st.st_mtim.tv_nsec);
}

void LocalZoneWatch::check()
{
    // a replaced file drops out of the watch: it is watched again under its name
    if (!watcher_.files().contains(zoneFile_) && QFileInfo::exists(zoneFile_))
        watcher_.addPath(zoneFile_);
    const QString now = fingerprint();
    if (now == last_)
        return; // another file of the folder changed
    last_ = now;
    reload();
    emit changed();
}

void LocalZoneWatch::reload()
{
    // the C library reads the zone again only when TZ changes: a step through UTC makes it
    if (qgetenv("TZ") != pinnedValue_)
        return; // someone set TZ since: theirs stands
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
    ::setenv("TZ", pinnedValue_.constData(), 1);
    ::tzset();
}

} // namespace Platform
