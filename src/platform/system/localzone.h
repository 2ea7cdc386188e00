#pragma once
// The local time zone, read once. The C library looks at the zone file again at every local
// time conversion (a stat of /etc/localtime each time) unless TZ names the zone; every clock
// reading of the program converts to local time, so an idle program would touch the file many
// times a second. This pins TZ to the zone file while TZ is unset, and watches the file and its
// folder (a zone change replaces the file or the link), so that a new zone is read once, when it
// comes, and every conversion after it uses it.
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

namespace Platform {

class LocalZoneWatch : public QObject {
    Q_OBJECT
public:
    // zoneFile: the system's zone file. TZ set by the user is left alone (the C library then
    // reads nothing either) and nothing is watched.
    explicit LocalZoneWatch(QString zoneFile = QStringLiteral("/etc/localtime"), QObject *parent = nullptr);
    ~LocalZoneWatch() override;

    // Whether the zone is pinned and watched.
    bool isWatching() const { return pinned_; }

signals:
    // The zone file changed and was read again.
    void changed();

private:
    void check();
    QString fingerprint() const;
    void reload();

    QString zoneFile_;
    QByteArray pinnedValue_;
    QString last_;
    bool pinned_ = false;
    QFileSystemWatcher watcher_;
};

} // namespace Platform
