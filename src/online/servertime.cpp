/*
 * Compares this computer's clock with the mirror's time page and, when the user agrees, asks the
 * system to move it. The page's text is cut out, read as a wall-clock time and moved to the city's
 * zone; the computer's own time takes the same move, and the two are subtracted. Wall times are
 * labelled UTC so that no rule of the computer's own zone shifts them. The time service may reply
 * after the check has returned, so its callback holds what it needs itself.
 */
#include "online/servertime.h"

#include "core/log.h"
#include "engine/astronomy/summertime.h"
#include "online/http.h"
#include "online/onlinestamps.h"
#include "platform/system/clock.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace Online {

namespace {

QString stamp(const QDateTime &t) { return t.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")); }

} // namespace

// Looks at the first tag alone: in "<b>12:30</b>" the ">" is at 2 and the next "<" at 8, so 8 - 2
// - 1 = 5 characters are taken. Two tags in a row give an empty text, which ReadServerTime finds
// invalid.
std::optional<QString> ServerTimeText(const QString &body)
{
    QString text;
    const qsizetype open = body.indexOf(u'>');
    if (open < 0) {
        text = body;
    } else {
        const qsizetype close = body.indexOf(u'<', open + 1);
        if (close < 0)
            return std::nullopt;
        text = body.mid(open + 1, close - open - 1);
    }
    text.remove(QStringLiteral("\r\n"));
    return text.trimmed();
}

QDateTime ReadServerTime(const QString &text, const QDate &serverToday, const QLocale &locale)
{
    const QString t = text.simplified();
    if (t.isEmpty())
        return {};
    // Keeps the digits and changes the label: 14:00 read as local time becomes 14:00 UTC, not the
    // same instant in UTC.
    const auto wall = [](const QDateTime &d) {
        return d.isValid() ? QDateTime(d.date(), d.time(), Qt::UTC) : QDateTime();
    };
    for (const QLocale::FormatType f : {QLocale::ShortFormat, QLocale::LongFormat}) {
        const QDateTime d = locale.toDateTime(t, f);
        if (d.isValid())
            return wall(d);
    }
    static const char *const forms[] = {
        "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd H:mm:ss",
        "yyyy/MM/dd HH:mm:ss", "M/d/yyyy h:mm:ss AP", "M/d/yyyy h:mm AP",
        "d/M/yyyy H:mm:ss",    "d/M/yyyy H:mm",       "d.M.yyyy H:mm:ss",
    };
    const QLocale c = QLocale::c();
    // The order settles what could be read two ways. Once the locale's forms have failed,
    // "3/4/2024 5:06:07 PM" is taken month first, as 4 March; "3/4/2024 17:06:07" lacks the PM and
    // is read day first, as 3 April.
    for (const char *form : forms) {
        const QDateTime d = c.toDateTime(t, QString::fromLatin1(form));
        if (d.isValid())
            return wall(d);
    }
    // a time of day alone is of the server's today
    for (const char *form : {"H:mm:ss", "h:mm:ss AP", "H:mm", "h:mm AP"}) {
        const QTime time = c.toTime(t, QString::fromLatin1(form));
        if (time.isValid() && serverToday.isValid())
            return QDateTime(serverToday, time, Qt::UTC);
    }
    return {};
}

// The summer rule is asked about the date after the zone move: 23:30 on 30 June at GMT+2 is 00:30
// on 1 July at GMT+3, so 1 July decides whether the result becomes 01:30. An empty summerOn leaves
// standard time.
QDateTime ToCityTime(const QDateTime &moment, float fromGmt, float cityGmt,
                     const std::function<bool(const QDate &)> &summerOn)
{
    QDateTime city = Common::ConvertZoneTime(fromGmt, cityGmt, moment);
    if (summerOn && summerOn(city.date()))
        city = city.addSecs(3600);
    return city;
}

// The sign is written apart because 0 hours could not carry a minus. -3725 gives 3725 / 3600 = 1,
// 62 % 60 = 2 and 5, so "-1:02:05". Hours do not wrap at a day: 90000 gives "+25:00:00".
QString DifferenceText(qint64 seconds)
{
    const qint64 a = std::llabs(seconds);
    return QStringLiteral("%1%2:%3:%4")
        .arg(seconds < 0 ? QStringLiteral("-") : QStringLiteral("+"))
        .arg(a / 3600)
        .arg((a / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(a % 60, 2, 10, QLatin1Char('0'));
}

// The plain QObject is the parent of the reply watchers: deleting it deletes those still waiting
// and their connections, so their answers are never called.
TimedatedService::TimedatedService() : pending_(std::make_unique<QObject>()) {}

TimedatedService::~TimedatedService() = default;

void TimedatedService::AdjustClock(qint64 usec, Answer answer)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        answer(false, QStringLiteral("no system bus"));
        return;
    }
    // a plain message, not an interface object: making one of those asks the service to describe
    // itself first, a call that waits without letting the program run
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.timedate1"), QStringLiteral("/org/freedesktop/timedate1"),
        QStringLiteral("org.freedesktop.timedate1"), QStringLiteral("SetTime"));
    // D-Bus matches the call by its argument types: a signed 64-bit integer, then two booleans. As
    // relative is true, usec is an offset and not a moment.
    call << QVariant::fromValue(static_cast<qlonglong>(usec)) << true << true;
    // the consent dialogue of polkit may take the user a while; the program runs on meanwhile and
    // the reply is taken when it comes
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5 * 60 * 1000), pending_.get());
    // With the watcher as context, the lambda and its copy of answer go when the watcher goes. It
    // is freed by deleteLater because it is still emitting finished here.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, answer] {
        watcher->deleteLater();
        const QDBusMessage reply = watcher->reply();
        if (reply.type() == QDBusMessage::ReplyMessage) {
            answer(true, QString());
            return;
        }
        answer(false,
               reply.errorName() == QStringLiteral("org.freedesktop.DBus.Error.NoReply")
                   ? QStringLiteral("the time service did not answer")
                   : reply.errorMessage());
    });
}

