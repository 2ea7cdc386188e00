/*
 * Connects the clock check, the version check and their timed schedule to the running program. The
 * checks reach the settings, the city, the message box and the main window through one host
 * object, which looks the values up at each call. The wiring makes host, services and schedule as
 * one part of the program's hosts and registers their commands by name. The load's clock-timer
 * step starts the schedule, and the main window's unload stops it. The commands hold plain
 * pointers into the part, so they must not run after it has ended.
 */
#include "app/onlinecheckswiring.h"

#include "app/programhosts.h"
#include "core/helpers/mirrors.h"
#include "core/programstate.h"
#include "core/windows/formhelpers.h"
#include "core/windows/mbox.h"
#include "core/windows/windowregistry.h"
#include "engine/citysetup/citystore.h"
#include "mainwindow/openers.h"
#include "mainwindow/windows/frmmain.h"
#include "media/windows/frmweb.h"
#include "online/checkshost.h"
#include "online/schedule.h"
#include "online/servertime.h"
#include "online/versioncheck.h"
#include "online/windows/frmopenion.h"
#include "platform/numbers/numbers.h"
#include "settings/setupmodel.h"

#include <QDesktopServices>
#include <QObject>
#include <QPointer>
#include <QUrl>

namespace App {

namespace {

// Tolerates a missing main window: commands meant for it then do nothing, and the internet test
// falls back to the mirror host.
class AppChecksHost final : public Online::ChecksHost {
public:
    AppChecksHost(const Common::ProgramState &state, frmMain *f, Settings::SetupModel &settings,
                  const MainWindow::Openers &openers)
        : state_(state), f_(f), settings_(settings), openers_(openers)
    {}

