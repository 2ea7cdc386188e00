#include "app/helperwiring.h"

#include "core/helpers/mirrors.h"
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
    Common::NeededFileHooks needed;
    needed.switchOffAzkar = [] {
        Settings::live().txtAzkar.setText(QStringLiteral("0"));
        Settings::live().cmdApply_Click();
    };
    needed.openUrl = [](const QString &url) {
        if (Settings::services().openUrl)
            return Settings::services().openUrl(url);
        return QDesktopServices::openUrl(QUrl(url));
    };
    Common::setNeededFileHooks(needed);
    // the settings window's mirror choice and the core's service addresses are one
    if (!Settings::services().mirrorSite)
        Settings::services().mirrorSite = [] { return Common::GetMirrorSite(false); };
}

} // namespace App
