/*
 * Starts the clock and version checks when they fall due, and an upgrade check when the user asks
 * for one. Timer5 looks every minute whether enough days have passed since each stored date.
 * Timer4 serves the request flag owned by the caller: it is held while there is nothing to do, and
 * Requested lets it run. Both timers act only between Start and Stop.
 */
#include "online/schedule.h"

#include "core/busy.h"
#include "core/log.h"
#include "online/onlinestamps.h"
#include "platform/numbers/numbers.h"
#include "platform/system/clock.h"

#include <cmath>

namespace Online {

// Zero, or text that reads as zero, switches the check off; other values are raised to floor. With
// floor 5, "3" gives 5 and "12.9" gives 12. The cap of 36500 keeps the cast to int in range.
int DueDays(const QString &text, int floor)
{
    const double v = Common::Val(text);
    if (v == 0)
        return 0;
    const double days = std::trunc(v);
    return days < floor ? floor : static_cast<int>(std::min(days, 36500.0));
}

Schedule::Schedule(ChecksHost &host, VersionCheck &version, ClockCheck &clock, std::function<bool &()> requested)
    : host_(host), version_(version), clock_(clock), requested_(std::move(requested))
{
    Timer5.setInterval(60000);
    Timer4.setInterval(1500);
    Timer5.onTick = [this] { Timer5_Timer(); };
    Timer4.onTick = [this] { Timer4_Timer(); };
}

void Schedule::Start()
{
    Timer4.setEnabled(true);
    // A request made before Start is not lost: the timer is held only when the flag is off.
    Timer4.setHeld(!requested_());
    Timer5.setEnabled(true);
}

void Schedule::Stop()
{
    Timer4.setEnabled(false);
    Timer5.setEnabled(false);
}

void Schedule::Timer5_Timer()
{
    ChecksHost &host = host_;
    if (!host.ProgramReady())
        return;
    const QDateTime now = Platform::clock().now();
    // each check stands alone: a fault in the first does not keep the second from its turn
    try {
        const QString text = host.txtTimeSync();
        const int days = DueDays(text, 5);
        if (days != 0) {
            // The raised value is written back, so the settings show the interval that is really
            // used.
            if (Common::Val(text) < 5)
                host.setTxtTimeSync(QStringLiteral("5"));
            if (CheckDue(ReadStamp(Setting(QStringLiteral("CheckTime"))), now, days))
                clock_.CheckServerTime(false);
        }
    } catch (const std::exception &e) {
        Common::WriteLog(QStringLiteral("Check Server Time Error ") + QString::fromUtf8(e.what()));
    }
    try {
        const QString text = host.txtUpgrade();
        const int days = DueDays(text, 7);
        if (days != 0) {
            if (Common::Val(text) < 7)
                host.setTxtUpgrade(QStringLiteral("7"));
            // The order saves requests: the server is asked only when the check is due, and
            // Upgrade follows only a true answer.
            if (CheckDue(ReadStamp(Setting(QStringLiteral("CheckVersion"))), now, days)
                && version_.CheckServerVersion(false))
                version_.Upgrade();
        }
    } catch (const std::exception &e) {
        Common::WriteLog(QStringLiteral("Check Server Version Error ") + QString::fromUtf8(e.what()));
    }
}

void Schedule::Timer4_Timer()
{
    // A reference, so clearing it below clears the owner's flag.
    bool &requested = requested_();
    // nothing to take until the menu asks again
    Timer4.setHeld(true);
    if (!requested)
        return;
    // Cleared before the work starts, so a request made while it runs is not wiped out afterwards.
    requested = false;
    UpgradeClick();
}

void Schedule::Requested() { Timer4.setHeld(false); }

void Schedule::UpgradeClick()
{
    Common::PushHourglass();
    // The hourglass covers the check alone and is gone before Upgrade begins.
    const bool newer = version_.CheckServerVersion(true);
    Common::PopHourglass();
    if (newer)
        version_.Upgrade();
}

} // namespace Online
