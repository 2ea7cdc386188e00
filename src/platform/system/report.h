#pragma once
// The few places where a system wrapper logs or reports. The core wires these to the debug log
// (only while logging is on) and to its report box at start-up; until then nothing is written.
#include <QString>

#include <functional>

namespace Platform {

void setLogSink(std::function<void(const QString &)> sink);
void setReportSink(std::function<void(const QString &prompt, const QString &title)> sink);
void logLine(const QString &text);
void report(const QString &prompt, const QString &title = QString());

} // namespace Platform
