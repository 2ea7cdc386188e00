/*
 * Hands log lines and reports synchronously to one stored callback each; setting a sink replaces
 * the previous one.
 */
#include "platform/system/report.h"

namespace Platform {

namespace {
std::function<void(const QString &)> logSink;
std::function<void(const QString &, const QString &)> reportSink;
} // namespace

void setLogSink(std::function<void(const QString &)> sink) { logSink = std::move(sink); }

void setReportSink(std::function<void(const QString &, const QString &)> sink) { reportSink = std::move(sink); }

void logLine(const QString &text)
{
    // Calling an empty std::function throws std::bad_function_call, so without this test logging
    // before wiring would throw.
    if (logSink)
        logSink(text);
}

void report(const QString &prompt, const QString &title)
{
    if (reportSink)
        reportSink(prompt, title);
}

} // namespace Platform
