#include "online/checkshost.h"

#include "core/seam.h"

namespace Online {

namespace {
// the program's host, installed by the wiring: the online checks are free functions on timers
ChecksHost *g_host = nullptr;
}

void install(ChecksHost *host)
{
    g_host = host;
}

ChecksHost &checksHost()
{
    return Common::RequiredSeam(g_host, "Online", "checks host");
}

} // namespace Online
