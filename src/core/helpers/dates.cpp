/*
 * Turns dates and times into the texts and numbers the program shows: short dates, Hijri dates,
 * month names, twelve-hour times and differences in whole units. The Ramadan and Eid tests take
 * the current time from GetNow, pass it through GetHijriDate and judge the numbers that come back.
 * FormatTime12 relies on ParseTimeText to read its input, and ExactDateDiff starts from
 * CalendarDateDiff and corrects its result. A difference of 0 can also mean a failure, so a caller
 * that must tell them apart passes ok.
 */
#include "core/helpers/dates.h"

#include "core/calendar/hijri.h"
#include "core/msgbox.h"
#include "core/uistate.h"
#include "platform/system/clock.h"
#include "platform/system/locale.h"

#include <QLocale>
#include <QRegularExpression>

namespace Common {

namespace {

bool arabic() { return CurrentInterface().OpArabic; }

// Whole days, hours, minutes and seconds of a date as its wall clock shows them.
qint64 dayNumber(const QDateTime &d) { return d.date().toJulianDay(); }

qint64 secondOfDay(const QDateTime &d) { return d.time().msecsSinceStartOfDay() / 1000; }

// C++ division cuts toward zero, this one rounds down: -7 by 2 gives -3 with a remainder, the
// signs differ, so the result is -4. Otherwise the units on either side of second 0 would run
// together.
qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

} // namespace

// The numbers go in without leading zeros: day 5, month 3, year 2024 gives 3/5/2024 for order 0
// and 2024/3/5 for order 2.
QString JoinDateParts(qint16 day, qint16 month, qint16 year, const QString &order)
{
    const QString d = QString::number(day), m = QString::number(month), y = QString::number(year);
    if (order == QLatin1String("0"))
        return m + u'/' + d + u'/' + y;
    if (order == QLatin1String("1"))
        return d + u'/' + m + u'/' + y;
    if (order == QLatin1String("2"))
        return y + u'/' + m + u'/' + d;
    return {};
}

QString MakeDate(qint16 day, qint16 month, qint16 year)
{
    const QString order = Dates::GetDateOrder();
    const QString joined = JoinDateParts(day, month, year, order);
    // An unknown order ends here without a message; the box further down is for numbers that make
    // no date, such as day 31 of month 2.
    if (joined.isEmpty())
        return {};
    // the joined text read back in the same order
    const QStringList p = joined.split(u'/');
    QDate date;
    if (order == QLatin1String("0"))
        date = QDate(p[2].toInt(), p[0].toInt(), p[1].toInt());
    else if (order == QLatin1String("1"))
        date = QDate(p[2].toInt(), p[1].toInt(), p[0].toInt());
    else
        date = QDate(p[0].toInt(), p[1].toInt(), p[2].toInt());
    if (!date.isValid()) {
        ShowMsgBox(QStringLiteral("Type mismatch"), 0, QStringLiteral("MakeDate"));
        return {};
    }
    return QLocale().toString(date, QLocale::ShortFormat);
}

void GetHijriDate(const QDateTime &date, qint16 &day, qint16 &month, qint16 &year)
{
    if (!date.isValid())
        return;
    const QDate d = date.date();
    // The arithmetic takes 16-bit numbers, so a year that would not fit the cast is turned away
    // first.
    if (d.year() < -32768 || d.year() > 32767)
        return;
    // The conversion works in place on these copies, so a throw halfway cannot leave the caller's
    // outputs partly changed.
    std::int16_t y = static_cast<std::int16_t>(d.year());
    std::int16_t m = static_cast<std::int16_t>(d.month());
    std::int16_t dd = static_cast<std::int16_t>(d.day());
    try {
        M_convert::GregorianToHijri(y, m, dd);
    } catch (...) {
        return; // a date the Hijri arithmetic cannot carry leaves the outputs as they were
    }
    day = dd;
    month = m;
    year = y;
}

bool IsEidDate(qint16 day, qint16 month)
{
    return (month == 12 && (day == 10 || day == 11 || day == 12)) || (month == 10 && day <= 1);
}

// A failed conversion leaves m at 0, which is no month, so the answer is then false; IsEidDay
// relies on the same zeros.
bool IsRamadan()
{
    qint16 d = 0, m = 0, y = 0;
    GetHijriDate(GetNow(), d, m, y);
    return m == 9;
}

bool IsEidDay()
{
    qint16 d = 0, m = 0, y = 0;
    GetHijriDate(GetNow(), d, m, y);
    return IsEidDate(d, m);
}

QString HijriMonthName(qint16 month) { return HijriMonthName(month, arabic()); }

QString GregorianMonthName(qint16 month) { return GregorianMonthName(month, arabic()); }

QString HijriMonthName(qint16 month, bool arabic)
{
    if (month < 1 || month > 12)
        return {};
    static const char16_t *english[] = {u"Moharam",    u"Safar",       u"Rabi Awal", u"Rabi Thani",
                                        u"Jamad awal", u"Jamad Thani", u"Rajab",     u"Shaban",
                                        u"Ramadan",    u"Shawal",      u"Thi Qidah", u"Thi Hija"};
    static const char16_t *arabicNames[] = {u"محرم", u"صفر",   u"ربيع اول", u"ربيع ثاني", u"جمادي اول", u"جمادي ثاني",
                                            u"رجب",  u"شعبان", u"رمضان",    u"شوال",      u"ذي القعدة", u"ذي الحجة"};
    return QString::fromUtf16(arabic ? arabicNames[month - 1] : english[month - 1]);
}

QString GregorianMonthName(qint16 month, bool arabic)
{
    if (month < 1 || month > 12)
        return {};
    if (arabic) // the naming style comes from the calendar's month-name source
        return M_civil::CivilMonthName(month, M_common::LangArabic);
    static const char *english[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return QString::fromLatin1(english[month - 1]);
}

qint16 GetDay(const QDateTime &date) { return static_cast<qint16>(date.date().day()); }

qint16 GetMonth(const QDateTime &date) { return static_cast<qint16>(date.date().month()); }

qint16 GetYear(const QDateTime &date) { return static_cast<qint16>(date.date().year()); }

QDateTime GetNow() { return Platform::clock().now(); }

QTime ParseTimeText(const QString &text)
{
    // A date in front is matched but not captured, so only its rough shape counts; fractions of a
    // second are accepted and dropped.
    static const QRegularExpression re(
        QStringLiteral("^\\s*(?:\\d{1,4}[-/]\\d{1,2}[-/]\\d{1,4}[ "
                       "T])?(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:\\.\\d+)?)?\\s*([aApP][mM])?\\s*$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return QTime();
    int h = m.captured(1).toInt();
    const int min = m.captured(2).toInt();
    const int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    const QString ampm = m.captured(4).toLower();
    if (!ampm.isEmpty()) {
        // With am or pm the hour must be 1 to 12: 12 am becomes 0, 12 pm stays 12 and 1 pm becomes
        // 13, while 13:00 pm is refused.
        if (h < 1 || h > 12)
            return QTime();
        if (ampm == QLatin1String("am") && h == 12)
            h = 0;
        else if (ampm == QLatin1String("pm") && h != 12)
            h += 12;
    }
    // The pattern admits numbers such as 25:70; QTime makes an invalid time of them, which is how
    // they are refused.
    return QTime(h, min, s);
}

QString FormatTime12(const QString &time, bool marked, bool *ok)
{
    if (ok)
        *ok = false;
    const QTime t = ParseTimeText(time);
    if (!t.isValid())
        return {};
    if (ok)
        *ok = true;
    // The test is on the text, not the hour, and comes before the marking: 00:20 returns as it is
    // even when marked, while 0:20 becomes 12:20 am.
    if (time.startsWith(QLatin1String("00")))
        return time;
    const int h12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    const QString shown = QStringLiteral("%1:%2 %3")
                              .arg(h12, 2, 10, QLatin1Char('0'))
                              .arg(t.minute(), 2, 10, QLatin1Char('0'))
                              .arg(t.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm"));
    return marked ? QStringLiteral("X ") + shown + QStringLiteral(" X") : shown;
}

qint64 CalendarDateDiff(const QString &interval, const QDateTime &date1, const QDateTime &date2, int firstDayOfWeek,
                        bool *ok)
{
    if (ok)
        *ok = true;
    const QString code = interval.toLower();
    const QDate a = date1.date(), b = date2.date();
    const qint64 days = dayNumber(date2) - dayNumber(date1);
    // A day counts as 86400 seconds of wall-clock time, so a change of the UTC offset between the
    // two dates does not show in the result.
    const qint64 secs1 = dayNumber(date1) * 86400 + secondOfDay(date1);
    const qint64 secs2 = dayNumber(date2) * 86400 + secondOfDay(date2);
    if (code == QLatin1String("yyyy"))
        return b.year() - a.year();
    // Quarters are numbered through the years: from December 2023 (8095) to January 2024 (8096) is
    // 1.
    if (code == QLatin1String("q"))
        return (b.year() * 4 + (b.month() - 1) / 3) - (a.year() * 4 + (a.month() - 1) / 3);
    if (code == QLatin1String("m"))
        return (b.year() * 12 + b.month()) - (a.year() * 12 + a.month());
    if (code == QLatin1String("y") || code == QLatin1String("d"))
        return days;
    if (code == QLatin1String("w"))
        return days / 7; // truncated toward zero
    if (code == QLatin1String("ww")) {
        int first = firstDayOfWeek;
        if (first < 1 || first > 7) // the locale's first day, as 1 Sunday .. 7 Saturday
            first = static_cast<int>(QLocale().firstDayOfWeek()) % 7 + 1;
        // Qt: 1 Monday .. 7 Sunday; here 1 Sunday .. 7 Saturday
        const auto weekStart = [first](const QDate &d) {
            // With Sunday first, a Wednesday has dow 4 and goes back 3 days; the added 7 keeps the
            // remainder from going negative when dow is below first.
            const int dow = d.dayOfWeek() % 7 + 1;
            return d.toJulianDay() - ((dow - first + 7) % 7);
        };
        return (weekStart(b) - weekStart(a)) / 7;
    }
    if (code == QLatin1String("h"))
        return floorDiv(secs2, 3600) - floorDiv(secs1, 3600);
    if (code == QLatin1String("n"))
        return floorDiv(secs2, 60) - floorDiv(secs1, 60);
    if (code == QLatin1String("s"))
        return secs2 - secs1;
    if (ok)
        *ok = false;
    return 0;
}

qint32 ExactDateDiff(const QString &interval, const QDateTime &date1, const QDateTime &date2, int firstDayOfWeek, int,
                     bool *ok)
{
    if (ok)
        *ok = false;
    if (!date1.isValid() || !date2.isValid())
        return 0;
    bool known = false;
    qint64 span = CalendarDateDiff(interval, date1, date2, firstDayOfWeek, &known);
    if (!known)
        return 0;
    // Fixed-width fields with the largest unit first make the order of the texts the order of the
    // times; own and ownLen mark the unit's field in this picture.
    const QString picture = QStringLiteral("yyyy/MM/dd HH:mm:ss");
    const QString t1 = date1.toString(picture), t2 = date2.toString(picture);
    int own = 0, ownLen = 0;
    const QString code = interval.toLower();
    if (code == QLatin1String("yyyy")) {
        own = 0;
        ownLen = 4;
    } else if (code == QLatin1String("m")) {
        own = 5;
        ownLen = 2;
    } else if (code == QLatin1String("d")) {
        own = 8;
        ownLen = 2;
    } else if (code == QLatin1String("h")) {
        own = 11;
        ownLen = 2;
    } else if (code == QLatin1String("n")) {
        own = 14;
        ownLen = 2;
    }
    if (ownLen > 0) {
        // From 2020/06/15 to 2024/03/01 in years the calendar gives 4; the rest /06/15 sorts after
        // /03/01 and the years differ, so the last year is not complete and 3 remains.
        const QString below1 = t1.mid(own + ownLen), below2 = t2.mid(own + ownLen);
        if (QString::compare(below1, below2, Qt::CaseSensitive) > 0 && t1.mid(own, ownLen) != t2.mid(own, ownLen))
            span += date1 <= date2 ? -1 : 1;
    }
    // In seconds this is reached after some 68 years; such a span gives 0 with ok still false
    // instead of a wrapped number.
    if (span > std::numeric_limits<qint32>::max() || span < std::numeric_limits<qint32>::min())
        return 0;
    if (ok)
        *ok = true;
    return static_cast<qint32>(span);
}

} // namespace Common
