#pragma once
// The calendar's windows in the running program: the monthly timetable opened from the main
// window, reading the live settings as the automation's hidden timetable does, with its export
// and printing; the fixed prayer-times editor behind the main window's Data command; the month
// calendar with its online Hijri check (also from the tray's menu), the memo editor opened from
// a day of the month calendar, and the occasions list.
#include "calendar/calendarhost.h"
#include "calendar/memoeditor.h"
#include "calendar/occasions.h"
#include "calendar/timetable.h"
#include "core/programstate.h"

#include <QPointer>
#include <QWidget>

namespace DataBase {
class Databases;
}

namespace MainWindow {
class Openers;
}
namespace Settings {
class SetupModel;
}

namespace App {

class MemoLink;
class ProgramHosts;
class SchedulerWiring;

// The live settings as a timetable reads them.
TimetableSettings LiveTimetableSettings(const Settings::SetupModel &live);

// The month calendar's view of the program: the live settings, Rovuzu.ini, the memos of the main
// database, the network's state, the program's message box and the main window's commands.
class CalendarLink : public Calendar::CalendarHost {
public:
    // settings: the live settings; openers: the main window's commands (the clock check); neither
    // owned.
    CalendarLink(Settings::SetupModel &settings, const MainWindow::Openers &openers)
        : settings_(settings), openers_(openers)
    {}
    // The program's open databases, whose main database holds the memos (not owned).
    void useDatabases(DataBase::Databases *databases) { databases_ = databases; }
    // The program's state, which the memo editor's opening obeys (not owned).
    void useProgramState(const Common::ProgramState *state) { state_ = state; }
    // The memo editor's link, handed to the editor a day opens (not owned).
    void useMemoLink(MemoLink *memo) { memo_ = memo; }
    // The memo editor last opened from a day, while it stands.
    QWidget *memoWindow() const { return memoWindow_; }

    bool OpArabic() const override;
    bool opHijri() const override;
    void setCalendarMode(bool hijri) override;
    QString hijriAdjustText() const override;
    bool applyHijriAdjust(const QString &text) override;
    QString proxy() const override;
    QStringList hijriSites() const override;
    QString hijriSiteChoice() const override;
    void saveHijriSiteChoice(int index) override;
    bool hasMemo(int year, int month, int day) override;
    bool openMemoEditor(const QString &dateText) override;
    bool canCheckTime() const override;
    bool checkTime() override;
    bool accessInternet() override;
    bool ask(const QString &prompt, bool yesNo) override;

private:
    Settings::SetupModel &settings_;
    const MainWindow::Openers &openers_;
    DataBase::Databases *databases_ = nullptr;
    const Common::ProgramState *state_ = nullptr;
    MemoLink *memo_ = nullptr;
    QPointer<QWidget> memoWindow_;
};

// The memo editor's view of the program: the interface language, the user's date order, the
// main database's memo recordset, the main window's times of today and the program's boxes.
class MemoLink : public Calendar::MemoHost {
public:
    // settings: the live settings (not owned).
    explicit MemoLink(const Settings::SetupModel &settings) : settings_(settings) {}
    void useDatabases(DataBase::Databases *databases) { databases_ = databases; }
    // The scheduler whose times of today the main window shows (not owned).
    void useScheduler(SchedulerWiring *scheduler) { scheduler_ = scheduler; }

    bool OpArabic() const override;
    QString dateOrder() const override;
    DataBase::Recordset &rsMemos() override;
    std::array<QString, 6> todayTimes() override;
    bool askYesNo(const QString &prompt, const QString &title) override;
    void tell(const QString &prompt, const QString &title) override;

private:
    const Settings::SetupModel &settings_;
    DataBase::Databases *databases_ = nullptr;
    SchedulerWiring *scheduler_ = nullptr;
};

// The occasions the program knows, as the occasions list reads them.
class ProgramOccasions : public Calendar::OccasionSource {
public:
    QList<Calendar::Occasion> Occasions() const override;
};

// The settings keys of the online check's two news sites (host names, or whole addresses).
inline const QString HijriSiteKeys[2] = {QStringLiteral("Hijri Host 0"), QStringLiteral("Hijri Host 1")};

// databases: the open databases, whose main connection holds the fixed-times table; state: the
// program's state, which the windows' openers obey.
// scheduler: its times of today are the memo editor's.
void WireCalendarWindows(DataBase::Databases &databases, const Common::ProgramState &state, SchedulerWiring &scheduler,
                         ProgramHosts &hosts);

} // namespace App
