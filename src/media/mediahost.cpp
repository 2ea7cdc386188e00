#include "media/mediahost.h"

#include "core/seam.h"

namespace Media {

namespace {
// the program's hosts, installed by the wiring: reached from the media windows' static openers
MediaHost *g_host = nullptr;
Downloader *g_downloader = nullptr;
PowerSwitch *g_power = nullptr;
} // namespace

void installMediaHost(MediaHost *host) { g_host = host; }
MediaHost &mediaHost() { return Common::RequiredSeam(g_host, "Media", "MediaHost"); }
void installDownloader(Downloader *downloader) { g_downloader = downloader; }
Downloader &downloader() { return Common::RequiredSeam(g_downloader, "Media", "Downloader"); }
void installPowerSwitch(PowerSwitch *power) { g_power = power; }
PowerSwitch &powerSwitch() { return Common::RequiredSeam(g_power, "Media", "PowerSwitch"); }

void RequireSeams()
{
    mediaHost();
    downloader();
    powerSwitch();
}

} // namespace Media
