#include "app/settingswiring.h"

#include "app/programhosts.h"
#include "core/database/database.h"
#include "core/helpers/mirrors.h"
#include "core/windows/language.h"
#include "core/windows/mbox.h"
#include "mainwindow/mainload.h"
#include "online/versioncheck.h"
#include "mainwindow/windows/frmmain.h"
#include "mainwindow/windows/frmmain.h"
#include "settings/windows/frmsetup.h"
#include "settings/services.h"
#include "settings/setupmodel.h"
#include "settings/windows/frmsetup.h"

#include <QApplication>
#include <QDesktopServices>
#include <QPointer>
#include <QProcess>
#include <QSqlDatabase>
#include <QUrl>

namespace App {

namespace {
// The desktop, the databases and the network of the running program, as the settings use them.
class SettingsSystem final : public Settings::SystemServices {
public:
    bool mirrorChecksWired = false;
    DataBase::Databases *databases = nullptr; // given by WireSettings, before the settings use it

    int mbox(const QString &prompt, int scheme, int buttons, int icon, const QString &title) override
    {
        return MBoxMod::MBox(prompt, scheme, buttons, icon, title, -1);
    }
    void applyFontsToAll() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            Common::ApplyUserFonts(w, true);
    }
    QStringList dialUpEntries() override { return {}; } // no dial-up connections on Linux
    // the whole-Quran recitation needs its database
    bool holyQuranOpen() override { return databases->cnHolyQuran.isOpen(); }
    QSqlDatabase mainDatabase() override { return databases->cnDozade.db(); }
    bool openFolder(const QString &folder) override { return QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); }
    bool openUrl(const QString &url) override { return QDesktopServices::openUrl(QUrl(url)); }
    bool copyFolder(const QString &src, const QString &dest) override
    {
        return Settings::SetupModel::CopyFolder(src, dest);
    }
    bool startDetached(const QString &program) override { return QProcess::startDetached(program, {}); }
    bool closeBooksDatabase() override
    {
        QSqlDatabase books = databases->cnHadeeth.db();
        if (!books.isValid() || !books.isOpen())
            return false;
        books.close();
        return true;
    }
    int checkSite(const QString &site, const QString &proxyHost, const QString &proxyPort) override
    {
        return Online::CheckSite(site, Online::Proxy{proxyHost, proxyPort});
    }
    // the settings window's mirror choice and the core's service addresses are one once the
    // core's mirror checks stand; until then the settings' own choice
    QString mirrorSite(const QString &chosen) override
    {
        return mirrorChecksWired ? Common::GetMirrorSite(false) : chosen;
    }
};

struct SettingsHosts final : Wired {
    ~SettingsHosts() override
    {
        // the window shows the live settings: it goes before them, and so do the readers below
        // the settings (back to their defaults) unless a later wiring's window stands
        const bool current = sourcesInstalled && (window || !StandingWindow<frmSetup>());
        delete window.data();
        TakeBack<Settings::SystemServices>(&system, Settings::systemServices, Settings::install);
        if (current)
            Settings::InstallLiveSources(nullptr);
    }
    SettingsSystem system;
    bool sourcesInstalled = false;
    QPointer<frmSetup> window;
};
} // namespace

void WireSettings(MainLoad::Sequence &mainLoad, DataBase::Databases &databases, ProgramHosts &hosts)
{
    // a settings window of an earlier wiring shows that wiring's settings: it goes first
    delete StandingWindow<frmSetup>();
    SettingsHosts &part = hosts.make<SettingsHosts>();
    SettingsSystem &system = part.system;
    system.databases = &databases;
    Settings::install(&system);
    Settings::SetupModel &settings = hosts.settings();

    mainLoad.setAction(MainLoad::StepId::QuranDatabase, [&databases, &settings] {
        if (!databases.cnHolyQuran.isOpen())
            settings.chkQuran.setValue(0);
        return true;
    });
    mainLoad.setAction(MainLoad::StepId::OSVersion, [&settings] {
        const QString os = QStringLiteral("OS Ver ") + MainWindow::OSName;
        settings.OS.setCaption(os, os);
        return true;
    });
    // the settings window loaded hidden; from then on its mirror choice and the core's service
    // addresses are one
    mainLoad.setAction(MainLoad::StepId::LoadSetupForm, [&part, &settings] {
        part.window = LoadSettingsWindow(settings);
        part.sourcesInstalled = true;
        part.system.mirrorChecksWired = true;
        return true;
    });
}

frmSetup *LoadSettingsWindow(Settings::SetupModel &settings)
{
    Settings::InstallLiveSources(&settings);
    if (!frmSetup::instance())
        (new frmSetup(settings))->Form_Load();
    return frmSetup::instance();
}

} // namespace App
