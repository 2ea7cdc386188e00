#include "app/onlinewiring.h"

#include "core/log.h"
#include "core/programstate.h"
#include "online/download.h"
#include "online/onlinehost.h"
#include "online/windows/frmdownload.h"
#include "settings/setupmodel.h"

namespace App {

namespace {

// The live settings: the proxy boxes and the interface language, read at every request.
class AppOnlineHost final : public Online::OnlineHost {
public:
    Online::Proxy proxy() override
    {
        Settings::SetupModel &s = Settings::live();
        return {s.txtIP.Text().trimmed(), s.txtPort.Text().trimmed()};
    }
    bool OpArabic() override { return Settings::live().OpArabic.Value(); }
};

// frmMain.HttpDownload: a fresh download window for every call, with the settings' proxy.
class AppDownloadCall final : public Online::DownloadCall {
public:
    Common::ProgramState *state = nullptr;
    Online::DownloadResult HttpDownload(const QString &URL, const QString &Fname) override
    {
        Common::WriteLog(QStringLiteral("Downloading ") + URL + u' ' + Fname);
        frmDownload window(*state);
        const Online::DownloadResult r = window.HttpDownload(URL, Fname, Online::onlineHost().proxy());
        Common::WriteLog(QStringLiteral("Download Exit"));
        return r;
    }
};

} // namespace

void WireOnline(Common::ProgramState &state)
{
    static AppOnlineHost host;
    Online::install(&host);
    static AppDownloadCall call;
    call.state = &state;
    Online::install(&call);
}

} // namespace App
