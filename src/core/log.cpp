#include "core/log.h"

#include "core/programstate.h"
#include "platform/system/clock.h"
#include "platform/system/paths.h"
#include "platform/system/savefile.h"

#include <QCoreApplication>
#include <QFile>

namespace Common {

namespace {
// the start-up window's status line and the trace switches: WriteLog is called from everywhere
std::function<void(const QString &)> g_statusSink;
const ProgramState *g_switches = nullptr;
// a log that cannot be written (a full disk, a link in its place) is told once until it is
// written again
bool g_failureTold = false;
}

void installLog(const ProgramState *state)
{
    g_switches = state;
}

QString logFilePath()
{
    return Platform::Paths::inProgram(QStringLiteral("Debug.txt"));
}

void WriteLog(const QString &text)
{
    if (!g_switches || !g_switches->LoggingOn)
        return;
    // opened and closed for every line, so the log is whole up to a crash
    const QString line = Platform::clock().now().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss "))
                         + text + QStringLiteral("\r\n");
    // and no event loop: a log line is written from everywhere, a device's error handler and
    // a wait's own steps included, so letting events run here would run them inside whatever
    // is logging, the handler that logs the device's next error included
    QString why;
    if (Platform::appendWhole(logFilePath(), line.toUtf8(), &why)) {
        g_failureTold = false;
        Platform::noteWriteSucceeded(logFilePath());
    } else if (!g_failureTold && QCoreApplication::instance()) {
        g_failureTold = true;
        // told from the event loop, never from inside whatever is being logged
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [path = logFilePath(), why] { Platform::reportWriteFailure(path, why); },
            Qt::QueuedConnection);
    }
}

void ShowStatus(const QString &text)
{
    WriteLog(text);
    // the sink paints the line itself; the start-up lets events run between its steps
    if (g_switches && g_switches->TraceMode && g_statusSink)
        g_statusSink(text);
}

void setStatusSink(std::function<void(const QString &)> sink)
{
    g_statusSink = std::move(sink);
}

} // namespace Common
