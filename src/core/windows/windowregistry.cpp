#include "core/windows/windowregistry.h"

#include <QtGlobal>

namespace Common {

namespace {
// The one root pointer of the windows (see windows()): process-wide because the static openers
// are called from 100 places with nothing of the program in hand; the owner lives in main.
WindowRegistry *g_windows = nullptr;
} // namespace

WindowRegistry &windows()
{
    if (!g_windows)
        qFatal("no window registry installed: the program installs one before it opens a window");
    return *g_windows;
}

WindowRegistry *InstallWindowRegistry(WindowRegistry *registry)
{
    WindowRegistry *before = g_windows;
    g_windows = registry;
    return before;
}

namespace detail {
WindowRegistry *installedWindows() { return g_windows; }
} // namespace detail

} // namespace Common