ClockCheckResult ClockCheck::CheckServerTime(bool force)
{
    ChecksHost &host = host_;
    const bool arabic = online_.OpArabic();
    ClockCheckResult result;
    Common::WriteLog(QStringLiteral("Check Server Time"));
    const auto tell = [&](const QString &english, const QString &arabicText) {
        host.MBox(arabic ? arabicText : english, 7, 1, 9, QStringLiteral("Upgrade"), -1);
    };
    const auto cannot = [&](const QString &why) {
        tell(QStringLiteral("Cannot set date/time") + why, QStringLiteral("لايمكن ضبط الوقت") + why);
    };
    // asked every time: it also refreshes the online lamp
    if (!host.AccessInternet() && !force) {
        result.end = ClockCheckEnd::Offline;
        return result;
    }
    host.MirrorSite();
    const Reply reply = Get(host.ClockServer() + QStringLiteral("/GetTime.asp"), ServerTimeTimeout, online_.proxy());
    if (!reply.usable()) {
        if (force)
            cannot(QString());
        Common::WriteLog(QStringLiteral("Check Server Time Exit"));
        result.end = ClockCheckEnd::NoReply;
        result.error = reply.error;
        return result;
    }
    // a reply counts for the schedule even when it cannot be read
    SaveStamp(QStringLiteral("CheckTime"), Platform::clock().now());

    // Read after the reply is in, so the time spent on the request does not count as a clock
    // difference.
    const QDateTime nowUtc = Platform::clock().now().toUTC();
    const QDateTime wallUtc(nowUtc.date(), nowUtc.time(), Qt::UTC);
    // At 23:15 UTC on 4 May the server, 2 * 3600 = 7200 seconds ahead, shows 01:15 on 5 May, so a
    // bare time belongs to 5 May.
    const QDate serverToday = wallUtc.addSecs(static_cast<qint64>(ServerGmt * 3600)).date();
    const std::optional<QString> text = ServerTimeText(QString::fromUtf8(reply.body));
    const QDateTime serverTime = text ? ReadServerTime(*text, serverToday) : QDateTime();
    float gmt = 0;
    if (!serverTime.isValid() || !host.CityGmt(gmt)) {
        Common::WriteLog(QStringLiteral("Check Server Time Error"));
        if (force)
            cannot(QString());
        result.end = ClockCheckEnd::Unreadable;
        return result;
    }
    const auto summer = [&host](const QDate &d) { return host.CitySummerOn(d); };
    try {
        result.server = ToCityTime(serverTime, ServerGmt, gmt, summer);
        // The milliseconds are cut so that whole seconds are compared: 12:00:05.700 counts as
        // 12:00:05.
        result.computer = ToCityTime(wallUtc.addMSecs(-wallUtc.time().msec()), 0.0f, gmt, summer);
    } catch (...) {
        Common::WriteLog(QStringLiteral("Check Server Time Error"));
        if (force)
            cannot(QString());
        result.end = ClockCheckEnd::Unreadable;
        return result;
    }
    result.difference = result.computer.secsTo(result.server);
    Common::WriteLog(QStringLiteral("Server Time %1, Computer %2").arg(stamp(result.server), stamp(result.computer)));

    // the dates and the difference read left to right inside the Arabic lines
    const auto ltr = [](const QString &t) { return QChar(0x200E) + t; };
    const QString facts = arabic
        ? QStringLiteral("وقت الخادم: %1\r\nوقت هذا الجهاز: %2\r\nالفرق: %3")
              .arg(ltr(stamp(result.server)), ltr(stamp(result.computer)), ltr(DifferenceText(result.difference)))
        : QStringLiteral("Server time: %1\r\nThis computer: %2\r\nDifference: %3")
              .arg(stamp(result.server), stamp(result.computer), DifferenceText(result.difference));
    const qint64 off = std::llabs(result.difference);
    // A difference of 45 seconds ends here without a box when unforced, but leads to the question
    // when forced. The first test matches 0 alone.
    if (off < 1 || (!force && off < 60)) {
        if (force)
            host.MBox(facts, 7, 1, 9, QStringLiteral("Upgrade"), -1);
        Common::WriteLog(QStringLiteral("Check Server Time Exit"));
        result.end = ClockCheckEnd::InStep;
        return result;
    }
    // a question nobody answered keeps the clock as it is
    bool timedOut = false;
    const int answer = host.MBox(facts + QStringLiteral("\r\n\r\n")
                                     + (arabic ? QStringLiteral("هل تريد تصحيح ساعة الجهاز؟")
                                               : QStringLiteral("Correct this computer's clock?")),
                                 7, 4, 9, QStringLiteral("Adjust Time"), force ? -1 : 60000, &timedOut);
    if (answer != 6 || timedOut) {
        Common::WriteLog(QStringLiteral("Check Server Time Exit"));
        result.end = ClockCheckEnd::Declined;
        return result;
    }
    // the time service's answer ends the check when it comes, here or later from the event loop
    auto check = std::make_shared<ClockCheckResult>(result);
    // Set before the call, since the answer may run inside it and overwrite Asked. The shared
    // result stays alive for an answer that comes later.
    check->end = ClockCheckEnd::Asked;
    // A computer 90 seconds behind sends +90000000. The lambda does not hold this object, but it
    // does refer to host, which must still exist when the answer comes.
    service_.AdjustClock(result.difference * 1000000, [check, arabic, &host = host_](bool ok, const QString &why) {
        try {
            const auto tell = [&](const QString &english, const QString &arabicText) {
                host.MBox(arabic ? arabicText : english, 7, 1, 9, QStringLiteral("Upgrade"), -1);
            };
            if (!ok) {
                Common::WriteLog(QStringLiteral("Check Server Time Error ") + why);
                const QString more = why.isEmpty() ? QString() : QStringLiteral("\r\n") + why;
                tell(QStringLiteral("Cannot set date/time") + more, QStringLiteral("لايمكن ضبط الوقت") + more);
                check->end = ClockCheckEnd::Refused;
                check->error = why;
                return;
            }
            check->end = ClockCheckEnd::Corrected;
            if (host.opHijri())
                host.AdjustHijri();
            tell(QStringLiteral("Date/time updated"), QStringLiteral("تم ضبط الوقت"));
            Common::WriteLog(QStringLiteral("Check Server Time Exit"));
        } catch (const std::exception &e) {
            // the answer may come from the event loop, which no exception may reach
            Common::WriteLog(QStringLiteral("Check Server Time Error ") + QString::fromUtf8(e.what()));
        }
    });
    // A copy as things stand now: Corrected or Refused if the answer has already run, else Asked.
    // A later answer changes the shared result, not the caller's copy.
    return *check;
}

} // namespace Online
