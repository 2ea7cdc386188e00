#include "core/windows/formhelpers.h"

#include "core/common.h"
#include "core/programstate.h"
#include "core/windows/mirror.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

namespace Common {

namespace {
class WidgetPointer final : public PointerDisplay {
public:
    void showPointer(int code) override
    {
        if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
            return;
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        if (code == 13)
            QApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
        else if (code == 11)
            QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
};
// the program's state, installed with the window kit: process-wide because ShowForm is a free
// function called by every window (51 places) with nothing of the program in hand
const ProgramState *g_showState = nullptr;
} // namespace

PointerDisplay &widgetPointerDisplay()
{
    // the widget display of the busy pointer, installed by the window kit; it holds no state
    static WidgetPointer display;
    return display;
}

void setShowState(const ProgramState *state) { g_showState = state; }

void ShowForm(QWidget *w)
{
    if ((g_showState && g_showState->Closing) || !w)
        return;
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

} // namespace Common
