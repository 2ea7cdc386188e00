#include "core/uistate.h"

#include "core/common.h"
#include "core/seam.h"
#include "platform/system/timerhub.h"

#include <QPointer>

namespace Common {

namespace {
QPointer<Platform::HubTimer> g_hideTimer;
std::function<InterfaceChoices()> g_source;
MainWindowLink *g_link = nullptr;
} // namespace

InterfaceChoices CurrentInterface()
{
    return g_source ? g_source() : InterfaceChoices{};
}

void setInterfaceSource(std::function<InterfaceChoices()> source)
{
    g_source = std::move(source);
}

void setInterface(const InterfaceChoices &choices)
{
    g_source = [choices] { return choices; };
}

void install(MainWindowLink *link)
{
    g_link = link;
}

MainWindowLink *mainWindowLink()
{
    return g_link;
}

MainWindowLink &requireMainWindowLink()
{
    return RequiredSeam(g_link, "Common", "main window link");
}

void setHideTimer(Platform::HubTimer *timer)
{
    g_hideTimer = timer;
}

void RestartHideTimer()
{
    if (!ProgramReady || !g_hideTimer)
        return;
    g_hideTimer->setEnabled(false);
    g_hideTimer->setEnabled(true);
}

void DropAlwaysOnTop()
{
    if (!AlwaysOnTop)
        return;
    if (g_link)
        g_link->mOnTop_Click();
    else
        AlwaysOnTop = false; // no main window to take out of topmost
}

} // namespace Common
