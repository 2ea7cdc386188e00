#include "core/log.h"

#include "core/programstate.h"
#include "platform/system/clock.h"
#include "platform/system/paths.h"
#include "platform/system/savefile.h"

#include <QCoreApplication>
#include <QFile>

namespace Common {

namespace {
// the owner in use: WriteLog is a free function called from everywhere (73 places, device
// handlers among them) with nothing of the program in hand, so main's owner (or a test's) is
// found here
DebugLog *g_log = nullptr;
} // namespace

DebugLog::DebugLog(const ProgramState &switches) : switches_(switches), before_(g_log) { g_log = this; }
DebugLog::~DebugLog() { g_log = before_; }

void DebugLog::setStatusSink(std::function<void(const QString &)> sink) { statusSink_ = std::move(sink); }

QString logFilePath() { return Platform::Paths::inProgram(QStringLiteral("Debug.txt")); }

void WriteLog(const QString &text)
{
    DebugLog *const log = g_log;
    if (!log || !log->switches_.LoggingOn)
        return;
    // opened and closed for every line, so the log is whole up to a crash
    const QString line =
        Platform::clock().now().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss ")) + text + QStringLiteral("\r\n");
    // and no event loop: a log line is written from everywhere, a device's error handler and
    // a wait's own steps included, so letting events run here would run them inside whatever
    // is logging, the handler that logs the device's next error included
    QString why;
    if (Platform::appendWhole(logFilePath(), line.toUtf8(), &why)) {
        log->failureTold_ = false;
        Platform::noteWriteSucceeded(logFilePath());
    } else if (!log->failureTold_ && QCoreApplication::instance()) {
        log->failureTold_ = true;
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
    if (g_log && g_log->switches_.TraceMode && g_log->statusSink_)
        g_log->statusSink_(text);
}

} // namespace Common
