#include "scheduler/dates.h"

#include "calendar/arithmetic/hijri.h"

#include <QRegularExpression>

#include <cmath>

namespace Sched {

namespace {

qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Seconds since a fixed local epoch, ignoring zone shifts: the alarms count wall-clock time.
qint64 wallSeconds(const QDateTime &t)
{
    const QDate d = t.date();
    const QTime tm = t.time();
    return d.toJulianDay() * 86400 + tm.hour() * 3600 + tm.minute() * 60 + tm.second();
}

} // namespace

std::int32_t ExactDateDiff(const QString &interval, const QDateTime &date1, const QDateTime &date2)
{
    const QString iv = interval.toLower();
    qint64 n = 0;
    int fieldStart = -1, fieldLen = 2;
    const qint64 s1 = wallSeconds(date1), s2 = wallSeconds(date2);
    if (iv == QLatin1String("s")) {
        return static_cast<std::int32_t>(s2 - s1);
    } else if (iv == QLatin1String("n")) {
        n = floorDiv(s2, 60) - floorDiv(s1, 60);
        fieldStart = 14;
    } else if (iv == QLatin1String("h")) {
        n = floorDiv(s2, 3600) - floorDiv(s1, 3600);
        fieldStart = 11;
    } else if (iv == QLatin1String("d")) {
        n = date2.date().toJulianDay() - date1.date().toJulianDay();
        fieldStart = 8;
    } else if (iv == QLatin1String("m")) {
        n = (date2.date().year() - date1.date().year()) * 12 + date2.date().month() - date1.date().month();
        fieldStart = 5;
    } else if (iv == QLatin1String("yyyy")) {
        n = date2.date().year() - date1.date().year();
        fieldStart = 0;
        fieldLen = 4;
    } else {
        throw std::invalid_argument("Invalid procedure call or argument");
    }
    const QString f = QStringLiteral("yyyy/MM/dd HH:mm:ss");
    const QString t1 = date1.toString(f), t2 = date2.toString(f);
    const QString rest1 = t1.mid(fieldStart + fieldLen), rest2 = t2.mid(fieldStart + fieldLen);
    if (rest1 > rest2 && t1.mid(fieldStart, fieldLen) != t2.mid(fieldStart, fieldLen)) {
        if (s1 < s2)
            n -= 1;
        else
            n += 1;
    }
    return static_cast<std::int32_t>(n);
}

QTime ParseTimeText(const QString &text)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*(?:\\d{1,4}[-/]\\d{1,2}[-/]\\d{1,4}[ T])?(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:\\.\\d+)?)?\\s*([aApP][mM])?\\s*$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return QTime();
    int h = m.captured(1).toInt();
    const int mi = m.captured(2).toInt();
    const int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    const QString ampm = m.captured(4).toLower();
    if (!ampm.isEmpty()) {
        if (h < 1 || h > 12)
            return QTime();
        if (ampm == QLatin1String("am") && h == 12)
            h = 0;
        else if (ampm == QLatin1String("pm") && h != 12)
            h += 12;
    }
    return QTime(h, mi, s);
}

QString FormatTime12(const QString &text, bool marker)
{
    if (text.left(2) == QLatin1String("00"))
        return text;
    const QTime t = ParseTimeText(text);
    if (!t.isValid())
        throw TypeMismatch();
    int h = t.hour() % 12;
    if (h == 0)
        h = 12;
    const QString out = QStringLiteral("%1:%2 %3")
                            .arg(h, 2, 10, QLatin1Char('0'))
                            .arg(t.minute(), 2, 10, QLatin1Char('0'))
                            .arg(t.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm"));
    return marker ? QStringLiteral("X ") + out + QStringLiteral(" X") : out;
}

double LeadingNumber(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*([-+]?\\s*(?:\\d+\\.?\\d*|\\.\\d+))"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return 0;
    QString n = m.captured(1);
    n.remove(QLatin1Char(' '));
    return n.toDouble();
}

std::int32_t RoundWhole(double v)
{
    return static_cast<std::int32_t>(std::nearbyint(v)); // default rounding mode: halves to even
}

double StrictNumber(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok)
        throw TypeMismatch();
    return v;
}

bool GetHijriDate(const QDate &date, std::int16_t &day, std::int16_t &month, std::int16_t &year)
{
    if (!date.isValid())
        return false;
    auto y = static_cast<std::int16_t>(date.year());
    auto m = static_cast<std::int16_t>(date.month());
    auto d = static_cast<std::int16_t>(date.day());
    M_convert::GregorianToHijri(y, m, d);
    day = d;
    month = m;
    year = y;
    return true;
}

QString HijriMonthName(int month, bool arabic)
{
    static const char *const english[] = {"Moharam", "Safar", "Rabi Awal", "Rabi Thani",
                                          "Jamad awal", "Jamad Thani", "Rajab", "Shaban",
                                          "Ramadan", "Shawal", "Thi Qidah", "Thi Hija"};
    if (month < 1 || month > 12)
        return QString();
    if (arabic)
        return M_hijri::IslamicMonthName(static_cast<std::int16_t>(month), M_common::LangArabic);
    return QString::fromLatin1(english[month - 1]);
}

QString GregorianMonthName(int month, bool arabic)
{
    static const char *const english[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (month < 1 || month > 12)
        return QString();
    if (arabic)
        return M_civil::CivilMonthName(static_cast<std::int16_t>(month), M_common::LangArabic);
    return QString::fromLatin1(english[month - 1]);
}

bool IsRamadan(const QDate &today)
{
    std::int16_t d = 0, m = 0, y = 0;
    return GetHijriDate(today, d, m, y) && m == 9;
}

bool IsEidDay(const QDate &today)
{
    std::int16_t d = 0, m = 0, y = 0;
    if (!GetHijriDate(today, d, m, y))
        return false;
    return (m == 10 && d == 1) || (m == 12 && (d == 10 || d == 11 || d == 12));
}

} // namespace Sched
