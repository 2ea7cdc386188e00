#include "app/calendarwiring.h"

#include "app/programhosts.h"
#include "app/schedulerwiring.h"
#include "calendar/fixedtimes.h"
#include "calendar/windows/frmcalendar.h"
#include "calendar/windows/frmdb.h"
#include "calendar/windows/frmevents.h"
#include "calendar/windows/frmmemo.h"
#include "calendar/windows/frmlist.h"
#include "core/occasions.h"
#include "core/database/database.h"
#include "core/seam.h"
#include "core/windows/mbox.h"
#include "mainwindow/openers.h"
#include "mainwindow/windows/frmmain.h"
#include "platform/system/internet.h"
#include "platform/system/locale.h"
#include "platform/system/profilefile.h"
#include "settings/setupmodel.h"

#include <QDesktopServices>
#include <QPointer>
#include <QUrl>

namespace App {

namespace {

// The fixed-times editor's and the timetable outputs' view of the program: the main database,
// the settings' country, the current city as the main window's times read it, the desktop.
class ProgramFixedTimes final : public FixedTimes::Host {
public:
    ProgramFixedTimes(DataBase::Connection &main, const Settings::SetupModel &settings)
        : main_(main), settings_(settings)
    {}
    DataBase::Connection &mainDatabase() override { return main_; }
    bool currentCountry(qint64 &id) override
    {
        const Settings::SetupModel &s = settings_;
        const int index = s.cmbCountry.ListIndex();
        if (index < 0)
            return false;
        id = s.cmbCountry.ItemData(index);
        return true;
    }
    Common::CityParams currentCity() override { return StoreCity().params(); }
    QString ishaDelay() override { return settings_.txtIshaDelay.Text(); }
    void openFile(const QString &path) override { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

private:
    DataBase::Connection &main_;
    const Settings::SetupModel &settings_;
};

} // namespace

TimetableSettings LiveTimetableSettings(const Settings::SetupModel &s)
{
    TimetableSettings t;
    t.opHijri = s.opHijri.Value();
    t.OpDB = s.OpDB.Value();
    t.OpArabic = s.OpArabic.Value();
    t.cmbCountry = s.cmbCountry.Text();
    t.cmbCity = s.cmbCity.Text();
    t.txtIshaDelay = s.txtIshaDelay.Text();
    return t;
}

bool CalendarLink::OpArabic() const { return settings_.OpArabic.Value(); }

bool CalendarLink::opHijri() const { return settings_.opHijri.Value(); }

void CalendarLink::setCalendarMode(bool hijri)
{
    Settings::SetupModel &s = settings_;
    if (hijri)
        s.opHijri.setValue(true);
    else
        s.opGregorian.setValue(true);
    s.cmdApply_Click();
}

QString CalendarLink::hijriAdjustText() const { return settings_.txtHijriAdjust.Text(); }

bool CalendarLink::applyHijriAdjust(const QString &text)
{
    Settings::SetupModel &s = settings_;
    s.txtHijriAdjust.setText(text);
    return s.cmdApply_Click();
}

QString CalendarLink::proxy() const
{
    const Settings::SetupModel &s = settings_;
    if (s.txtIP.Text().isEmpty() || s.txtPort.Text().isEmpty())
        return {};
    return s.txtIP.Text() + u':' + s.txtPort.Text();
}

QStringList CalendarLink::hijriSites() const
{
    const Platform::ProfileFile ini(Settings::SetupModel::iniPath());
    return {ini.read(QStringLiteral("Setup"), HijriSiteKeys[0]).trimmed(),
            ini.read(QStringLiteral("Setup"), HijriSiteKeys[1]).trimmed()};
}

QString CalendarLink::hijriSiteChoice() const
{
    const Platform::ProfileFile ini(Settings::SetupModel::iniPath());
    return ini.read(QStringLiteral("Setup"), QStringLiteral("Hijri Site"), QStringLiteral("0"), 250).trimmed();
}

void CalendarLink::saveHijriSiteChoice(int index)
{
    Platform::ProfileFile ini(Settings::SetupModel::iniPath());
    ini.write(QStringLiteral("Setup"), QStringLiteral("Hijri Site"), QString::number(index));
}

bool CalendarLink::hasMemo(int year, int month, int day)
{
    // memos keep their time as "yyyy-MM-dd HH:mm:ss", Hijri numbers too (no date check here:
    // day 30 of a Hijri month is no Gregorian date)
    const QString date = QStringLiteral("%1-%2-%3")
                             .arg(year, 4, 10, QLatin1Char('0'))
                             .arg(month, 2, 10, QLatin1Char('0'))
                             .arg(day, 2, 10, QLatin1Char('0'));
    DataBase::Databases &db = Common::RequiredSeam(databases_, "calendar", "databases", "given");
    DataBase::Recordset rs;
    rs.ActiveConnection = &db.cnDozade;
    if (!rs.Open(QStringLiteral("SELECT COUNT(*) FROM Memos WHERE mDate >= ? AND mDate <= ?"),
                 {date + QStringLiteral(" 00:00:00"), date + QStringLiteral(" 23:59:59")}))
        return false;
    return !rs.isEOF() && rs.Fields(0).toInt() > 0;
}

bool CalendarLink::openMemoEditor(const QString &dateText)
{
    const Common::ProgramState &state = Common::RequiredSeam(state_, "calendar", "program state", "given");
    MemoLink &memo = Common::RequiredSeam(memo_, "calendar", "memo link", "given");
    frmMemo *w = frmMemo::Open(memo, state, dateText);
    if (w)
        memoWindow_ = w;
    return w != nullptr;
}

bool MemoLink::OpArabic() const { return settings_.OpArabic.Value(); }

QString MemoLink::dateOrder() const { return Dates::GetDateOrder(); }

DataBase::Recordset &MemoLink::rsMemos()
{
    return Common::RequiredSeam(databases_, "memo editor", "databases", "given").rsMemos;
}

std::array<QString, 6> MemoLink::todayTimes()
{
    // the times the main window's scheduler computed for today from the current city and the
    // settings (the fixed table or the calculation), kept current by it across days and changes
    std::array<QString, 6> times;
    if (scheduler_)
        for (int i = 0; i < 6; ++i)
            times[i] = scheduler_->scheduler().getT(i);
    return times;
}

bool MemoLink::askYesNo(const QString &prompt, const QString &title)
{
    return MBoxMod::MBox(prompt, 7, 4, 9, title) == 6;
}

void MemoLink::tell(const QString &prompt, const QString &title) { MBoxMod::MBox(prompt, 7, 1, 9, title); }

bool CalendarLink::canCheckTime() const { return openers_.has(QStringLiteral("CheckTime_Click")); }

bool CalendarLink::checkTime() { return openers_.open(QStringLiteral("CheckTime_Click")); }

bool CalendarLink::accessInternet()
{
    QString state;
    return CheckiNet::isOnline(state);
}

bool CalendarLink::ask(const QString &prompt, bool yesNo)
{
    return MBoxMod::MBox(prompt, 7, yesNo ? 4 : 1, 9) == 6 && yesNo;
}

QList<Calendar::Occasion> ProgramOccasions::Occasions() const
{
    // the one table of occasions, the one the daily occasion line reads; its heading left out
    OccasionTable table;
    table.LoadOccasions();
    QList<Calendar::Occasion> out;
    for (const OccasionRec &o : table.Occasions())
        if (o.Code != 0)
            out.append({o.Code, o.ArabicName, o.EnglishName});
    return out;
}

namespace {

// The links that the calendar windows are handed and keep, the fixed-times editor's and the
// timetable's among them; the windows opened with them go with them.
struct CalendarHosts final : Wired {
    CalendarHosts(DataBase::Databases &databases, Settings::SetupModel &settings, const MainWindow::Openers &openers)
        : calendarLink(settings, openers), memoLink(settings), fixedTimes(databases.cnDozade, settings)
    {}
    ~CalendarHosts() override
    {
        delete calendarLink.memoWindow();
        delete events.data();
        delete calendar.data();
        delete editor.data();
        delete timetable.data();
    }
    CalendarLink calendarLink;
    MemoLink memoLink;
    const ProgramOccasions occasions;
    ProgramFixedTimes fixedTimes;
    QPointer<frmCalendar> calendar;
    QPointer<frmEvents> events;
    QPointer<frmDB> editor;
    QPointer<frmList> timetable;
};

} // namespace

void WireCalendarWindows(DataBase::Databases &databases, const Common::ProgramState &state, SchedulerWiring &scheduler,
                         ProgramHosts &hosts)
{
    // windows of an earlier wiring keep that wiring's links: they go first
    delete StandingWindow<frmMemo>();
    delete StandingWindow<frmEvents>();
    delete StandingWindow<frmCalendar>();
    delete StandingWindow<frmDB>();
    delete StandingWindow<frmList>();
    CalendarHosts *w = &hosts.make<CalendarHosts>(databases, hosts.settings(), hosts.openers());
    w->calendarLink.useDatabases(&databases);
    w->calendarLink.useProgramState(&state);
    w->calendarLink.useMemoLink(&w->memoLink);
    w->memoLink.useDatabases(&databases);
    w->memoLink.useScheduler(&scheduler);
    // the user's timetable has a timetable of its own: the automation's hidden one never moves
    hosts.openers().set(QStringLiteral("frmList"), [w, &state, &live = hosts.settings()] {
        try {
            if (frmList *t = frmList::Open(state, w->fixedTimes, [&live] { return LiveTimetableSettings(live); }))
                w->timetable = t;
        } catch (...) {
            // a window that cannot open leaves the caller as it was
        }
    });
    // the fixed prayer-times editor, after the main window's Data question
    hosts.openers().set(QStringLiteral("frmDB"), [w, &state] {
        try {
            if (frmDB *e = frmDB::Open(state, w->fixedTimes))
                w->editor = e;
        } catch (...) {
            // an editor that cannot open leaves the caller as it was
        }
    });
    hosts.openers().set(QStringLiteral("frmCalendar"), [w, &state] {
        if (frmCalendar *c = frmCalendar::Open(w->calendarLink, state))
            w->calendar = c;
    });
    hosts.openers().set(QStringLiteral("frmEvents"), [w, &state] {
        if (frmEvents *e = frmEvents::Open(w->calendarLink, w->occasions, state))
            w->events = e;
    });
    // the online Hijri check, asked for: from the month calendar's window loaded for it (shown
    // or not); the tray's right double-click and its menu entry both run this entry
    const auto adjustHijri = [w] {
        if (frmCalendar *c = frmCalendar::Load(w->calendarLink)) {
            w->calendar = c;
            c->AdjustHijri(true);
        }
    };
    hosts.openers().set(QStringLiteral("AdjustHijri"), adjustHijri);
}

} // namespace App
