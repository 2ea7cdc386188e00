#include "online/checkshost.h"

#include "core/seam.h"

namespace Online {

namespace {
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
