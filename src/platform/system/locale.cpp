/*
 * Gathers the program's system services for date formats, time zones, code pages, file replacement
 * and powering off. The date and zone functions read the current locale and the program's clock.
 * The text functions first turn a code page number into a converter name, and an unknown number
 * ends in an empty result. Files are replaced by a rename, with a copy as the second way. Power
 * requests go through one replaceable PowerControl, whose real form sends D-Bus messages to the
 * login manager and hands the outcome to a callback.
 */
#include "platform/system/locale.h"

#include "platform/system/clock.h"
#include "platform/system/codepage.h"
#include "platform/system/report.h"
#include "platform/system/savefile.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>

#include <cstdio>

namespace Dates {

// Compares where the first d, M and y stand and gives "0" for month first, "1" for day first and
// "2" for year first. "dd/MM/yyyy" has them at 0, 3 and 6 and gives "1". A missing letter or
// another order, such as year-day-month, gives the empty text.
QString DateOrderOf(const QString &picture)
{
    const qsizetype d = picture.indexOf(u'd');
    const qsizetype m = picture.indexOf(u'M');
    const qsizetype y = picture.indexOf(u'y');
    if (d < 0 || m < 0 || y < 0)
        return {};
    if (m < d && d < y)
        return QStringLiteral("0");
    if (d < m && m < y)
        return QStringLiteral("1");
    if (y < m && m < d)
        return QStringLiteral("2");
    return {};
}

QString GetLocaleText(quint32 lcType)
{
    const QLocale loc;
    const QString picture = loc.dateFormat(QLocale::ShortFormat);
    switch (lcType) {
    case LOCALE_IDATE:
        return DateOrderOf(picture);
    case LOCALE_SSHORTDATE:
        return picture;
    case LOCALE_SDATE: {
        // The first character that is not a letter is taken as the separator: "dd/MM/yyyy" gives
        // "/". Only that one character is returned, even where the format has a longer separator.
        for (QChar c : picture)
            if (!c.isLetter())
                return QString(c);
        return {};
    }
    case LOCALE_STIME:
        return QStringLiteral(":");
    case LOCALE_SDECIMAL:
        return loc.decimalPoint();
    default:
        return {};
    }
}

QString GetDateOrder() { return GetLocaleText(LOCALE_IDATE); }

} // namespace Dates

namespace TimeZone {

// Returns the seconds to add to UTC at the given moment, daylight time included: a zone two hours
// ahead gives 7200. The name is appended to zoneName, so a caller wanting the name alone passes an
// empty text. An invalid zone returns 0, the same as UTC, and leaves zoneName as it was.
qint32 UTCOffsetOf(const QTimeZone &zone, const QDateTime &at, QString &zoneName)
{
    if (!zone.isValid())
        return 0;
    const bool daylight = zone.hasDaylightTime() && zone.isDaylightTime(at);
    // a zone's name is looked up in the whole zone database: once per zone, season and locale
    thread_local QHash<QString, QString> names;
    // The locale is part of the key because the long name is translated; without it, a name cached
    // before a change of the default locale would still be shown.
    const QString key = QString::fromLatin1(zone.id()) + QLatin1Char(daylight ? 'D' : 'S') + QLocale().name();
    auto name = names.find(key);
    if (name == names.end())
        name = names.insert(
            key, zone.displayName(daylight ? QTimeZone::DaylightTime : QTimeZone::StandardTime, QTimeZone::LongName));
    zoneName += *name;
    return zone.offsetFromUtc(at);
}

qint32 GetUTCOffset(QString &zoneName)
{
    return UTCOffsetOf(QTimeZone::systemTimeZone(), Platform::clock().now(), zoneName);
}

} // namespace TimeZone

namespace basInCodePage {

namespace {

// Gives the converter's name for a code page number, or an empty name that makes both callers
// return nothing. Numbers with a name of their own are matched first, then the ranges: 28596 -
// 28590 = 6 gives ISO-8859-6, 1252 gives WINDOWS-1252 and 437 gives CP437. Both -1 and CP_ACP mean
// Windows Arabic here, whatever the system's locale is.
QByteArray iconvName(qint32 codePage)
{
    switch (codePage) {
    case -1:
    case CP_ACP:
        return "WINDOWS-1256";
    case CP_UTF8:
        return "UTF-8";
    case 20127:
        return "ASCII";
    case 1200:
        return "UTF-16LE";
    case 1201:
        return "UTF-16BE";
    default:
        break;
    }
    if (codePage >= 28591 && codePage <= 28606)
        return "ISO-8859-" + QByteArray::number(codePage - 28590);
    if (codePage >= 1250 && codePage <= 1258)
        return "WINDOWS-" + QByteArray::number(codePage);
    if (codePage > 0 && codePage < 1000)
        return "CP" + QByteArray::number(codePage);
    return {};
}

} // namespace

QByteArray TextToBytes(const QString &text, qint32 codePage, quint32)
{
    const QByteArray name = iconvName(codePage);
    if (name.isEmpty())
        return {};
    return Platform::encodeCodePage(text, name.constData());
}

QString BytesToText(const QByteArray &bytes, qint32 codePage, quint32)
{
    const QByteArray name = iconvName(codePage);
    if (name.isEmpty())
        return {};
    // The text ends at the first zero byte, as in a C string; bytes after it are not decoded.
    const qsizetype zero = bytes.indexOf('\0');
    return Platform::decodeCodePage(zero < 0 ? bytes : bytes.left(zero), name.constData());
}

// Encodes the text as Windows Arabic and reads the same bytes back in TextCodePage. Empty text
// gives an invalid QVariant, which callers can tell from a QVariant holding an empty string.
QVariant RecodeText(const QString &text)
{
    if (text.isEmpty())
        return {};
    return BytesToText(TextToBytes(text, CP_ACP), TextCodePage);
}

} // namespace basInCodePage