    bool ProgramReady() override { return state_.ProgramReady; }
    bool AccessInternet() override { return f_ ? f_->AccessInternet() : Common::mirrorHost().AccessInternet(); }
    QString MirrorSite() override { return Common::GetMirrorSite(false); }
    QString ClockServer() override { return Common::ClockServer; }
    QString VersionServer() override { return Common::VersionServer; }
    QString FeedbackServer() override { return Common::FeedbackServer; }
    QString txtTimeSync() override { return settings_.txtTimeSync.Text(); }
    void setTxtTimeSync(const QString &text) override { settings_.txtTimeSync.setText(text); }
    QString txtUpgrade() override { return settings_.txtUpgrade.Text(); }
    void setTxtUpgrade(const QString &text) override { settings_.txtUpgrade.setText(text); }
    bool opHijri() override { return settings_.opHijri.Value(); }
    // Writes gmt only on success; with no current city or a text that is no number it returns
    // false and leaves the caller's value alone.
    bool CityGmt(float &gmt) override
    {
        CitySetup::CityStore *city = CitySetup::CurrentCity();
        if (!city)
            return false;
        double v = 0;
        if (!Common::StrictNumber(city->txtGMT.Text, v))
            return false;
        // Narrowing to float loses nothing for quarter-hour offsets: 5.75 is 5 + 1/2 + 1/4 and is
        // held exactly.
        gmt = static_cast<float>(v);
        return true;
    }
    bool CitySummerOn(const QDate &date) override
    {
        CitySetup::CityStore *city = CitySetup::CurrentCity();
        // Without a current city the answer is false, the same as for a date outside summer time.
        return city && city->IsSummerOn(date);
    }
    QString CurrentCountry() override { return settings_.cmbCountry.Text(); }
    QString CurrentCityName() override { return settings_.cmbCity.Text(); }
    int MBox(const QString &prompt, int scheme, int buttons, int icon, const QString &title, int timeoutMs,
             bool *timedOut) override
    {
        // The time-out flag is shared by the program's boxes, so it is cleared first; a true left
        // by an earlier box would otherwise be reported for this one.
        MBoxMod::MBoxTimedOut = false;
        const int answer = MBoxMod::MBox(prompt, scheme, buttons, icon, title, timeoutMs);
        // timedOut may be null when the caller needs only the answer.
        if (timedOut)
            *timedOut = MBoxMod::MBoxTimedOut;
        return answer;
    }
    // The opener is looked up by name at the call, so its entry may be set after this host is
    // made.
    void ShowSettings() override { openers_.open(QStringLiteral("frmSetup")); }
    bool OpenUrl(const QString &url) override { return QDesktopServices::openUrl(QUrl(url)); }
    void ShowWebView(const QString &address) override
    {
        // The callback captures this host and must not be run once the host is gone.
        frmWeb::Navigate([this](const QString &url) { OpenUrl(url); }, address);
    }
    void OpenApp() override
    {
        if (f_)
            f_->OpenApp();
    }
    void AdjustHijri() override { openers_.open(QStringLiteral("AdjustHijri")); }
    void SetTips(const QStringList &tips) override
    {
        if (f_)
            f_->Tips.setTips(tips);
    }

private:
    const Common::ProgramState &state_;
    // A QPointer turns null when the window is deleted, which is what the tests of f_ rely on.
    QPointer<frmMain> f_;
    Settings::SetupModel &settings_;
    const MainWindow::Openers &openers_;
};

// The checks' host, services and schedule of one wiring.
struct ChecksHosts final : Wired {
    // Members are built in the order of their declaration, not of this list: host and timedated
    // come before the clock check that takes references to them, and form before the schedule
    // whose getter reads it.
    ChecksHosts(const Common::ProgramState &state, frmMain *f, Online::OnlineHost &online, Online::TimeService *standIn,
                Settings::SetupModel &settings, const MainWindow::Openers &openers)
        : host(state, f, settings, openers),
          online(online),
          clock(host, online, standIn ? *standIn : timedated),
          version(host, online),
          form(f),
          schedule(host, version, clock, [this]() -> bool & { return form ? form->UpgradeRequested : noRequest; })
    {}
    // Stops the schedule while the checks and the host it uses still exist; the members are
    // destroyed only after this body.
    ~ChecksHosts() override { schedule.Stop(); }
    AppChecksHost host;
    Online::OnlineHost &online;
    // the system's time service; its answers still waiting go with it, before the host they tell
    Online::TimedatedService timedated;
    Online::ClockCheck clock;
    Online::VersionCheck version;
    QPointer<frmMain> form;
    // The schedule's getter returns bool &, so it needs a lasting object to refer to without a
    // window; a write through it lands here and reaches no window.
    bool noRequest = false; // the request flag read while no main window is there
    Online::Schedule schedule;
    // the main window's unload stops the schedule while this wiring stands
    QObject context;
};

// One evaluation window at a time; each opening starts empty.
void openEvaluation(Online::ChecksHost &host, Online::OnlineHost &online)
{
    // The registry holds windows weakly, so one that has been deleted is not found and a new one
    // is made.
    frmOpenion *open = Common::windows().find<frmOpenion>();
    if (!open) {
        open = new frmOpenion(host, online);
        // Registered before it is shown, so the next opening finds this window instead of making a
        // second.
        Common::windows().keep(open);
    }
    Common::ShowForm(open);
}

} // namespace

// timeService may be nullptr, but f must be a real window, as its unloaded signal is connected
// below. Nothing starts here; the schedule waits for its load step.
void WireOnlineChecks(MainLoad::Sequence &mainLoad, frmMain *f, Online::OnlineHost &online, ProgramHosts &hosts,
                      Online::TimeService *timeService)
{
    ChecksHosts &w =
        hosts.make<ChecksHosts>(mainLoad.state(), f, online, timeService, hosts.settings(), hosts.openers());
    // The part is allocated on its own and owned by pointer, so this address stays valid while
    // later wirings add parts.
    Online::Schedule *schedule = &w.schedule;

    // the main window's Adjust Time and the calendar's Adj Time
    hosts.openers().set(QStringLiteral("CheckTime_Click"), [clock = &w.clock] { clock->CheckServerTime(true); });
    // the Upgrade button; the menu's Upgrade Program only sets the request that Timer4 takes
    hosts.openers().set(QStringLiteral("UpgradeClick"), [schedule] { schedule->UpgradeClick(); });
    hosts.openers().set(QStringLiteral("UpgradeRequested"), [schedule] { schedule->Requested(); });
    hosts.openers().set(QStringLiteral("mShowOTM_Click"), [version = &w.version] { version->ShowOneTimeMessage(); });
    hosts.openers().set(QStringLiteral("frmOpenion"), [w = &w] { openEvaluation(w->host, w->online); });

    // the two online timers start with the clock timers and stop when the main window goes
    mainLoad.appendAction(MainLoad::StepId::ClockTimers, [schedule] {
        schedule->Start();
        // True lets the load go on.
        return true;
    });
    // With context as the receiver, Qt drops the connection when the part is destroyed, so a later
    // unload cannot call a dead schedule.
    QObject::connect(f, &frmMain::unloaded, &w.context, [schedule] { schedule->Stop(); });
}

} // namespace App
