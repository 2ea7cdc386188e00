#pragma once
// The program around the city store as a test stands it up: each part does what the test gives
// it, and by default what the computer gives without the program's layers above (the window
// kit's interface language, no source lists, the connection "cnDozade", the plain report box,
// the computer's time zone, the network's state, the mirror's city-search server, no keyboard
// layouts, no automatic setup). Header only: the tests that use it link the engine.
#include "core/helpers/mirrors.h"
#include "core/msgbox.h"
#include "core/programstate.h"
#include "core/uistate.h"
#include "engine/citysetup/autosetup.h"
#include "engine/citysetup/cityhost.h"
#include "platform/system/internet.h"
#include "platform/system/locale.h"

#include <QSqlDatabase>
#include <QString>

#include <cstdint>
#include <functional>

namespace TestSupport {

struct CityTestHost final : CitySetup::CityHost,
                            CitySetup::CityNetwork,
                            CitySetup::CityDesktop,
                            CitySetup::AutoSetupHost {
    std::function<bool()> isArabic_;
    std::function<QString(int source)> sourceCountry_, sourceCity_;
    std::function<void(const QString &city)> refreshSettingsCities_;
    std::function<QSqlDatabase()> database_;
    std::function<int(const QString &, int, int, int, const QString &)> mbox_;
    std::function<std::int32_t(QString &zoneName)> utcOffset_;
    std::function<bool()> isOnline_;
    std::function<QString()> citySearchServer_;
    std::function<void(const QString &layout)> activateKeyboardLayout_;
    std::function<void()> showAutoSetup_;
    // the automatic setup's neighbours: the data source, the main window's times, the windows
    bool tableSource_ = false;
    std::function<void()> readDatabase_;
    std::function<QString(int index)> getT_;
    std::function<void()> cityChanged_, showSettingsWindow_, showCityWindow_;
    // the program's state around the store: neither starting up nor closing
    Common::ProgramState state;

    CityTestHost() { install(); }
    ~CityTestHost() override { uninstall(); }
    CityTestHost(const CityTestHost &) = delete;
    CityTestHost &operator=(const CityTestHost &) = delete;

    bool isArabic() override { return isArabic_ ? isArabic_() : Common::CurrentInterface().OpArabic; }
    QString sourceCountry(int source) override { return sourceCountry_ ? sourceCountry_(source) : QString(); }
    QString sourceCity(int source) override { return sourceCity_ ? sourceCity_(source) : QString(); }
    void refreshSettingsCities(const QString &city) override
    {
        if (refreshSettingsCities_)
            refreshSettingsCities_(city);
    }
    QSqlDatabase database() override
    {
        return database_ ? database_() : QSqlDatabase::database(QStringLiteral("cnDozade"), false);
    }
    int mbox(const QString &prompt, int scheme, int buttons, int icon, const QString &title) override
    {
        if (mbox_)
            return mbox_(prompt, scheme, buttons, icon, title);
        // the plain box: Yes/No for button set 4, OK otherwise
        const int style = (buttons == 4 ? 4 : 0) | (icon == 4 ? 32 : icon == 8 ? 48 : icon == 2 ? 16 : 64);
        return Common::ShowMsgBox(prompt, style, title);
    }
    std::int32_t utcOffset(QString &zoneName) override
    {
        return utcOffset_ ? utcOffset_(zoneName) : TimeZone::GetUTCOffset(zoneName);
    }
    bool isOnline() override
    {
        QString state;
        return isOnline_ ? isOnline_() : CheckiNet::isOnline(state);
    }
    QString citySearchServer() override { return citySearchServer_ ? citySearchServer_() : Common::CitySearchServer; }
    void activateKeyboardLayout(const QString &layout) override
    {
        if (activateKeyboardLayout_)
            activateKeyboardLayout_(layout);
    }
    void showAutoSetup() override
    {
        if (showAutoSetup_)
            showAutoSetup_();
    }

    bool dataSourceIsTable() override { return tableSource_; }
    void setDataSourceTable(bool table) override { tableSource_ = table; }
    void readDatabase() override
    {
        if (readDatabase_)
            readDatabase_();
    }
    QString getT(int index) override { return getT_ ? getT_(index) : QString(); }
    void cityChanged() override
    {
        if (cityChanged_)
            cityChanged_();
    }
    void showSettingsWindow() override
    {
        if (showSettingsWindow_)
            showSettingsWindow_();
    }
    void showCityWindow() override
    {
        if (showCityWindow_)
            showCityWindow_();
    }

    void install()
    {
        CitySetup::install(static_cast<CitySetup::CityHost *>(this));
        CitySetup::install(static_cast<CitySetup::CityNetwork *>(this));
        CitySetup::install(static_cast<CitySetup::CityDesktop *>(this));
        CitySetup::install(&state);
    }
    static void uninstall()
    {
        CitySetup::install(static_cast<CitySetup::CityHost *>(nullptr));
        CitySetup::install(static_cast<CitySetup::CityNetwork *>(nullptr));
        CitySetup::install(static_cast<CitySetup::CityDesktop *>(nullptr));
        CitySetup::install(static_cast<const Common::ProgramState *>(nullptr));
        CitySetup::clearSourceNames();
    }
};

} // namespace TestSupport