namespace CopySysFiles {

// Moves source over destination at once, without waiting for a restart, and on success source is
// normally gone. An existing destination is refused unless replace is set, and this is checked
// before the same-path case, so a file given as its own destination succeeds only with replace.
bool ReplaceFileAtReboot(const QString &source, const QString &destination, bool replace)
{
    const QFileInfo si(source);
    if (!si.isFile() || destination.isEmpty())
        return false;
    const QFileInfo di(destination);
    if (di.exists() && !replace)
        return false;
    // Must come before the copy step, which ends by removing source and would otherwise delete the
    // only file.
    if (si.absoluteFilePath() == di.absoluteFilePath())
        return true;
    // a rename inside the destination's folder is atomic: readers see the old or the new file
    if (std::rename(QFile::encodeName(si.absoluteFilePath()).constData(),
                    QFile::encodeName(di.absoluteFilePath()).constData())
        == 0)
        return true;
    // another file system: copy beside the destination first, then rename
    if (!Platform::copyWhole(source, di.absoluteFilePath(), nullptr, si.permissions()))
        return false;
    // The result is not checked: once the destination is in place the call succeeds, even if
    // source could not be removed.
    QFile::remove(source);
    return true;
}

} // namespace CopySysFiles

namespace exWindows {

namespace {

// Not owned: whoever installs a control keeps it alive until another, or null, is installed.
PowerControl *installed = nullptr;

QDBusMessage logindCall(const QString &method)
{
    // a plain message, not an interface object: making one of those asks the service to describe
    // itself, a blocking call of its own
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"),
                                          QStringLiteral("/org/freedesktop/login1"),
                                          QStringLiteral("org.freedesktop.login1.Manager"), method);
}

// Why a call came back without an answer, in words a user can act on.
QString failureText(const QDBusError &e)
{
    if (e.type() == QDBusError::NoReply || e.type() == QDBusError::Timeout || e.type() == QDBusError::TimedOut)
        return QStringLiteral("the login manager did not answer");
    if (e.type() == QDBusError::ServiceUnknown)
        return QStringLiteral("no login manager runs on this system");
    return e.message().isEmpty() ? e.name() : e.message();
}

// Sends the call and hands its reply (or error) to `finished` on this thread when it comes.
void callLogind(const QDBusMessage &call, int limitMs, std::function<void(const QDBusMessage &)> finished)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        // Here finished runs inside the call, before callLogind returns; with a bus it runs later
        // from the event loop. Callers must be ready for both orders.
        finished(QDBusMessage::createError(QDBusError::Disconnected, QStringLiteral("no system bus")));
        return;
    }
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, limitMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [finished = std::move(finished)](QDBusPendingCallWatcher *w) {
                         // The watcher has no parent, so it has to free itself; deleteLater lets
                         // the running signal finish first.
                         w->deleteLater();
                         finished(w->reply());
                     });
}

void request(const QString &method, PowerControl::Done done)
{
    QDBusMessage call = logindCall(method);
    call << true; // interactive: the desktop may ask the user; logind itself honours every inhibitor
    // A true result means the login manager accepted the request, not that the machine is already
    // off.
    callLogind(call, LogindPowerControl::RequestLimitMs, [done = std::move(done)](const QDBusMessage &r) {
        if (r.type() == QDBusMessage::ReplyMessage)
            done(true, QString());
        else
            done(false, failureText(QDBusError(r)));
    });
}

} // namespace

// Passes on the login manager's own word, such as "yes", "no" or "challenge". A failure arrives
// through the same text, so a caller compares with the words it accepts and treats the rest as a
// refusal or an error.
void LogindPowerControl::canPowerOff(Answer answer)
{
    callLogind(logindCall(QStringLiteral("CanPowerOff")), QuestionLimitMs,
               [answer = std::move(answer)](const QDBusMessage &r) {
                   if (r.type() == QDBusMessage::ReplyMessage && !r.arguments().isEmpty())
                       answer(r.arguments().constFirst().toString());
                   else
                       answer(failureText(QDBusError(r)));
               });
}

void LogindPowerControl::powerOff(Done done) { request(QStringLiteral("PowerOff"), std::move(done)); }

PowerControl &powerControl()
{
    // the real control, made on first use; a test installs its own in its place
    static LogindPowerControl real;
    return installed ? *installed : real;
}

void setPowerControl(PowerControl *control) { installed = control; }

// Only asks and reports; it grants nothing. "challenge" passes as well, since it means that the
// user can still authorize the request. The continuation runs after a refusal too, so it must not
// take being called as permission.
void EnableShutdownPrivilege(std::function<void()> then)
{
    powerControl().canPowerOff([then = std::move(then)](const QString &answer) {
        if (answer != QLatin1String("yes") && answer != QLatin1String("challenge"))
            Platform::report(QStringLiteral("CanPowerOff error==") + answer);
        if (then)
            then();
    });
}

void RequestPowerOff(PowerControl::Done done) { powerControl().powerOff(std::move(done)); }

} // namespace exWindows
