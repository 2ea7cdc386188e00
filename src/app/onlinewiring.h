#pragma once
// The online services in the running program: the settings window's proxy and language, the
// download call with its window, the missing-component check of the start-up and of the main
// window's Missing Files command.
#include "online/download.h"
#include "online/onlinehost.h"

namespace Common {
struct ProgramState;
}
namespace Settings {
class SetupModel;
}
namespace MainLoad {
class Sequence;
}

namespace App {

class ProgramHosts;

// The live settings: the proxy boxes and the interface language, read at every request.
class SettingsOnlineHost final : public Online::OnlineHost {
public:
    // settings: the live settings, which outlive the host
    explicit SettingsOnlineHost(const Settings::SetupModel &settings) : settings_(settings) {}
    Online::Proxy proxy() override;
    bool OpArabic() override;

private:
    const Settings::SetupModel &settings_;
};

// frmMain.HttpDownload: a fresh download window for every call, through the host's proxy. state
// and host must outlive the call.
class WindowDownloadCall final : public Online::DownloadCall {
public:
    WindowDownloadCall(Common::ProgramState &state, Online::OnlineHost &host) : state_(state), host_(host) {}
    Online::DownloadResult HttpDownload(const QString &URL, const QString &Fname, qint64 maxBytes) override;
    Online::Proxy proxy() override { return host_.proxy(); }

private:
    Common::ProgramState &state_;
    Online::OnlineHost &host_;
};

// What the online wiring hands on to the wirings that go online; both live as long as hosts.
struct OnlineServices {
    Online::OnlineHost &host;
    Online::DownloadCall &download;
};

OnlineServices WireOnline(MainLoad::Sequence &mainLoad, ProgramHosts &hosts);

} // namespace App
