/*
 * Supplies the proxy, the language and the download call to the parts that go online, and checks
 * for missing components. One part of the program's hosts holds both services, and the wiring
 * returns references to them for later wirings. The same file check serves the start-up, where a
 * failure ends the load, and a main-window command, where the result is dropped.
 */
#include "app/onlinewiring.h"

#include "app/programhosts.h"
#include "core/helpers/mirrors.h"
#include "core/log.h"
#include "core/programstate.h"
#include "core/windows/mbox.h"
#include "mainwindow/mainload.h"
#include "mainwindow/openers.h"
#include "online/windows/frmdownload.h"
#include "online/windows/frmupdates.h"
#include "settings/setupmodel.h"

namespace App {

Online::Proxy SettingsOnlineHost::proxy()
{
    const Settings::SetupModel &s = settings_;
    // Trimming turns a box holding only spaces into an empty text.
    return {s.txtIP.Text().trimmed(), s.txtPort.Text().trimmed()};
}

bool SettingsOnlineHost::OpArabic() { return settings_.OpArabic.Value(); }

Online::DownloadResult WindowDownloadCall::HttpDownload(const QString &URL, const QString &Fname, qint64 maxBytes)
{
    Common::WriteLog(QStringLiteral("Downloading ") + URL + u' ' + Fname);
    // The window lives on the stack and is gone on return; the result is handed back by value.
    frmDownload window(state_);
    Online::DownloadLimits limits;
    // Only the byte limit comes from the caller; the other limits keep their defaults.
    limits.maxBytes = maxBytes;
    const Online::DownloadResult r = window.HttpDownload(URL, Fname, host_.proxy(), limits);
    Common::WriteLog(QStringLiteral("Download Exit"));
    return r;
}

namespace {

struct OnlineHosts final : Wired {
    // host is declared before call, which keeps a reference to it, and so is also destroyed after
    // it.
    OnlineHosts(Common::ProgramState &state, const Settings::SetupModel &settings) : host(settings), call(state, host)
    {}
    SettingsOnlineHost host;
    WindowDownloadCall call;
};

bool CheckMissingFiles(Common::ProgramState &state, Online::OnlineHost &host, const Settings::SetupModel &settings)
{
    return frmUpdates::CheckMissingFiles(state, host, Common::GetMirrorSite(false), settings.OpArabic.Value());
}

} // namespace

OnlineServices WireOnline(MainLoad::Sequence &mainLoad, ProgramHosts &hosts)
{
    Common::ProgramState &state = mainLoad.state();
    const Settings::SetupModel &settings = hosts.settings();
    OnlineHosts &w = hosts.make<OnlineHosts>(state, settings);
    Online::OnlineHost *host = &w.host;

    // the start-up waits for the missing components; a required one still missing ends it
    mainLoad.setAction(MainLoad::StepId::MissingFiles, [&state, host, &settings] {
        if (CheckMissingFiles(state, *host, settings))
            return true;
        // Read when the box is due, not at wiring time, so it follows the settings as they then
        // stand.
        const bool arabic = settings.OpArabic.Value();
        MBoxMod::MBox(arabic ? QStringLiteral("بحاجة الى تنزيل بعض الملفات\r\n\r\nسيتم الخروج الان")
                             : QStringLiteral("Some Files Are Still Missing\r\nWill Exit Now"),
                      7, 1, 9, QStringLiteral("Missing Files"), -1);
        // Closing is set before the step returns false, so the state already says the program is
        // ending when the load gets its answer.
        state.Closing = true;
        return false;
    });
    // the main window's Missing Files command: the same check, its answer not needed
    hosts.openers().set(QStringLiteral("CheckMissingFiles"),
                        [&state, host, &settings] { CheckMissingFiles(state, *host, settings); });
    return {w.host, w.call};
}

} // namespace App
