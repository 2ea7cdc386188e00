#include "platform/windows/modal.h"

#include <QApplication>
#include <QtGlobal>

namespace Platform {

namespace {
// whether windows may show, and the log of the window services: read by free functions
bool g_forceShow = false;
std::function<void(const QString &)> g_log;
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

void setShowModalsHeadless(bool on)
{
    g_forceShow = on;
}

void setWindowLog(std::function<void(const QString &)> sink)
{
    g_log = std::move(sink);
}

void WindowLog(const QString &text)
{
    if (g_log)
        g_log(text);
    else
        qInfo("%s", qPrintable(text));
}

} // namespace Platform
