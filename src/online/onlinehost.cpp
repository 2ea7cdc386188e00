#include "online/onlinehost.h"

#include "core/seam.h"

namespace Online {

namespace {
// the program's host, installed by the wiring: reached from the online windows' static openers
OnlineHost *g_host = nullptr;
}

void install(OnlineHost *host)
{
    g_host = host;
}

OnlineHost &onlineHost()
{
    return Common::RequiredSeam(g_host, "Online", "online host");
}

} // namespace Online
