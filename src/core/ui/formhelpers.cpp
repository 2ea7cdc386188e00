/*
 * Shows and hides windows, restarts the hide timer it was lent, and keeps the pointer code with a
 * stack of earlier codes for nested busy stretches. Each PushHourglass needs its own PopHourglass,
 * which puts back the code that push found.
 */
#include "core/ui/formhelpers.h"

#include "core/common.h"
#include "core/ui/mirror.h"
#include "platform/system/timerhub.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QWidget>

#include <array>

namespace Common {

namespace {
// Becomes null by itself when the timer is destroyed, so RestartHideTimer then does nothing.
QPointer<Platform::HubTimer> g_hideTimer;
int g_pointer = 0;
std::array<int, 101> g_stack{}; // slots 1..100
} // namespace

QString FormTag(const QWidget *w)
{
    return w ? w->property("Tag").toString() : QString();
}

void ShowForm(QWidget *w)
{
    if (Closing || !w)
        return;
    // Undoes the minimised state that HideForm leaves on the window.
    w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->show();
    w->activateWindow();
    w->setFocus();
    if (FormTag(w) == QLatin1String("Arabic"))
        MirrorForm(w);
}

void ShowFormPlain(QWidget *w)
{
    if (w)
        w->show();
}

void HideForm(QWidget *w)
{
    if (!w)
        return;
    w->setWindowState(w->windowState() | Qt::WindowMinimized);
    w->hide();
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

int MousePointer()
{
    return g_pointer;
}

void SetMousePointer(int code)
{
    g_pointer = code;
    // Without a QApplication there is no cursor to set; the code is still kept for MousePointer.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    // Qt stacks override cursors, so they are emptied first and at most one is left.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    if (code == 13)
        QApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    else if (code == 11)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void PushHourglass()
{
    ++HourglassTop;
    if (HourglassTop > 100)
        return; // deeper levels are only counted
    // Saved before SetMousePointer overwrites it. From code 0, two pushes store 0 and 13; the pops
    // give back 13, then 0.
    g_stack[HourglassTop] = g_pointer;
    if (g_pointer != 13)
        SetMousePointer(13);
}

void PopHourglass()
{
    if (HourglassTop <= 0)
        return;
    // Levels above 100 saved nothing, so they are only counted down.
    if (HourglassTop <= 100)
        SetMousePointer(g_stack[HourglassTop]);
    --HourglassTop;
}

} // namespace Common
