#include "platform/windows/modal.h"

#include <QApplication>
#include <QtGlobal>

namespace Platform {

namespace {
// whether windows may show headless: read by every box and dialog, set by tests only
bool g_forceShow = false;
} // namespace

bool canShowModal()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return false;
    if (g_forceShow)
        return true;
    const QString name = QGuiApplication::platformName();
    return name != QLatin1String("offscreen") && name != QLatin1String("minimal");
}

void setShowModalsHeadless(bool on) { g_forceShow = on; }

} // namespace Platform
