#include "core/uistate.h"

#include "core/common.h"
#include "platform/system/timerhub.h"

#include <QPointer>

namespace Common {

namespace {
QPointer<Platform::HubTimer> g_hideTimer;
std::function<InterfaceChoices()> g_source;
MainWindowHooks g_hooks;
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

void setMainWindowHooks(MainWindowHooks hooks)
{
    g_hooks = std::move(hooks);
}

const MainWindowHooks &mainWindowHooks()
{
    return g_hooks;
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
    if (g_hooks.mOnTop_Click)
        g_hooks.mOnTop_Click();
    else
        AlwaysOnTop = false;
}

} // namespace Common
