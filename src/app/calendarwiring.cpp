#include "app/calendarwiring.h"

#include "app/schedulerwiring.h"
#include "calendar/fixedtimes.h"
#include "calendar/windows/frmdb.h"
#include "calendar/windows/frmlist.h"
#include "core/database/database.h"
#include "mainwindow/mainrules.h"
#include "mainwindow/windows/frmmain.h"
#include "settings/setupmodel.h"

#include <QDesktopServices>
#include <QUrl>

#include <memory>

namespace App {

namespace {

// The fixed-times editor's and the timetable outputs' view of the program: the main database,
// the settings' country, the current city as the main window's times read it, the desktop.
class ProgramFixedTimes final : public FixedTimes::Host {
public:
    explicit ProgramFixedTimes(DataBase::Connection &main) : main_(main) {}
    DataBase::Connection &mainDatabase() override { return main_; }
    bool currentCountry(qint64 &id) override
    {
        Settings::SetupModel &s = Settings::live();
        const int index = s.cmbCountry.ListIndex();
        if (index < 0)
            return false;
        id = s.cmbCountry.ItemData(index);
        return true;
    }
    Common::CityParams currentCity() override { return StoreCity().params(); }
    void openFile(const QString &path) override { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

private:
    DataBase::Connection &main_;
};

} // namespace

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

void WireCalendarWindows(DataBase::Databases &databases, const Common::ProgramState &state)
{
    // one host per wiring: the databases of the program now wired
    static std::unique_ptr<ProgramFixedTimes> fixedTimes;
    fixedTimes = std::make_unique<ProgramFixedTimes>(databases.cnDozade);
    FixedTimes::installHost(fixedTimes.get());
    frmList::hooks().settings = [] { return LiveTimetableSettings(); };
    // the user's timetable has a timetable of its own: the automation's hidden one never moves
    MainWindow::openers().set(QStringLiteral("frmList"), [&state] {
        try {
            frmList::Open(state);
        } catch (...) {
            // a window that cannot open leaves the caller as it was
        }
    });
    // the fixed prayer-times editor, after the main window's Data question
    MainWindow::openers().set(QStringLiteral("frmDB"), [&state] {
        try {
            frmDB::Open(state);
        } catch (...) {
        }
    });
}

} // namespace App
