#pragma once
// The debug log (Debug.txt in the program folder) and the start-up status line.
#include <QString>

#include <functional>

namespace Common {

struct ProgramState;

// The switches the log obeys, read at every line: LoggingOn (Debug.txt is written) and TraceMode
// (the start-up steps are shown) of the program's state, which outlives the installation.
// Without one nothing is written or shown.
void installLog(const ProgramState *state);

// When LoggingOn: appends "yyyy/MM/dd HH:mm:ss " + text + CR LF to Debug.txt. It never lets
// events run, so it is safe from any handler. A line that cannot be written is dropped.
void WriteLog(const QString &text);
// Announces a start-up step: logged when LoggingOn, shown (painted at once) on the start-up
// window in trace mode. Lets no events run either.
void ShowStatus(const QString &text);

// The start-up window's status line, installed by the window layer.
void setStatusSink(std::function<void(const QString &)> sink);

QString logFilePath();

} // namespace Common
