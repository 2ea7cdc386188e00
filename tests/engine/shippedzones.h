#pragma once
// What the content build wrote beside the shipped cities about their clocks: the tzdata release
// it read, the first year it read the zones over, and for each city the years in which the clock
// it kept differs from its zone's on some days (a rule with no exact form among the city window's
// kinds, a zone that changed its clock for good). The tests check the clocks against this
// machine's tzdata, which must be the release the content was built from.
#include "support/programfolder.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QString>

struct ShippedZones {
    QString error;
    QString tzdata;                // the release, "2025b"
    int firstYear = 0;             // the first year read
    QHash<int, QList<int>> missed; // Cities.ID -> years
};

// The release of the tzdata in a zoneinfo folder, from its tzdata.zi.
inline QString tzdataRelease(const QString &folder = QStringLiteral("/usr/share/zoneinfo"))
{
    QFile f(folder + QStringLiteral("/tzdata.zi"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^# version (\\S+)")).match(QString::fromUtf8(f.readLine()));
    return m.hasMatch() ? m.captured(1) : QString();
}

inline ShippedZones readShippedZones()
{
    ShippedZones z;
    const QString file = TestSupport::shippedFile(QStringLiteral("CityZones.txt"));
    QFile f(file);
    if (file.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        z.error = QStringLiteral("CityZones.txt is not beside the shipped databases");
        return z;
    }
    const QRegularExpression head(QStringLiteral("^# clocks of tzdata (\\S+), read over (\\d{4})-"));
    while (!f.atEnd()) {
        QString line = QString::fromUtf8(f.readLine());
        if (line.endsWith(u'\n'))
            line.chop(1);
        if (line.startsWith(u'#')) {
            const QRegularExpressionMatch m = head.match(line);
            if (m.hasMatch()) {
                z.tzdata = m.captured(1);
                z.firstYear = m.captured(2).toInt();
            }
            continue;
        }
        const QStringList f = line.split(u'\t');
        QList<int> years;
        for (const QString &y : f.value(4).split(u',', Qt::SkipEmptyParts))
            years << y.toInt();
        if (!years.isEmpty())
            z.missed.insert(f.value(0).toInt(), years);
    }
    if (z.tzdata.isEmpty())
        z.error = QStringLiteral("CityZones.txt names no tzdata release: build the content again");
    else if (z.tzdata != tzdataRelease())
        z.error = QStringLiteral("the content was built from tzdata %1 and this machine has %2: build it again "
                                 "(make build)")
                      .arg(z.tzdata, tzdataRelease());
    return z;
}
