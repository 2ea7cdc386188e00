#include "app/programwiring.h"

#include "app/automationwiring.h"
#include "app/calendarwiring.h"
#include "app/calleridwiring.h"
#include "app/citywiring.h"
#include "app/helperwiring.h"
#include "app/librarywiring.h"
#include "library/libraryhost.h"
#include "app/mainwiring.h"
#include "app/mediawiring.h"
#include "app/onlinewiring.h"
#include "media/mediahost.h"
#include "app/messagingwiring.h"
#include "app/onlinecheckswiring.h"
#include "app/programhosts.h"
#include "app/quranwiring.h"
#include "app/readerwiring.h"
#include "app/schedulerwindowswiring.h"
#include "app/schedulerwiring.h"
#include "app/settingswiring.h"
#include "core/database/database.h"
#include "core/database/soratable.h"
#include "core/helpers/text.h"
#include "core/helpers/mirrors.h"
#include "core/uistate.h"
#include "online/servertime.h"
#include "mainwindow/mainload.h"
#include "mainwindow/windows/frmmain.h"
#include "engine/citysetup/cityhost.h"
#include "settings/services.h"
#include "core/seam.h"
#include "scheduler/windows/frmruruz.h"

namespace App {

frmMain *WireProgram(MainLoad::Sequence &mainLoad, const QStringList &args, volatile std::sig_atomic_t *stopFlag,
                     AutomationWiring &automation, SchedulerWiring &scheduler, DataBase::Databases &databases,
                     mSystray::Tray &tray, ProgramHosts &hosts, Online::TimeService *timeService)
{
    WireEngineReports(hosts);
    // the mirrors and the content packs: the live settings, the network, the browser
    WireMirrors(mainLoad.state(), hosts);
    // the online services: the settings' proxy and language, the download call with its window
    const OnlineServices online = WireOnline(mainLoad, hosts);
    mainLoad.setAction(MainLoad::StepId::ConnectDB, [&databases] {
        int16_t step = 0;
        return databases.OpenDatabases(step); // false: reported, the program ends
    });
    // content packs left in the program folder are checked and unpacked; a missing one is passed
    // over without a question
    mainLoad.setAction(MainLoad::StepId::GetMediaFiles, [] {
        for (const char *pack : {"Athkar", "Doaa", "Ijaz"})
            Common::RunNeededFile(QString::fromLatin1(pack), false);
        return true;
    });
    // sura names and verse counts, and the hadith book list, for every window that lists them;
    // stored sura names in Latin letters with the English interface
    mainLoad.setAction(MainLoad::StepId::GetSoras, [&databases] {
        Common::LoadSoraTables(databases, &Common::Transliterate);
        return true;
    });
    // the live settings: their window loaded hidden, read by every later step
    WireSettings(mainLoad, databases, hosts);
    // the current city: the city window of source 1, loaded hidden
    WireCitySetup(mainLoad, scheduler, hosts);
    // the main window: its steps in the load, its one-second tick ends the program
    frmMain *mainForm = WireMainWindow(mainLoad, args, stopFlag, databases, tray, scheduler, hosts);
    // the clock and version checks, their schedule and the evaluation window
    WireOnlineChecks(mainLoad, mainForm, online.host, hosts, timeService);
    // the prayer-period guide from the main window and the settings window
    WireSchedulerWindows(mainLoad.state(), scheduler, hosts.openers());
    // the monthly timetable from the main window's Times button and menu entry, the fixed-times
    // editor from its Data button and menu entry, the month calendar and the occasions list
    WireCalendarWindows(databases, mainLoad.state(), scheduler, hosts);
    // the modem's connection and the notifier, loaded hidden; the Message button shows it
    WireMessaging(mainLoad, scheduler, hosts);
    // the caller-ID window's state at start-up when the line is to be watched; the Telephone
    // button and the Phone entry open the window
    WireCallerId(mainLoad, databases, mainForm, scheduler.playerState(), scheduler.player(), hosts);
    // the dictionary and books windows, and the word look-up that waits for the dictionary
    const std::function<void(const QString &)> translate = WireLibrary(databases, hosts, automation.lookups());
    // the Quran reader from the main window's Read button, its menu entries and the search window
    ReaderAt readerAt = WireQuranReader(databases, mainLoad.state(), scheduler, hosts);
    // the Quran search window from the main window's Quran button and menu entry
    WireQuranWindows(databases, mainLoad.state(), online.download, std::move(readerAt), hosts);
    // the radio and TV stations, stories, miracle pages, lectures, videos, tips and help
    WireMedia(mainLoad, databases, scheduler.playerState(), tray, online.download, hosts);
    // today's times, the player, the clock timers and the alarms
    scheduler.wire(mainLoad, mainForm, online.download);
    automation.wire(mainLoad, scheduler.scheduler(), translate, hosts.settings());
    // every seam of the core, the settings and the city store stands now; one left out ends the
    // start here, loudly
    Common::requireMainWindowLink();
    Common::mirrorHost();
    scheduler.scheduler().neighbours();
    Common::RequiredSeam(scheduler.guideLink(), "frmRuruz", "program link");
    Settings::RequireSeams();
    CitySetup::RequireSeams();
    mainForm->requireServices();
    mainForm->tray();
    return mainForm;
}

} // namespace App
