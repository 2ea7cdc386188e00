#include "app/onlinewiring.h"

#include "app/programhosts.h"
#include "core/helpers/mirrors.h"
#include "core/log.h"
#include "core/programstate.h"
#include "core/windows/mbox.h"
#include "mainwindow/mainload.h"
#include "mainwindow/openers.h"
#include "online/download.h"
#include "online/onlinehost.h"
#include "online/windows/frmdownload.h"
#include "online/windows/frmupdates.h"
#include "settings/setupmodel.h"

namespace App {

namespace {

// The live settings: the proxy boxes and the interface language, read at every request.
class AppOnlineHost final : public Online::OnlineHost {
public:
    explicit AppOnlineHost(const Settings::SetupModel &settings) : settings_(settings) {}
    Online::Proxy proxy() override
    {
        const Settings::SetupModel &s = settings_;
        return {s.txtIP.Text().trimmed(), s.txtPort.Text().trimmed()};
    }
    bool OpArabic() override { return settings_.OpArabic.Value(); }

private:
    const Settings::SetupModel &settings_;
};

// frmMain.HttpDownload: a fresh download window for every call, with the settings' proxy.
class AppDownloadCall final : public Online::DownloadCall {
public:
    Common::ProgramState *state = nullptr;
    Online::DownloadResult HttpDownload(const QString &URL, const QString &Fname, qint64 maxBytes) override
    {
        Common::WriteLog(QStringLiteral("Downloading ") + URL + u' ' + Fname);
        frmDownload window(*state);
        Online::DownloadLimits limits;
        limits.maxBytes = maxBytes;
        const Online::DownloadResult r = window.HttpDownload(URL, Fname, Online::onlineHost().proxy(), limits);
        Common::WriteLog(QStringLiteral("Download Exit"));
        return r;
    }
};

struct OnlineHosts final : Wired {
    explicit OnlineHosts(const Settings::SetupModel &settings) : host(settings) {}
    ~OnlineHosts() override
    {
        TakeBack<Online::OnlineHost>(&host, Online::onlineHost, Online::install);
        TakeBack<Online::DownloadCall>(&call, Online::downloadCall, Online::install);
    }
    AppOnlineHost host;
    AppDownloadCall call;
};

bool CheckMissingFiles(Common::ProgramState &state, const Settings::SetupModel &settings)
{
    return frmUpdates::CheckMissingFiles(state, Common::GetMirrorSite(false), settings.OpArabic.Value());
}

} // namespace

void WireOnline(MainLoad::Sequence &mainLoad, ProgramHosts &hosts)
{
    Common::ProgramState &state = mainLoad.state();
    const Settings::SetupModel &settings = hosts.settings();
    OnlineHosts &w = hosts.make<OnlineHosts>(settings);
    Online::install(&w.host);
    w.call.state = &state;
    Online::install(&w.call);

    // the start-up waits for the missing components; a required one still missing ends it
    mainLoad.setAction(MainLoad::StepId::MissingFiles, [&state, &settings] {
        if (CheckMissingFiles(state, settings))
            return true;
        const bool arabic = settings.OpArabic.Value();
        MBoxMod::MBox(arabic ? QStringLiteral("بحاجة الى تنزيل بعض الملفات\r\n\r\nسيتم الخروج الان")
                             : QStringLiteral("Some Files Are Still Missing\r\nWill Exit Now"),
                      7, 1, 9, QStringLiteral("Missing Files"), -1);
        state.Closing = true;
        return false;
    });
    // the main window's Missing Files command: the same check, its answer not needed
    hosts.openers().set(QStringLiteral("CheckMissingFiles"), [&state, &settings] { CheckMissingFiles(state, settings); });
}

} // namespace App
