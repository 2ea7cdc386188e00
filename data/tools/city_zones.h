// The time zone of each shipped place from the time-zone boundary polygons, as
// data/tools/city-zones.js writes them ("<GeoNames id>\t<zone>" a line; an empty zone where the
// polygons find none, at sea). Part of the content tool.
#pragma once

#include <QFile>
#include <QHash>
#include <QString>
#include <QTimeZone>

namespace CityZones {

// The zones by place; a zone tzdata does not know counts as none. False when the file cannot be
// read.
inline bool read(const QString &path, QHash<qint64, QString> &zones)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QHash<QString, bool> known;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine().trimmed();
        const qsizetype tab = line.indexOf('\t');
        if (line.isEmpty() || line.startsWith('#') || tab < 0)
            continue;
        bool ok = false;
        const qint64 id = line.left(tab).toLongLong(&ok);
        const QString zone = QString::fromUtf8(line.mid(tab + 1)).trimmed();
        if (!ok || zone.isEmpty())
            continue;
        auto k = known.constFind(zone);
        if (k == known.cend())
            k = known.insert(zone, QTimeZone(zone.toUtf8()).isValid());
        if (*k)
            zones.insert(id, zone);
    }
    return true;
}

} // namespace CityZones
