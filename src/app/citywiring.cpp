#include "app/citywiring.h"

#include "core/helpers/mirrors.h"
#include "core/msgbox.h"
#include "core/windows/formhelpers.h"
#include "engine/astronomy/calcerror.h"
#include "engine/citysetup/cityhost.h"
#include "engine/windows/frmcitysetup.h"
#include "mainwindow/mainload.h"
#include "mainwindow/mainrules.h"
#include "platform/system/locale.h"
#include "platform/system/paths.h"
#include "settings/services.h"
#include "settings/setupmodel.h"

#include <QFileInfo>
#include <QPointer>

namespace App {

namespace {
QPointer<frmCitySetup> g_city;

// The current city as the settings reach it: the city window of source 1, once loaded.
class SettingsCity final : public Settings::CurrentCity {
public:
    void refreshCity() override
    {
        if (g_city) {
            g_city->store.frmSource = 1;
            g_city->store.RefreshDB();
        }
    }
    void checkCityValidity() override
    {
        if (g_city)
            g_city->store.checkValidity();
    }
    void newCity(qint32 id, const QString &country) override
    {
        if (!g_city)
            return;
        g_city->store.ID = id;
        Common::ShowForm(g_city);
        g_city->store.LCountry.Caption = country;
        g_city->store.cmdClear_Click();
        g_city->store.cmbLoc.Clear();
        g_city->showStore();
    }
    void editCity() override
    {
        if (!g_city)
            return;
        Common::ShowForm(g_city);
        g_city->store.ID = -1;
        g_city->store.RefreshDB();
        g_city->store.cmbLoc.Clear();
        g_city->showStore();
    }
};

class CalcErrorBox final : public Common::CalcErrorReport {
public:
    void report(const QString &operation, const QString &text, int style) override
    {
        Common::ShowMsgBox(text, style, operation);
    }
};
} // namespace

void WireEngineReports()
{
    static CalcErrorBox box;
    Common::setCalcErrorReport(&box);
}

bool OptionsCheck()
{
    if (CitySetup::Val(Settings::live().txtAzkar.Text()) != 0 &&
        !QFileInfo::exists(Platform::Paths::inProgram(QStringLiteral("Azkar/001.mp3"))))
        Common::RunNeededFile(QStringLiteral("Athkar"), true);
    if (!g_city)
        return true;
    QString zone;
    const qint32 offset = CitySetup::host().utcOffset ? CitySetup::host().utcOffset(zone)
                                                      : TimeZone::GetUTCOffset(zone);
    if (MainWindow::GmtAgrees(offset, CitySetup::Val(g_city->store.txtGMT.Text)))
        return true;
    CitySetup::HostMBox(MainWindow::OptionsGmtNotice(CitySetup::HostArabic()), 7, 0, 9,
                        MainWindow::OptionsGmtTitle(offset));
    return false;
}

void WireCitySetup(MainLoad::Sequence &mainLoad)
{
    CitySetup::Host &h = CitySetup::host();
    h.isArabic = [] { return Settings::live().OpArabic.Value(); };
    CitySetup::setSourceNames(
        1, [] { return Settings::live().cmbCountry.Text(); }, [] { return Settings::live().cmbCity.Text(); });
    h.refreshSettingsCities = [](const QString &city) {
        Settings::SetupModel &s = Settings::live();
        s.cmbCountry_Click();
        for (int i = 0; i < s.cmbCity.ListCount(); ++i) {
            s.cmbCity.setListIndex(i);
            if (s.cmbCity.List(i) == city)
                break;
        }
    };
    // asked at each search, so a dead mirror is left for one that answers when a check is due
    h.citySearchServer = [] {
        Common::GetMirrorSite(false);
        return Common::CitySearchServer;
    };
    h.database = [] { return Settings::systemServices().mainDatabase(); };

    static SettingsCity city;
    Settings::install(&city);

    // the main window's City Setup entry: the current city, read again from the settings
    MainWindow::openers().set(QStringLiteral("frmCitySetup"), [] {
        if (!g_city)
            return;
        Common::ShowForm(g_city);
        g_city->store.frmSource = 1;
        g_city->store.RefreshDB();
        g_city->showStore();
    });
    // a city whose GMT follows the computer's zone but disagrees with it now: say so once and
    // keep the city's hours from now on (the value itself stays)
    mainLoad.setAction(MainLoad::StepId::CheckGmt, [] {
        if (!g_city || !g_city->store.OpGMTAuto.Value)
            return true;
        CitySetup::CityStore &city = g_city->store;
        QString zone;
        const qint32 offset = CitySetup::host().utcOffset ? CitySetup::host().utcOffset(zone)
                                                          : TimeZone::GetUTCOffset(zone);
        if (MainWindow::GmtAgrees(offset, CitySetup::Val(city.txtGMT.Text)))
            return true;
        CitySetup::HostMBox(MainWindow::GmtNotice(CitySetup::HostArabic()), 7, 0, 9, MainWindow::GmtNoticeTitle);
        city.OpGMTManual.setValue(true);
        city.Apply();
        return true;
    });
    // the current city's consistency questions may be asked now that the store windows stand
    mainLoad.appendAction(MainLoad::StepId::CityPrompts, [] {
        if (g_city) {
            g_city->store.frmSource = 1;
            g_city->store.checkValidity();
        }
        return true;
    });
    mainLoad.setAction(MainLoad::StepId::LoadCitySetupForm, [] {
        if (!g_city) {
            g_city = new frmCitySetup(1);
            CitySetup::setCurrentCity(&g_city->store);
        }
        return true;
    });
}

} // namespace App
