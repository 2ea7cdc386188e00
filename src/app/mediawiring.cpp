/*
 * Registers the commands that open the media windows and gives those windows what they need from
 * the program. WireMedia deletes the standing windows, makes one MediaHosts object and then
 * registers the openers and the first-start step. Most openers keep that object's address and pass
 * its host, downloader or power switch to the window they open. MediaHosts lists the windows it is
 * handed through weak pointers and deletes those still alive when it goes, because the windows
 * keep using its members.
 */
#include "app/mediawiring.h"

#include "app/programhosts.h"
#include "core/database/database.h"
#include "core/helpers/mirrors.h"
#include "core/helpers/notinstalled.h"
#include "core/log.h"
#include "core/playerstate.h"
#include "core/programstate.h"
#include "core/uistate.h"
#include "core/windows/formhelpers.h"
#include "core/windows/mbox.h"
#include "mainwindow/mainload.h"
#include "mainwindow/openers.h"
#include "media/lectures.h"
#include "media/mediahost.h"
#include "media/streamplayer.h"
#include "media/windows/frmlisten.h"
#include "media/windows/frmradio.h"
#include "media/windows/frmstories.h"
#include "media/windows/frmtips.h"
#include "media/windows/frmvideo.h"
#include "media/windows/frmweb.h"
#include "online/download.h"
#include "online/manifest.h"
#include "online/packs.h"
#include "platform/system/locale.h"
#include "platform/system/paths.h"
#include "platform/system/profilefile.h"
#include "platform/system/userstore.h"
#include "platform/windows/systray.h"
#include "settings/services.h"
#include "settings/setupmodel.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>

#include <vector>

namespace App {

namespace {

class ProgramMediaHost final : public Media::MediaHost {
public:
    ProgramMediaHost(Common::ProgramState &state, Common::PlayerState &player, const mSystray::Tray &tray,
                     Settings::SetupModel &settings, const MainWindow::Openers &openers)
        : state_(state), player_(player), tray_(tray), settings_(settings), openers_(openers)
    {}
    // Gives the box's answer, or 0 when nobody chose. Callers can therefore treat 0 as "do
    // nothing", whether the box timed out or was closed without a button.
    int box(const QString &prompt, int buttons, const QString &title, int interval) override
    {
        // Zero and negative intervals both go to MBox as -1; a positive one passes unchanged. An
        // empty title goes as a null string.
        const int answer =
            MBoxMod::MBox(prompt, 7, buttons, 9, title.isEmpty() ? QString() : title, interval > 0 ? interval : -1);
        // a box closed by its timer, or without a button, is no choice
        if (MBoxMod::MBoxTimedOut || MBoxMod::MBoxButtonIndex < 0)
            return 0;
        return answer;
    }
    void openUrl(const QString &url) override { Settings::systemServices().openUrl(url); }
    QString mirrorSite() override { return Common::GetMirrorSite(); }
    bool accessInternet() override { return Common::mirrorHost().AccessInternet(); }
    bool arabic() override { return Common::CurrentInterface().OpArabic; }
    bool startProgram(const QString &program, const QStringList &arguments) override
    {
        // The started program is detached, so it runs on after this one ends. The result tells
        // only whether it could be launched, not how it finished.
        const bool started = QProcess::startDetached(program, arguments);
        if (!started)
            Common::WriteLog(QStringLiteral("Could not start ") + program);
        return started;
    }
    void setClosing() override { state_.Closing = true; }
    void setLecturePlaying(bool playing) override { player_.PlayingFlags[1] = playing; }
    void open(const QString &window) override { openers_.open(window); }
    // Valid indexes are 0 to 2. Index 3 or -1 gives an empty string and never reaches the array.
    // Slot 0 is the lecture location that openAudio reads.
    QString contentFolder(int index) override
    {
        return index >= 0 && index < 3 ? settings_.cmbCDs[index].Text() : QString();
    }
    void setContentFolder(int index, const QString &folder) override
    {
        // Same range as contentFolder: an index outside 0 to 2 is ignored and changes nothing.
        if (index >= 0 && index < 3)
            settings_.cmbCDs[index].setText(folder);
    }
    void switchToEnglish() override
    {
        // The language is set in two places, the live settings model and the ini file in the
        // program folder. Changing only one would leave the two disagreeing.
        settings_.OpEnglish.setValue(true);
        Platform::ProfileFile(Platform::Paths::inProgram(QStringLiteral("Rovuzu.ini")))
            .write(QStringLiteral("Setup"), QStringLiteral("Language"), QStringLiteral("English"));
    }

