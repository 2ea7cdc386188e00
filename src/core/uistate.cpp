#include "core/uistate.h"

#include "core/common.h"
#include "core/programstate.h"
#include "core/seam.h"
#include "platform/system/timerhub.h"

#include <QPointer>

namespace Common {

namespace {
// the hide timer, interface choices and main window link, installed at start-up: process-wide
// because the free functions that read them (CurrentInterface, RestartHideTimer) are called from
// some 50 places in every window library, which hold nothing of the program
QPointer<Platform::HubTimer> g_hideTimer;
const ProgramState *g_hideState = nullptr;
std::function<InterfaceChoices()> g_source;
MainWindowLink *g_link = nullptr;
} // namespace

InterfaceChoices CurrentInterface() { return g_source ? g_source() : InterfaceChoices{}; }

void setInterfaceSource(std::function<InterfaceChoices()> source) { g_source = std::move(source); }

void setInterface(const InterfaceChoices &choices)
{
    g_source = [choices] { return choices; };
}

void install(MainWindowLink *link) { g_link = link; }

MainWindowLink *mainWindowLink() { return g_link; }

MainWindowLink &requireMainWindowLink() { return RequiredSeam(g_link, "Common", "main window link"); }

void setHideTimer(Platform::HubTimer *timer, const ProgramState *state)
{
    g_hideTimer = timer;
    g_hideState = state;
}

void RestartHideTimer()
{
    if (!g_hideTimer || !g_hideState || !g_hideState->ProgramReady)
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
