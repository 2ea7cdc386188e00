#include "core/log.h"

#include "core/programstate.h"
#include "platform/system/clock.h"
#include "platform/system/paths.h"
#include "platform/system/savefile.h"

#include <QFile>

namespace Common {

namespace {
// the start-up window's status line and the trace switches: WriteLog is called from everywhere
std::function<void(const QString &)> g_statusSink;
const ProgramState *g_switches = nullptr;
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
    // and nothing more: a log line is written from everywhere, a device's error handler and
    // a wait's own steps included, so letting events run here would run them inside whatever
    // is logging, the handler that logs the device's next error included
    Platform::appendWhole(logFilePath(), line.toUtf8());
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