    bool trayShown() override { return tray_.TrayHostPresent(); }

private:
    // The host owns none of these objects; it reads them at each call, so they must outlive it.
    Common::ProgramState &state_;
    Common::PlayerState &player_;
    const mSystray::Tray &tray_;
    Settings::SetupModel &settings_;
    const MainWindow::Openers &openers_;
};

// The station list comes through the program's download call, with its window, and is used only
// when the mirror's signed manifest vouches for it.
class OnlineDownloader final : public Media::Downloader {
public:
    explicit OnlineDownloader(Online::DownloadCall &call) : call_(call) {}
    bool hasKey() override { return !Online::ManifestKey().isEmpty(); }
    // Fetches into a place of the downloader's choosing and moves the result to file only after
    // verification succeeded. An unverified download therefore never replaces the list already
    // there.
    Result FetchSigned(const QString &sitePath, const QString &file) override
    {
        QString fetched;
        const Online::FetchReport r = Online::FetchVerified(call_, Common::GetMirrorSite(false), sitePath, &fetched);
        switch (r.outcome) {
        // Only this outcome goes on to the move below; every other one returns from the switch.
        case Online::FetchOutcome::Installed:
            break;
        case Online::FetchOutcome::NoKey:
            return Result::NoKey;
        case Online::FetchOutcome::Refused:
        case Online::FetchOutcome::ManifestRefused: // no signed list that holds: nothing vouches for it
            return Result::Refused;
        default:
            return Result::Failed;
        }
        // QFile::rename does not overwrite, so an existing target has to go first or the move
        // would fail.
        QFile::remove(file);
        if (!QFile::rename(fetched, file)) {
            // When the move fails, the fetched copy is removed as well, so that it does not stay
            // behind.
            QFile::remove(fetched);
            return Result::Failed;
        }
        return Result::Fetched;
    }

private:
    Online::DownloadCall &call_;
};

// logind's PowerOff on the system bus, as an interactive request: the session may ask for
// authorisation or refuse; running programs are never forced. The answer comes later.
class LogindPowerSwitch final : public Media::PowerSwitch {
public:
    void powerOff(std::function<void(bool accepted, const QString &why)> done) override
    {
        // The callback moves into the request because powerOff may return before the answer
        // exists. Whatever done captures must still be valid at that later time.
        exWindows::RequestPowerOff([done = std::move(done)](bool accepted, const QString &why) {
            if (!accepted)
                Common::WriteLog(QStringLiteral("Power off refused: ") + why);
            done(accepted, why);
        });
    }
};

struct MediaHosts final : Wired {
    MediaHosts(Common::ProgramState &state, Common::PlayerState &player, const mSystray::Tray &tray,
               Online::DownloadCall &download, Settings::SetupModel &settings, const MainWindow::Openers &openers)
        : host(state, player, tray, settings, openers), downloader(download)
    {}
    // The body of a destructor runs before the members are destroyed, so host, downloader and
    // power still exist while the windows are deleted.
    ~MediaHosts() override
    {
        // the windows made with these hosts go with them, the lectures and the universe pictures
        // that the chooser and the videos open among them
        windows.push_back(StandingWindow<frmListen>());
        windows.push_back(StandingWindow<frmUniverse>());
        // A window may be listed twice, once by made and once by the lines above. Deleting it
        // clears each QPointer to it, so the second entry is null and its delete does nothing. The
        // same holds for windows that were closed and deleted earlier.
        for (const QPointer<QWidget> &w : windows)
            delete w.data();
    }
    // Lists a window for deletion with the hosts and hands it back, so that calls can be wrapped
    // around an open or a new. Null is passed through without being listed.
    template <typename W>
    W *made(W *w)
    {
        if (w)
            windows.push_back(w);
        return w;
    }
    ProgramMediaHost host;
    OnlineDownloader downloader;
    LogindPowerSwitch power;
    std::vector<QPointer<QWidget>> windows;
};

void openAudio(MediaHosts &w, const Settings::SetupModel &settings)
{
    // the lecture content found at its location: the browser; otherwise the chooser of catalogues
    const QString location = settings.cmbCDs[0].Text();
    // The empty test comes first, so that the probe is not built from an empty location. With a
    // location set, the probe must name an existing file; a folder of that name does not count.
    if (!location.isEmpty() && QFileInfo(Media::LectureProbe(location)).isFile()) {
        w.made(frmListen::Open(w.host, w.power));
        return;
    }
    auto *chooser = w.made(new frmCDs(w.host, w.power));
    // A new chooser is made at each call, so closing one has to delete it. Its entry in the hosts'
    // list then becomes null.
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    Common::ShowForm(chooser);
}

QString helpPage(bool arabic)
{
    return Platform::Paths::caseBlind(Platform::Paths::installedDataFolder(),
                                      arabic ? QStringLiteral("help/Help-ar.htm") : QStringLiteral("help/Help.htm"));
}

// The help page in the web view; where it is not installed, a notice says so.
void showHelp(MediaHosts &w)
{
    // Read once, so that the page looked for and the notice about its absence are in the same
    // language.
    const bool arabic = Common::CurrentInterface().OpArabic;
    const QString page = helpPage(arabic);
    // The callback keeps the host's address. That holds because the window is listed through made
    // and so is deleted before the host.
    if (QFileInfo(page).isFile())
        w.made(frmWeb::Navigate([host = &w.host](const QString &url) { host->openUrl(url); }, page));
    else
        MBoxMod::MBox(Common::NotInstalledText(Common::Missing::Help, arabic), 7, 0, 9, QStringLiteral("Help"));
}

} // namespace

void WireMedia(MainLoad::Sequence &mainLoad, DataBase::Databases &databases, Common::PlayerState &player,
               const mSystray::Tray &tray, Online::DownloadCall &download, ProgramHosts &hosts)
{
    // windows of an earlier wiring keep that wiring's hosts: they go first
    delete StandingWindow<frmRadio>();
    delete StandingWindow<frmStories>();
    delete StandingWindow<frmMiracle>();
    delete StandingWindow<frmListen>();
    delete StandingWindow<frmVideo>();
    delete StandingWindow<frmUniverse>();
    delete StandingWindow<frmTips>();
    delete StandingWindow<frmWeb>();
    // The openers below that need the hosts keep this object's address, so it must stay where it
    // is for as long as they can be called.
    MediaHosts &w = hosts.make<MediaHosts>(mainLoad.state(), player, tray, download, hosts.settings(), hosts.openers());
    // Set before the openers are registered, so that windows opened through them come after the
    // choice of backend.
    Media::StreamPlayer::PreferGStreamer();

    MainWindow::Openers &o = hosts.openers();
    o.set(QStringLiteral("frmRadio"), [w = &w] { w->made(frmRadio::Open(w->host, w->downloader)); });
    // the databases are main's and outlive every opener
    o.set(QStringLiteral("frmStories"),
          [w = &w, &databases] { w->made(frmStories::Open(w->host, databases.cnStories.db())); });
    // The page is looked for at each opening, so a pack unpacked by an earlier call is not run
    // again. The window opens whether or not the unpacking brought the pages.
    o.set(QStringLiteral("frmMiracle"), [w = &w] {
        // a pack left in the program folder is checked and unpacked first; without the pages the
        // window says that they are not installed
        if (!QFileInfo(frmMiracle::IndexPage()).isFile())
            Common::RunNeededFile(QStringLiteral("Ijaz"), false);
        w->made(frmMiracle::Open(w->host));
    });
    // The settings are captured by reference and the location is read at each opening, so a folder
    // changed meanwhile counts without a new wiring.
    o.set(QStringLiteral("frmListen"), [w = &w, &settings = hosts.settings()] { openAudio(*w, settings); });
    // Opens the lecture browser directly, without the content check that openAudio makes.
    o.set(QStringLiteral("frmListenBrowser"), [w = &w] { w->made(frmListen::Open(w->host, w->power)); });
    o.set(QStringLiteral("frmVideo"), [w = &w] { w->made(frmVideo::Open(w->host)); });
    o.set(QStringLiteral("frmTips"), [w = &w] { w->made(frmTips::Open(w->host)); });
    // Both names open the same window. It uses none of the hosts, so it is not listed with them.
    o.set(QStringLiteral("frmArabicWinXP"), [] { frmArabicSetup::Open(); });
    o.set(QStringLiteral("frmArabicWin2K"), [] { frmArabicSetup::Open(); });
    o.set(QStringLiteral("frmWeb"), [w = &w] { showHelp(*w); });
    o.set(QStringLiteral("Help"), [w = &w] { showHelp(*w); });

    // the tips open by themselves once, at the first start
    mainLoad.setAction(MainLoad::StepId::FirstTips, [w = &w] {
        // With no stored value the default "0" opens the tips and "1" is saved, so the next start
        // skips them. Any value other than "1", spaces aside, opens them again.
        const QString shown = Platform::GetSetting(Platform::AppName, QStringLiteral("Settings"),
                                                   QStringLiteral("Tips"), QStringLiteral("0"));
        if (shown.trimmed() != QLatin1String("1")) {
            w->made(frmTips::Open(w->host));
            Platform::SaveSetting(Platform::AppName, QStringLiteral("Settings"), QStringLiteral("Tips"),
                                  QStringLiteral("1"));
        }
        // The step returns true whether the tips were shown or skipped.
        return true;
    });
}

void StopLecture()
{
    // Looks only for an existing browser and makes none, so the call does nothing when no lecture
    // window stands.
    if (frmListen *w = frmListen::instance())
        w->player->stop();
}

} // namespace App
