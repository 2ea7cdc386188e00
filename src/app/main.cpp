// rovuzu: the prayer-times program. The main road of the start-up, in order: display, program
// folder, single instance, log and trace switches, start-up window, the main window's load
// (databases, settings, current city, today's times, scheduler, automation), then the event loop.
#include "app/citywiring.h"
#include "app/automationwiring.h"
#include "app/helperwiring.h"
#include "app/mainwiring.h"
#include "app/schedulerwindowswiring.h"
#include "app/singleinstance.h"
#include "core/cipher.h"
#include "core/common.h"
#include "core/database/database.h"
#include "core/log.h"
#include "core/startup.h"
#include "core/ui/frmstartup.h"
#include "core/ui/windowkit.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainload.h"
#include "platform/devices/machineid.h"
#include "platform/system/paths.h"
#include "app/settingswiring.h"
#include "settings/setupmodel.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {
volatile std::sig_atomic_t g_stopSignal = 0;
void onStopSignal(int) { g_stopSignal = 1; }

bool haveDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !haveDisplay()) {
        std::fputs("rovuzu: no display found; running on the offscreen platform "
                   "(alarms and automation still work)\n", stderr);
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("rovuzu"));
    QApplication::setQuitOnLastWindowClosed(false);
    Common::InstallWindowKit();

    const QString folder = Platform::Paths::programFolder();
    const Platform::Paths::SeedResult seeded =
        Platform::Paths::prepareProgramFolder(folder, Platform::Paths::installedDataFolder());
    if (!seeded.ok) {
        std::fprintf(stderr, "rovuzu: %s\n", qPrintable(seeded.error));
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            QMessageBox::critical(nullptr, QStringLiteral("Rovuzu"), seeded.error);
        return 1;
    }

    // The automation answers from the first moment (placeholders until the program is ready).
    // Owning its bus name is the single-instance guard; the lock file serves without a bus.
    App::AutomationWiring automation;
    SingleInstance instance(folder, App::AutomationWiring::BusName());
    QStringList args = app.arguments().mid(1);

    QPointer<frmStartup> startup;
    MainLoad::Sequence mainLoad;
    mainLoad.setAction(QStringLiteral("Connect DB"), [] {
        int16_t step = 0;
        return DataBase::OpenDatabases(step); // false: reported, the program ends
    });
    bool loaded = true;

    // the machine identifier of the evaluation report is enciphered with the field cipher
    AuthID::setCipher(&Security::EncryptString);

    Common::StartupHooks hooks;
    hooks.otherInstanceRunning = [&] { return instance.otherIsRunning(); };
    hooks.loadStartupWindow = [&] {
        if (!startup)
            startup = new frmStartup;
        Common::setStatusSink([&startup](const QString &text) {
            if (!startup) {
                // a late status line loads the window again; it then stays shown
                startup = new frmStartup;
                startup->Form_Load();
            }
            startup->SetStatus(text);
        });
        startup->Form_Load();
    };
    // the live settings: their window loaded hidden, read by every later step
    App::WireSettings(mainLoad);
    mainLoad.setAction(QStringLiteral("Load Setup Form"), [] {
        App::LoadSettingsWindow();
        App::WireCoreHelpers();
        return true;
    });
    // the current city: the city window of source 1, loaded hidden
    App::WireCitySetup(mainLoad);
    // the main window: its steps in the load, its one-second tick ends the program
    QPointer<frmMain> mainForm = App::WireMainWindow(mainLoad, args, &g_stopSignal);
    // the prayer-period guide from the main window and the settings window
    App::WireSchedulerWindows();
    automation.wire(mainLoad);
    hooks.loadMainWindow = [&] { loaded = mainLoad.run(); };
    hooks.unloadStartupWindow = [&] {
        if (startup) {
            startup->close();
            startup->deleteLater();
        }
    };

    if (Common::Main(args, hooks) == Common::StartResult::AlreadyRunning)
        return 0;
    if (!loaded) {
        delete mainForm.data();
        return 1; // a fatal start-up step has reported itself
    }

    std::signal(SIGTERM, onStopSignal);
    std::signal(SIGINT, onStopSignal);
    return app.exec();
}
