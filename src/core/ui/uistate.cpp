/*
 * Holds the source of the interface choices and the main window's hooks, so that code without the
 * window can ask for both; until a source is set, default choices are returned.
 */
#include "core/ui/uistate.h"

#include "core/common.h"

namespace Common {

namespace {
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
    // Captures a copy, so the caller's object need not outlive the call.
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

void DropAlwaysOnTop()
{
    if (!AlwaysOnTop)
        return;
    // With a hook set, changing the flag is left to it; otherwise only the flag is cleared.
    if (g_hooks.mOnTop_Click)
        g_hooks.mOnTop_Click();
    else
        AlwaysOnTop = false;
}

} // namespace Common
