#include "app/calendarwiring.h"

#include "calendar/windows/frmlist.h"
#include "mainwindow/mainrules.h"
#include "settings/setupmodel.h"

namespace App {

TimetableSettings LiveTimetableSettings()
{
    Settings::SetupModel &s = Settings::live();
    TimetableSettings t;
    t.opHijri = s.opHijri.Value();
    t.OpDB = s.OpDB.Value();
    t.OpArabic = s.OpArabic.Value();
    t.cmbCountry = s.cmbCountry.Text();
    t.cmbCity = s.cmbCity.Text();
    return t;
}

void WireCalendarWindows()
{
    frmList::hooks().settings = [] { return LiveTimetableSettings(); };
    // the user's timetable has a timetable of its own: the automation's hidden one never moves
    MainWindow::openers().set(QStringLiteral("frmList"), [] {
        try {
            frmList::Open();
        } catch (...) {
            // a window that cannot open leaves the caller as it was
        }
    });
}

} // namespace App
