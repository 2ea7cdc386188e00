// rovuzu: the prayer-times program. The main road of the start-up, in order: display, program
// folder, single instance, log and trace switches, start-up window, the main window's load
// (databases, settings, current city, today's times, scheduler, automation), then the event loop.
#include "app/automationwiring.h"
#include "app/openwindows.h"
#include "app/programhosts.h"
#include "app/programwiring.h"
#include "app/schedulerwiring.h"
#include "app/singleinstance.h"
#include "core/cipher.h"
#include "core/common.h"
#include "core/database/database.h"
#include "core/log.h"
#include "core/msgbox.h"
#include "core/playerstate.h"
#include "core/programstate.h"
#include "core/startup.h"
#include "core/windows/frmstartup.h"
#include "core/windows/windowkit.h"
#include "mainwindow/windows/frmmain.h"
#include "mainwindow/mainload.h"
#include "mainwindow/openers.h"
#include "mainwindow/timesservice.h"
#include "messaging/pdu.h"
#include "platform/devices/machineid.h"
#include "platform/system/localzone.h"
#include "platform/system/paths.h"
#include "platform/system/profilefile.h"
#include "platform/system/savefile.h"
#include "platform/system/timerhub.h"
#include "platform/windows/systray.h"
#include "settings/setupmodel.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QSocketNotifier>
#include <QSystemTrayIcon>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace {
// set by the signal handler, which may touch nothing else; the start-up and main window poll it.
// A global because C gives a handler nothing else to reach: no argument, only a sig_atomic_t.
volatile std::sig_atomic_t g_stopSignal = 0;
// the write end of a pipe that wakes the event loop at once, so that a stop is served within
// the moment rather than at the next one-second tick; writing to it is what a handler may do.
// A global for the same reason as the flag: the handler reaches it.
int g_stopWake = -1;
void onStopSignal(int)
{
    g_stopSignal = 1;
    if (g_stopWake >= 0) {
        const char c = 1;
        [[maybe_unused]] const ssize_t n = ::write(g_stopWake, &c, 1);
    }
}

bool haveDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Before the settings are read: the language a settings file already in the program folder names.
bool arabicInterface()
{
    return Platform::ProfileFile(Platform::Paths::inProgram(QStringLiteral("Rovuzu.ini")))
               .read(QStringLiteral("Setup"), QStringLiteral("Language"))
               .compare(QLatin1String("Arabic"), Qt::CaseInsensitive)
        == 0;
}

