#include "app/helperwiring.h"

#include "app/programhosts.h"
#include "core/helpers/mirrors.h"
#include "core/programstate.h"
#include "mainwindow/windows/frmmain.h"
#include "online/versioncheck.h"
#include "platform/system/internet.h"
#include "settings/services.h"
#include "settings/setupmodel.h"

namespace App {

namespace {
// The settings window's mirror list, the network's state, and the program's site check (the
// settings window's own, with its proxy). The list is the settings window's, so nothing asks for
// a mirror before that window is loaded.
class AppMirrorHost final : public Common::MirrorHost {
public:
    explicit AppMirrorHost(Settings::SetupModel &settings) : settings_(settings) {}
    const Common::ProgramState *state = nullptr;

    bool programReady() override { return state && state->ProgramReady; }
    int ListIndex() override { return settings_.cmbMirror.ListIndex(); }
    void setListIndex(int index) override { settings_.cmbMirror.setListIndex(index); }
    int ListCount() override { return settings_.cmbMirror.ListCount(); }
    int ItemData(int index) override { return static_cast<int>(settings_.cmbMirror.ItemData(index)); }
    void setItemData(int index, int value) override { settings_.cmbMirror.setItemData(index, value); }
    bool AccessInternet() override
    {
        QString state;
        return CheckiNet::isOnline(state);
    }
    qint32 CheckSite(const QString &site) override
    {
        Settings::SetupModel &s = settings_;
        return Online::CheckSite(site, Online::Proxy{s.txtIP.Text(), s.txtPort.Text()});
    }
    // unpacking a pack from the program folder takes a moment: no wait window is shown
    void showWait() override {}
    void hideWait() override {}
    bool openUrl(const QString &url) override { return Settings::systemServices().openUrl(url); }
    void switchOffAzkar() override
    {
        settings_.txtAzkar.setText(QStringLiteral("0"));
        settings_.cmdApply_Click();
        // Listen > Azkar shows the state; a mark left on would switch the azkar back on
        if (frmMain *f = MainWindow::mainForm())
            f->setMenuChecked(QStringLiteral("mAzkar"), false);
    }

private:
    Settings::SetupModel &settings_;
};

struct MirrorHosts final : Wired {
    explicit MirrorHosts(Settings::SetupModel &settings) : host(settings) {}
    ~MirrorHosts() override { TakeBack<Common::MirrorHost>(&host, Common::mirrorHost, Common::install); }
    AppMirrorHost host;
};
} // namespace

void WireMirrors(const Common::ProgramState &state, ProgramHosts &hosts)
{
    MirrorHosts &w = hosts.make<MirrorHosts>(hosts.settings());
    w.host.state = &state;
    Common::install(&w.host);
}

} // namespace App
