#include "engine/citysetup/cityhost.h"

#include "core/msgbox.h"
#include "core/ui/uistate.h"
#include "platform/system/clock.h"

#include <QTimeZone>

namespace CitySetup {

namespace {
Host g_host;
}

Host &host()
{
    return g_host;
}

void resetHost()
{
    g_host = Host{};
}

bool HostArabic()
{
    return g_host.isArabic ? g_host.isArabic() : Common::CurrentInterface().OpArabic;
}

QSqlDatabase HostDatabase()
{
    if (g_host.database)
        return g_host.database();
    return QSqlDatabase::database(QStringLiteral("cnDozade"), false);
}

int HostMBox(const QString &prompt, int scheme, int buttons, int icon, const QString &title)
{
    if (g_host.mbox)
        return g_host.mbox(prompt, scheme, buttons, icon, title);
    // Until the themed box is wired the plain box stands in: Yes/No for button set 4, OK
    // otherwise.
    const int style = (buttons == 4 ? 4 : 0) | (icon == 4 ? 32 : icon == 8 ? 48 : icon == 2 ? 16 : 64);
    return Common::ShowMsgBox(prompt, style, title);
}

} // namespace CitySetup
