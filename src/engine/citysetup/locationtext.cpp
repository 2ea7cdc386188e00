/*
 * Converts between the boxes of a place and one line of text with three comma-separated fields.
 * Building joins the boxes unchecked, so empty boxes still give a text. There are two ways back:
 * the lenient reader takes the parts it finds and leaves other boxes as they were, while the
 * strict one matches each field against a pattern and a range and hands over a complete result or
 * nothing.
 */
#include "engine/citysetup/locationtext.h"

#include <QRegularExpression>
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
QString field(const QStringList &parts, int i) { return i < parts.size() ? parts[i] : QString(); }

// The last character is taken as the side whatever it is, and anything but the positive letter
// means side 1. "39:49:0E" gives 39, 49, 0 and side 0; "39:49E" gives the seconds "0"; "39E" sets
// the side alone and keeps the old numbers.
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
    // Checked before the first write, because readAngle changes the boxes directly.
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

namespace {

// Degrees and minutes (and, but for the meridian, optional seconds) and the side letter.
bool readPart(const QString &field, double maxDeg, bool seconds, QChar first, QChar second, QString &deg, QString &min,
              QString &sec, int &side)
{
    static const QRegularExpression angle(QStringLiteral("^(\\d{1,3}):(\\d{1,2})(?::(\\d{1,2}))?([A-Z])$"));
    static const QRegularExpression meridian(QStringLiteral("^(\\d{1,3}(?:\\.\\d+)?):(\\d{1,2})([A-Z])$"));
    const QRegularExpressionMatch m = (seconds ? angle : meridian).match(field.trimmed());
    if (!m.hasMatch())
        return false;
    // The letter is group 4 in one pattern and group 3 in the other, so it is fetched as the last
    // group that matched.
    const QString letter = m.captured(m.lastCapturedIndex());
    if (letter != first && letter != second)
        return false;
    const double d = m.captured(1).toDouble();
    const int mi = m.captured(2).toInt();
    const int s = seconds && m.capturedLength(3) > 0 ? m.captured(3).toInt() : 0;
    // The limit also holds for the sum: with 180 as the maximum, 180:0:0 passes and 180:0:1 fails.
    if (d > maxDeg || mi > 59 || s > 59 || d + mi / 60.0 + s / 3600.0 > maxDeg)
        return false;
    deg = m.captured(1);
    min = m.captured(2);
    sec = seconds && m.capturedLength(3) > 0 ? m.captured(3) : QStringLiteral("0");
    side = letter == first ? 0 : 1;
    return true;
}

} // namespace

bool ReadLocationText(const QString &plain, LocationBoxes &b)
{
    const QStringList parts = plain.split(u',');
    if (parts.size() < 3)
        return false;
    // Filled field by field, so a bad third field would otherwise leave two new ones in the
    // caller's boxes.
    LocationBoxes r;
    QString unused;
    if (!readPart(parts[0], 180, true, u'E', u'W', r.loDeg, r.loMin, r.loSec, r.loSide)
        || !readPart(parts[1], 90, true, u'N', u'S', r.laDeg, r.laMin, r.laSec, r.laSide)
        || !readPart(parts[2], 180, false, u'E', u'W', r.refDeg, r.refMin, unused, r.refSide))
        return false;
    b = r;
    return true;
}

} // namespace CitySetup
