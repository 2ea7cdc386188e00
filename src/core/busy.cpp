#include "core/busy.h"

#include <QtGlobal>

#include <array>

namespace Common {

namespace {
// the busy pointer's display and stack: process-wide as the application's cursor it stands for is,
// and Push/PopHourglass are free functions called from every window library
PointerDisplay *g_display = nullptr;
bool g_warned = false;
int g_pointer = 0;
std::array<int, 101> g_stack{}; // slots 1..100
} // namespace

void setPointerDisplay(PointerDisplay *display) { g_display = display; }

int MousePointer() { return g_pointer; }

void SetMousePointer(int code)
{
    g_pointer = code;
    if (g_display) {
        g_display->showPointer(code);
    } else if (!g_warned) {
        g_warned = true;
        qWarning("Common::SetMousePointer(%d): no pointer display is installed; the pointer "
                 "is only counted",
                 code);
    }
}

void PushHourglass()
{
    ++HourglassTop;
    if (HourglassTop > 100)
        return; // deeper levels are only counted
    g_stack[HourglassTop] = g_pointer;
    if (g_pointer != 13)
        SetMousePointer(13);
}

void PopHourglass()
{
    if (HourglassTop <= 0)
        return;
    if (HourglassTop <= 100)
        SetMousePointer(g_stack[HourglassTop]);
    --HourglassTop;
}

} // namespace Common
