/*
 * Keeps one process-wide set of borrowed seam pointers and one map of name callbacks per source,
 * and routes the city setup's free functions through them. The matching install call has to come
 * before an accessor such as cityHost is used. A question about a source looks in the map first
 * and turns to the city host when nothing there answers it, so a source with its own callback is
 * answered without the host.
 */
#include "engine/citysetup/cityhost.h"

#include "core/programstate.h"

#include "core/seam.h"

#include <map>

namespace CitySetup {

namespace {
struct Seams {
    CityHost *host = nullptr;
    CityNetwork *network = nullptr;
    CityDesktop *desktop = nullptr;
    const Common::ProgramState *state = nullptr;
};

Seams &seams()
{
    // the city seams, made on first use: the city setup's free functions read them
    static Seams s;
    return s;
}

struct SourceNames {
    std::function<QString()> country, city;
    std::function<bool()> standIn;
};
// the pickers each city source reads, set by the windows that own them while they live
std::map<int, SourceNames> g_sources;
} // namespace

void install(CityHost *host) { seams().host = host; }
void install(CityNetwork *network) { seams().network = network; }
void install(CityDesktop *desktop) { seams().desktop = desktop; }
void install(const Common::ProgramState *state) { seams().state = state; }

CityHost &cityHost() { return Common::RequiredSeam(seams().host, "CitySetup", "city host"); }
CityNetwork &cityNetwork() { return Common::RequiredSeam(seams().network, "CitySetup", "city network"); }
CityDesktop &cityDesktop() { return Common::RequiredSeam(seams().desktop, "CitySetup", "city desktop"); }
const Common::ProgramState &programState() { return Common::RequiredSeam(seams().state, "CitySetup", "program state"); }

// The calls run in a fixed order and the first null seam throws, so with both network and desktop
// absent the network is the one named.
void RequireSeams()
{
    cityHost();
    cityNetwork();
    cityDesktop();
    programState();
}

void setSourceNames(int source, std::function<QString()> country, std::function<QString()> city,
                    std::function<bool()> standIn)
{
    // Two empty name callbacks remove the entry, whatever standIn holds. Callbacks that refer to a
    // window must be removed this way before it is destroyed, since the map keeps them.
    if (!country && !city)
        g_sources.erase(source);
    else
        g_sources[source] = SourceNames{std::move(country), std::move(city), std::move(standIn)};
}

bool SourceStandsIn(int source)
{
    const auto it = g_sources.find(source);
    // A registered source without a standIn callback answers false here; the host is not asked, as
    // its answer would concern its own texts.
    if (it != g_sources.end())
        return it->second.standIn && it->second.standIn();
    return cityHost().sourceStandsIn(source);
}

QString SourceCountry(int source)
{
    const auto it = g_sources.find(source);
    // An entry may hold just one of the two names; the other is then taken from the host.
    if (it != g_sources.end() && it->second.country)
        return it->second.country();
    return cityHost().sourceCountry(source);
}

QString SourceCity(int source)
{
    const auto it = g_sources.find(source);
    if (it != g_sources.end() && it->second.city)
        return it->second.city();
    return cityHost().sourceCity(source);
}

void clearSourceNames() { g_sources.clear(); }

bool HostArabic() { return cityHost().isArabic(); }

QSqlDatabase HostDatabase() { return cityHost().database(); }

int HostMBox(const QString &prompt, int scheme, int buttons, int icon, const QString &title)
{
    return cityHost().mbox(prompt, scheme, buttons, icon, title);
}

} // namespace CitySetup
