#include "engine/citysetup/cityhost.h"

#include "core/msgbox.h"
#include "core/uistate.h"
#include "platform/system/clock.h"

#include <QTimeZone>

#include <map>

namespace CitySetup {

namespace {
Host g_host;
struct SourceNames {
    std::function<QString()> country, city;
};
std::map<int, SourceNames> g_sources;
} // namespace

void setSourceNames(int source, std::function<QString()> country, std::function<QString()> city)
{
    if (!country && !city)
        g_sources.erase(source);
    else
        g_sources[source] = SourceNames{std::move(country), std::move(city)};
}

QString SourceCountry(int source)
{
    const auto it = g_sources.find(source);
    if (it != g_sources.end() && it->second.country)
        return it->second.country();
    return g_host.sourceCountry ? g_host.sourceCountry(source) : QString();
}

QString SourceCity(int source)
{
    const auto it = g_sources.find(source);
    if (it != g_sources.end() && it->second.city)
        return it->second.city();
    return g_host.sourceCity ? g_host.sourceCity(source) : QString();
}

Host &host()
{
    return g_host;
}

void resetHost()
{
    g_host = Host{};
    g_sources.clear();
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
