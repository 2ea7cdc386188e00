#pragma once
// The debug log (Debug.txt in the program folder) and the start-up status line.
#include <QString>

#include <functional>

namespace Common {

// Appends "yyyy/MM/dd HH:mm:ss " + text + CR LF to Debug.txt and lets events run. Does not test
// LoggingOn itself: callers do. A line that cannot be written is dropped.
void WriteLog(const QString &text);
// Announces a start-up step: logged when LoggingOn, shown on the start-up window in trace mode.
void ShowStatus(const QString &text);

// The start-up window's status line, installed by the window layer.
void setStatusSink(std::function<void(const QString &)> sink);

QString logFilePath();

} // namespace Common