// The start-up's calls into this program: the single-instance guard, the SMS alphabet, the
// start-up window and the main window's load.
class ProgramStart final : public Common::StartupHost {
public:
    ProgramStart(SingleInstance &instance, QPointer<frmStartup> &startup, MainLoad::Sequence &mainLoad,
                 QPointer<frmMain> &mainForm, Common::DebugLog &log)
        : instance_(instance), startup_(startup), mainLoad_(mainLoad), mainForm_(mainForm), log_(log)
    {}
    bool otherInstanceRunning() override { return instance_.otherIsRunning(); }
    void initGSMAlphabet() override { MyGSMGeneral::InitGSMAlphabet(); }
    Common::ProgramState &programState() override { return mainLoad_.state(); }
    void loadStartupWindow() override
    {
        if (!startup_)
            startup_ = new frmStartup;
        log_.setStatusSink([&startup = startup_, &state = mainLoad_.state()](const QString &text) {
            if (!startup) {
                // a late status line loads the window again; it then stays shown
                startup = new frmStartup;
                startup->Form_Load(state.TraceMode);
            }
            startup->SetStatus(text);
        });
        startup_->Form_Load(mainLoad_.state().TraceMode);
    }
    bool loadMainWindow() override { return mainLoad_.run(); }
    void unloadStartupWindow() override
    {
        if (startup_) {
            startup_->close();
            startup_->deleteLater();
        }
    }
    void checkTip() override
    {
        if (mainForm_)
            mainForm_->checkTipOnce();
    }

private:
    SingleInstance &instance_;
    QPointer<frmStartup> &startup_;
    MainLoad::Sequence &mainLoad_;
    QPointer<frmMain> &mainForm_;
    Common::DebugLog &log_;
};
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !haveDisplay()) {
        std::fputs("rovuzu: no display found; running on the offscreen platform "
                   "(alarms and automation still work)\n",
                   stderr);
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("rovuzu"));
    QApplication::setQuitOnLastWindowClosed(false);
    // every reading of the clock converts to local time: the zone is read once, and again only
    // when the system's zone changes
    Platform::LocalZoneWatch localZone;
    // the program's own state: ready, closing, the log and trace switches, the automation's
    // early requests; made first, so that it outlives everything it is lent to
    Common::ProgramState program;
    // the program's timers and waits, on one hub, handed to what is made here
    Platform::TimerHub &timers = Platform::TimerHub::instance();
    // the debug log, obeying the program's switches, for the whole run
    Common::DebugLog debugLog(program);
    // the tray icon's state: it outlives every window, so that windows made or shown again find
    // the icon, its tip and its timers as they were
    mSystray::Tray tray(timers);
    // the report box's owner: what answers a box and the record of those shown, for the whole run
    Common::MsgBoxes boxes;
    Common::InstallWindowKit(program, boxes, &tray);
    // the single-instance windows (timetable, calendar, reader, ...), found by the windows'
    // openers wherever they are called from
    App::OpenWindows windows;
    Common::InstallWindowRegistry(&windows);
    // a terminate signal ends the program through the main window's unload, also while the
    // start-up still runs (its one-second tick serves the flag from the moment it is enabled)
    int wakePipe[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> stopWake;
    if (::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        g_stopWake = wakePipe[1];
        stopWake = std::make_unique<QSocketNotifier>(wakePipe[0], QSocketNotifier::Read);
    }
    std::signal(SIGTERM, onStopSignal);
    std::signal(SIGINT, onStopSignal);

    const QString folder = Platform::Paths::programFolder();
    // nothing below the program folder and the settings store is written through a link; the
    // seeding's copies are noted as every save is, so that the next start removes what a kill
    // in the middle of one leaves
    Platform::setKeptFolders({folder, Platform::Paths::userStoreFolder()});
    Platform::setUnfinishedSavesFolder(Platform::Paths::unfinishedSavesFolder());
    const Platform::Paths::SeedResult seeded =
        Platform::Paths::prepareProgramFolder(folder, Platform::Paths::installedDataFolder());
    if (!seeded.ok) {
        const bool arabic = arabicInterface();
        const QString text = arabic ? seeded.errorArabic : seeded.error;
        std::fprintf(stderr, "rovuzu: %s\n", qPrintable(text));
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            QMessageBox::critical(nullptr, QStringLiteral("Rovuzu"), text);
        return 1;
    }

    // the live settings of the run: loaded by the settings step, lent to every wiring and window
    // that reads them; made before, and ended after, everything they are lent to
    Settings::SetupModel settings{Settings::SetupModel::Role::Live};
    // the main window's table of the other subsystems' windows and commands, filled by the wiring
    MainWindow::Openers openers;

    // The automation answers from the first moment (placeholders until the program is ready).
    // Owning its bus name is the single-instance guard; the lock file serves without a bus.
    App::AutomationWiring automation(program);
    SingleInstance instance(folder, App::AutomationWiring::BusName());
    QStringList args = app.arguments().mid(1);

    QPointer<frmStartup> startup;
    MainLoad::Sequence mainLoad(program);

    // the machine identifier of the evaluation report is enciphered with the field cipher
    AuthID::setCipher(&Security::EncryptString);

    // the open databases, opened by the load and lent to every subsystem that reads them
    DataBase::Databases databases;
    // settings, current city, main window, scheduler and player, automation: in the load's order
    Common::PlayerState player;
    App::SchedulerWiring scheduler(player, databases, settings);
    // what the wiring installs (hosts, links, services): it ends when main returns, after the
    // event loop, and before the scheduler and the databases it was lent
    App::ProgramHosts hosts(settings, openers);
    QPointer<frmMain> mainForm =
        App::WireProgram(mainLoad, args, &g_stopSignal, automation, scheduler, databases, tray, hosts);
    bool unloaded = false;
    QObject::connect(mainForm, &frmMain::unloaded, [&unloaded] { unloaded = true; });
    if (stopWake) {
        // once the program is ready the main window's tick is what serves the flag; the
        // start-up polls it itself
        QObject::connect(stopWake.get(), &QSocketNotifier::activated, [&program, &mainForm, fd = wakePipe[0]] {
            char drain[64];
            while (::read(fd, drain, sizeof drain) > 0) {}
            if (program.ProgramReady && mainForm)
                mainForm->Timer2_Timer();
        });
    }
    ProgramStart start(instance, startup, mainLoad, mainForm, debugLog);

    switch (Common::Main(args, start)) {
    case Common::StartResult::AlreadyRunning:
        // started again by the user: the running program shows its window, as the tray would
        if (!instance.askRunningToShow(TimesService::ObjectPath, TimesService::InterfaceName, QStringLiteral("PopUp"))
            && instance.folderHeldByOther()) {
            // a copy this one cannot reach (started without a session bus, or in another session)
            // runs on the same folder: say why nothing opens
            const bool arabic = arabicInterface();
            const QString text = arabic
                ? QStringLiteral("روفوزو يعمل بالفعل على مجلد البرنامج %1، ولا يعمل عليه إلا نسخة واحدة.")
                      .arg(QDir::toNativeSeparators(folder))
                : QStringLiteral("Rovuzu is already running on the program folder %1; only one copy runs on a "
                                 "program folder.")
                      .arg(QDir::toNativeSeparators(folder));
            std::fprintf(stderr, "rovuzu: %s\n", qPrintable(text));
            if (QGuiApplication::platformName() != QLatin1String("offscreen"))
                QMessageBox::information(nullptr, QStringLiteral("Rovuzu"), text);
        }
        return 0;
    case Common::StartResult::Failed:
        delete mainForm.data();
        return 1; // a fatal start-up step has reported itself
    case Common::StartResult::Started:
        break;
    }
    if (unloaded)
        return 0; // ended while it started (a terminate signal during the opening sound)
    // Without a tray host (a desktop without a notification area) the tray icon cannot be
    // reached, and the program would live on unseen: its main window stands in for the icon.
    if (mainForm && !QSystemTrayIcon::isSystemTrayAvailable())
        mainForm->OpenApp();
    if (unloaded)
        return 0; // a stop served while the window opened: the event loop would never end
    return app.exec();
}
