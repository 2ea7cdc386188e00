#include "engine/citysetup/locationtext.h"

#include <QStringList>

namespace CitySetup {

QString BuildLocationText(const LocationBoxes &b)
{
    const QString lon = b.loDeg + u':' + b.loMin + u':' + b.loSec + (b.loSide == 0 ? u'E' : u'W');
    const QString lat = b.laDeg + u':' + b.laMin + u':' + b.laSec + (b.laSide == 0 ? u'N' : u'S');
    const QString ref = b.refDeg + u':' + b.refMin + (b.refSide == 0 ? u'E' : u'W');
    return lon + u',' + lat + u',' + ref;
}

namespace {

// Text up to the next comma, as the token reader of the stored texts gives it.
QString field(const QStringList &parts, int i)
{
    return i < parts.size() ? parts[i] : QString();
}

void readAngle(const QString &f, QChar positive, QString &deg, QString &min, QString &sec, int &side)
{
    side = f.endsWith(positive) ? 0 : 1;
    const QStringList p = f.left(f.size() - 1).split(u':');
    const QString d = field(p, 0), m = field(p, 1), s = field(p, 2);
    if (!d.isEmpty() && !m.isEmpty() && !s.isEmpty()) {
        deg = d;
        min = m;
        sec = s;
    } else if (!d.isEmpty() && !m.isEmpty()) {
        deg = d;
        min = m;
        sec = QStringLiteral("0");
    }
}

} // namespace

bool ParseLocationText(const QString &plain, LocationBoxes &b)
{
    const QStringList parts = plain.split(u',');
    const QString lon = field(parts, 0), lat = field(parts, 1), ref = field(parts, 2);
    if (lon.isEmpty() || lat.isEmpty() || ref.isEmpty())
        return false;
    readAngle(lon, u'E', b.loDeg, b.loMin, b.loSec, b.loSide);
    readAngle(lat, u'N', b.laDeg, b.laMin, b.laSec, b.laSide);
    b.refSide = ref.endsWith(u'E') ? 0 : 1;
    const QStringList r = ref.left(ref.size() - 1).split(u':');
    if (!field(r, 0).isEmpty() && !field(r, 1).isEmpty()) {
        b.refDeg = field(r, 0);
        b.refMin = field(r, 1);
    }
    return true;
}

} // namespace CitySetup
