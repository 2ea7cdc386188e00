#include "app/citywiring.h"

#include "app/programhosts.h"
#include "app/schedulerwiring.h"

#include "core/helpers/mirrors.h"
#include "core/msgbox.h"
#include "core/windows/windowregistry.h"
#include "platform/numbers/numbers.h"
#include "core/windows/mbox.h"
#include "core/windows/formhelpers.h"
#include "engine/astronomy/calcerror.h"
#include "engine/citysetup/autosetup.h"
#include "engine/citysetup/cityhost.h"
#include "engine/windows/frmautosetup.h"
#include "engine/windows/frmcitysetup.h"
#include "engine/windows/frmgis.h"
#include "mainwindow/mainload.h"
#include "mainwindow/openers.h"
#include "mainwindow/startupchecks.h"
#include "mainwindow/windows/frmclock.h"
#include "mainwindow/windows/frmmain.h"
#include "platform/system/internet.h"
#include "platform/system/locale.h"
#include "platform/system/paths.h"
#include "settings/services.h"
#include "settings/setupmodel.h"

#include <QFileInfo>
#include <QPointer>
#include <QSqlDatabase>

#include <cstdint>

namespace App {

namespace {

// The program's city window (source 1), once loaded; kept with the other single-instance windows.
frmCitySetup *cityWindow() { return Common::windows().find<frmCitySetup>(); }

// The current city as the settings reach it: the city window of source 1, once loaded.
class SettingsCity final : public Settings::CurrentCity {
public:
    void refreshCity() override
    {
        if (cityWindow()) {
            cityWindow()->store.frmSource = 1;
            cityWindow()->store.RefreshDB();
        }
    }
    void checkCityValidity() override
    {
        if (cityWindow())
            cityWindow()->store.checkValidity();
    }
    void newCity(qint32 id, const QString &country) override
    {
        if (!cityWindow())
            return;
        cityWindow()->store.ID = id;
        Common::ShowForm(cityWindow());
        cityWindow()->store.LCountry.Caption = country;
        cityWindow()->store.cmdClear_Click();
        cityWindow()->store.cmbLoc.Clear();
        cityWindow()->showStore();
    }
    void editCity() override
    {
        if (!cityWindow())
            return;
        Common::ShowForm(cityWindow());
        cityWindow()->store.ID = -1;
        cityWindow()->store.RefreshDB();
        cityWindow()->store.cmbLoc.Clear();
        cityWindow()->showStore();
    }
};

// The settings window, the main database and the themed box, as the city store uses them.
class AppCityHost final : public CitySetup::CityHost {
public:
    explicit AppCityHost(Settings::SetupModel &settings) : settings_(settings) {}
    bool isArabic() override { return settings_.OpArabic.Value(); }
    // the settings window (source 1) offers its two lists; every other window registers its own
    QString sourceCountry(int source) override { return source == 1 ? settings_.cmbCountry.Text() : QString(); }
    QString sourceCity(int source) override { return source == 1 ? settings_.cmbCity.Text() : QString(); }
    bool sourceStandsIn(int source) override { return source == 1 && settings_.LocationStandsIn; }
    void refreshSettingsCities(const QString &city) override
    {
        Settings::SetupModel &s = settings_;
        s.cmbCountry_Click();
        for (int i = 0; i < s.cmbCity.ListCount(); ++i) {
            s.cmbCity.setListIndex(i);
            if (s.cmbCity.List(i) == city)
                break;
        }
    }
    QSqlDatabase database() override { return Settings::systemServices().mainDatabase(); }
    int mbox(const QString &prompt, int scheme, int buttons, int icon, const QString &title) override
    {
        return MBoxMod::MBox(prompt, scheme, buttons, icon, title);
    }

private:
    Settings::SetupModel &settings_;
};

// The computer's zone, the network's state and the mirror in use.
class AppCityNetwork final : public CitySetup::CityNetwork {
public:
    std::int32_t utcOffset(QString &zoneName) override { return TimeZone::GetUTCOffset(zoneName); }
    bool isOnline() override
    {
        QString state;
        return CheckiNet::isOnline(state);
    }
    // asked at each search, so a dead mirror is left for one that answers when a check is due
    QString citySearchServer() override
    {
        Common::GetMirrorSite(false);
        return Common::CitySearchServer;
    }
};

// The desktop owns the keyboard layouts here: the city window leaves them as they are. Its
// HelpMe button opens the automatic setup.
class AppCityDesktop final : public CitySetup::CityDesktop {
public:
    explicit AppCityDesktop(CitySetup::AutoSetupHost &autoSetup) : autoSetup_(autoSetup) {}
    void activateKeyboardLayout(const QString &) override {}
    void showAutoSetup() override
    {
        try {
            frmAutoSetup::Open(autoSetup_);
        } catch (...) {
            // a window that cannot open leaves the city window as it was
        }
    }

private:
    CitySetup::AutoSetupHost &autoSetup_;
};

// What the automatic setup drives: the settings' data source, the main window's day's times
// (the scheduler's own computation, so the fit sees what the main window shows), and the
// settings and city windows of its guide.
class AppAutoSetupHost final : public CitySetup::AutoSetupHost {
public:
    AppAutoSetupHost(SchedulerWiring &scheduler, Settings::SetupModel &settings, const MainWindow::Openers &openers)
        : scheduler_(scheduler), settings_(settings), openers_(openers)
    {}
    bool dataSourceIsTable() override { return settings_.OpDB.Value(); }
    void setDataSourceTable(bool table) override
    {
        if (table)
            settings_.OpDB.setValue(true);
        else
            settings_.OpCalc.setValue(true);
    }
    void readDatabase() override { scheduler_.scheduler().readDatabase(); }
    QString getT(int index) override { return scheduler_.scheduler().getT(index); }
    void cityChanged() override
    {
        if (cityWindow())
            cityWindow()->showStore();
    }
    void showSettingsWindow() override { openers_.open(QStringLiteral("frmSetup")); }
    void showCityWindow() override
    {
        if (cityWindow())
            Common::ShowFormPlain(cityWindow());
    }

private:
    SchedulerWiring &scheduler_;
    Settings::SetupModel &settings_;
    const MainWindow::Openers &openers_;
};

// The two-location window's clocks are the main window's analogue clock, each drawn inside its
// place's picture box and gone with it; its dates follow the settings' calendar.
class AppTwoPlacesHost final : public TwoPlacesHost {
public:
    explicit AppTwoPlacesHost(const Settings::SetupModel &settings) : settings_(settings) {}
    void showClock(QWidget *host, const QTime &time) override
    {
        frmClock *clock = host->findChild<frmClock *>(QString(), Qt::FindDirectChildrenOnly);
        if (!clock) {
            clock = new frmClock(Platform::TimerHub::instance(), host);
            clock->setWindowFlags(Qt::Widget);
            clock->setGeometry(host->rect());
            clock->picClock->setGeometry(host->rect());
            clock->setAutoupdate(false); // loads the dial; the window's own tick sets the time
            clock->show();
        }
        clock->setTime(time);
        clock->PaintClock();
    }
    bool gregorianDates() override { return settings_.opGregorian.Value(); }

private:
    const Settings::SetupModel &settings_;
};

class CalcErrorBox final : public Common::CalcErrorReport {
public:
    void report(const QString &operation, const QString &text, int style) override
    {
        Common::ShowMsgBox(text, style, operation);
    }
};

struct EngineReports final : Wired {
    ~EngineReports() override
    {
        TakeBack<Common::CalcErrorReport>(&box, Common::calcErrorReport, Common::setCalcErrorReport);
    }
    CalcErrorBox box;
};

// The current city's hosts, and the two-location window that keeps one of them.
struct CityHosts final : Wired {
    CityHosts(SchedulerWiring &scheduler, Settings::SetupModel &settings, const MainWindow::Openers &openers)
        : host(settings), autoSetup(scheduler, settings, openers), desktop(autoSetup), twoPlaces(settings)
    {}
    ~CityHosts() override
    {
        // the window keeps its clocks' host: it goes with it
        delete gis.data();
        TakeBack<CitySetup::CityHost>(&host, CitySetup::cityHost, CitySetup::install);
        TakeBack<CitySetup::CityNetwork>(&network, CitySetup::cityNetwork, CitySetup::install);
        TakeBack<CitySetup::CityDesktop>(&desktop, CitySetup::cityDesktop, CitySetup::install);
        TakeBack<Settings::CurrentCity>(&city, Settings::currentCity, Settings::install);
    }
    AppCityHost host;
    AppCityNetwork network;
    AppAutoSetupHost autoSetup; // the automatic setup window's, opened from the city window
    AppCityDesktop desktop;
    AppTwoPlacesHost twoPlaces;
    SettingsCity city;
    QPointer<frmGIS> gis; // opened with twoPlaces
};
} // namespace

void WireEngineReports(ProgramHosts &hosts) { Common::setCalcErrorReport(&hosts.make<EngineReports>().box); }

bool OptionsCheck(const Settings::SetupModel &settings)
{
    if (Common::BoxNumber(settings.txtAzkar.Text()) != 0
        && !QFileInfo::exists(Platform::Paths::inProgram(QStringLiteral("Azkar/001.mp3"))))
        Common::RunNeededFile(QStringLiteral("Athkar"), true);
    if (!cityWindow())
        return true;
    QString zone;
    const qint32 offset = CitySetup::cityNetwork().utcOffset(zone);
    if (MainWindow::GmtAgrees(offset, Common::BoxNumber(cityWindow()->store.txtGMT.Text)))
        return true;
    CitySetup::HostMBox(MainWindow::OptionsGmtNotice(CitySetup::HostArabic()), 7, 0, 9,
                        MainWindow::OptionsGmtTitle(offset));
    return false;
}

void WireCitySetup(MainLoad::Sequence &mainLoad, SchedulerWiring &scheduler, ProgramHosts &hosts)
{
    // a two-location window of an earlier wiring keeps that wiring's host: it goes first
    delete StandingWindow<frmGIS>();
    Settings::SetupModel &settings = hosts.settings();
    CityHosts &w = hosts.make<CityHosts>(scheduler, settings, hosts.openers());
    CitySetup::install(&w.host);
    CitySetup::install(&w.network);
    CitySetup::install(&w.desktop);
    CitySetup::install(&mainLoad.state());
    Settings::install(&w.city);

    // the main window's City Setup entry: the current city, read again from the settings
    hosts.openers().set(QStringLiteral("frmCitySetup"), [] {
        if (!cityWindow())
            return;
        Common::ShowForm(cityWindow());
        cityWindow()->store.frmSource = 1;
        cityWindow()->store.RefreshDB();
        cityWindow()->showStore();
    });
    // the main window's Qibla command: the current city and Makkah side by side
    hosts.openers().set(QStringLiteral("frmGIS"), [w = &w, &settings] {
        try {
            w->gis = frmGIS::Open(w->twoPlaces, settings.cmbCountry.Text(), settings.cmbCity.Text());
        } catch (...) {
            // a window that cannot open leaves the main window as it was
        }
    });
    // a city whose GMT follows the computer's zone but disagrees with it now: say so once and
    // keep the city's hours from now on (the value itself stays)
    mainLoad.setAction(MainLoad::StepId::CheckGmt, [] {
        // a stand-in city (the settings named one the database lacks) is shown, never written;
        // a city that could not be read has nothing to keep
        if (!cityWindow() || !cityWindow()->store.OpGMTAuto.Value || cityWindow()->store.isStandIn()
            || cityWindow()->store.lastLoad() != CitySetup::LoadResult::Loaded)
            return true;
        CitySetup::CityStore &city = cityWindow()->store;
        QString zone;
        const qint32 offset = CitySetup::cityNetwork().utcOffset(zone);
        if (MainWindow::GmtAgrees(offset, Common::BoxNumber(city.txtGMT.Text)))
            return true;
        CitySetup::HostMBox(MainWindow::GmtNotice(CitySetup::HostArabic()), 7, 0, 9, MainWindow::GmtNoticeTitle);
        city.OpGMTManual.setValue(true);
        city.Apply();
        return true;
    });
    // the current city's consistency questions may be asked now that the store windows stand
    mainLoad.appendAction(MainLoad::StepId::CityPrompts, [] {
        if (cityWindow()) {
            cityWindow()->store.frmSource = 1;
            cityWindow()->store.checkValidity();
        }
        return true;
    });
    mainLoad.setAction(MainLoad::StepId::LoadCitySetupForm, [] {
        if (!cityWindow()) {
            auto *w = new frmCitySetup(1);
            Common::windows().keep(w);
            CitySetup::setCurrentCity(&w->store);
        }
        return true;
    });
}

} // namespace App
