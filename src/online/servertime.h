#pragma once
// The clock check against the mirror's time server ("/GetTime.asp").
//
// The server's reply is the date and time of its zone, GMT + 2 hours without summer time. The
// program moves it into the current city's local time and compares it with this computer's
// clock read in the same zone. It never sets the clock from a web page by itself: it shows the
// difference, and when the user agrees the correction goes to the system's time service, which
// asks the user's consent itself (systemd-timedated over D-Bus, polkit).
#include "online/checkshost.h"
#include "online/onlinehost.h"

#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace Online {

// The time server's zone, in hours from GMT.
inline constexpr float ServerGmt = 2.0f;

// The time text of a reply: what follows the first ">" up to the next "<", CR LF pairs taken
// out, blanks trimmed; a body without ">" from its first character. Nothing when a ">" has no
// "<" after it.
std::optional<QString> ServerTimeText(const QString &body);

// The text read as a date and time: the locale's own short and long forms first, then the forms
// time servers send (ISO 8601, "M/d/yyyy h:mm:ss AM", "d/M/yyyy H:mm:ss", "yyyy/MM/dd HH:mm:ss").
// A time of day alone takes the date serverToday. Invalid when the text is none of these.
// The result carries no zone (Qt::UTC is used as a plain wall clock).
QDateTime ReadServerTime(const QString &text, const QDate &serverToday, const QLocale &locale = QLocale::system());

// A wall-clock moment of zone fromGmt moved into the city's local time: the zone difference in
// whole hours and minutes with the day carried, then one hour more when the city's summer rule
// holds on the date reached.
QDateTime ToCityTime(const QDateTime &moment, float fromGmt, float cityGmt,
                     const std::function<bool(const QDate &)> &summerOn);

// "+1:02:03" / "-0:00:05": a difference of seconds as hours, minutes and seconds.
QString DifferenceText(qint64 seconds);

// The system's time service. Setting the clock needs the user's consent, which the service asks
// for itself, so its answer may take the user's while; nothing waits for it. Tests use a fake.
class TimeService {
public:
    virtual ~TimeService() = default;
    // ok, or false with the service's reason when it refused or could not be reached.
    using Answer = std::function<void(bool ok, const QString &error)>;
    // Asks for the system clock to move by usec microseconds. answer runs once, when the service
    // has answered: before this returns or later from the event loop, never while a caller
    // waits. A service destroyed first never calls it.
    virtual void AdjustClock(qint64 usec, Answer answer) = 0;
};

// systemd-timedated on the system bus: SetTime(usec, relative = true, interactive = true), sent
// without waiting; the reply comes through the event loop.
class TimedatedService final : public TimeService {
public:
    TimedatedService();
    ~TimedatedService() override;
    void AdjustClock(qint64 usec, Answer answer) override;

private:
    // the calls still waiting for their reply go with the service
    std::unique_ptr<QObject> pending_;
};

// What one clock check found.
enum class ClockCheckEnd {
    Offline,    // not online and not forced: nothing asked
    NoReply,    // no usable reply
    Unreadable, // the reply holds no date and time
    InStep,     // the clock agrees with the server (within a second)
    Declined,   // the difference was shown and the user kept the clock
    Asked,      // the user agreed and the time service has the request: its answer ends the
                // check (Corrected or Refused, told to the user then)
    Corrected,  // the time service moved the clock
    Refused,    // the time service refused or failed
};

struct ClockCheckResult {
    ClockCheckEnd end = ClockCheckEnd::NoReply;
    QDateTime server;      // the server's time in the city's zone
    QDateTime computer;    // this computer's time in the city's zone
    qint64 difference = 0; // seconds, server minus computer
    QString error;
};

// The clock check of the main window's Adjust Time, the calendar's Adj Time and the schedule,
// with the program around it, the settings' proxy and language, and the time service it asks to
// move the clock. All three must outlive the check.
class ClockCheck {
public:
    ClockCheck(ChecksHost &host, OnlineHost &online, TimeService &service)
        : host_(host), online_(online), service_(service)
    {}

    // frmMain.CheckServerTime. force: run even when the program thinks it is offline, and report
    // every outcome; without it only a difference of a minute or more is shown (the program's
    // alarms compare minutes). A correction the user agreed to returns Asked while the time
    // service has not answered yet; its answer is told and logged when it comes.
    ClockCheckResult CheckServerTime(bool force);

private:
    ChecksHost &host_;
    OnlineHost &online_;
    TimeService &service_;
};

} // namespace Online
