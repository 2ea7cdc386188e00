#include "app/helperwiring.h"

#include "app/settingswiring.h"
#include "core/helpers/mirrors.h"
#include "platform/system/internet.h"
#include "settings/services.h"
#include "settings/setupmodel.h"

#include <QDesktopServices>
#include <QUrl>

namespace App {

void WireCoreHelpers()
{
    Common::setMirrorList({
        [] { return Settings::live().cmbMirror.ListIndex(); },
        [](int i) { Settings::live().cmbMirror.setListIndex(i); },
        [] { return Settings::live().cmbMirror.ListCount(); },
        [](int i) { return static_cast<int>(Settings::live().cmbMirror.ItemData(i)); },
        [](int i, int v) { Settings::live().cmbMirror.setItemData(i, v); },
    });
    // the mirror checks: the network's state, and a site's answer through the program's check
    // (the settings window's own, with its proxy)
    Common::setMirrorChecks({
        [] {
            QString state;
            return CheckiNet::isOnline(state);
        },
        [](const QString &site) {
            Settings::SetupModel &s = Settings::live();
            return static_cast<qint32>(Settings::systemServices().checkSite(site, s.txtIP.Text(), s.txtPort.Text()));
        },
    });
    Common::NeededFileHooks needed;
    needed.switchOffAzkar = [] {
        Settings::live().txtAzkar.setText(QStringLiteral("0"));
        Settings::live().cmdApply_Click();
    };
    needed.openUrl = [](const QString &url) { return Settings::systemServices().openUrl(url); };
    Common::setNeededFileHooks(needed);
    // the settings window's mirror choice and the core's service addresses are one
    UseCoreMirrorSite();
}

} // namespace App
