#pragma once
// The debug log (Debug.txt in the program folder) and the start-up status line.
#include <QString>

#include <functional>

namespace Common {

struct ProgramState;

// The log's owner: the switches it obeys, read at every line (LoggingOn: Debug.txt is written;
// TraceMode: the start-up steps are shown), the start-up window's status line and whether a
// failed write has been told. main makes one over the program's state for the whole run; a test
// makes its own. While it lives WriteLog and ShowStatus go through it; when it ends, through the
// one it replaced. Without one nothing is written or shown.
class DebugLog {
public:
    explicit DebugLog(const ProgramState &switches);
    ~DebugLog();
    DebugLog(const DebugLog &) = delete;
    DebugLog &operator=(const DebugLog &) = delete;

    // The start-up window's status line, given by the window layer.
    void setStatusSink(std::function<void(const QString &)> sink);

private:
    friend void WriteLog(const QString &);
    friend void ShowStatus(const QString &);

    const ProgramState &switches_;
    std::function<void(const QString &)> statusSink_;
    // a log that cannot be written (a full disk, a link in its place) is told once until it is
    // written again
    bool failureTold_ = false;
    DebugLog *before_;
};

// When LoggingOn: appends "yyyy/MM/dd HH:mm:ss " + text + CR LF to Debug.txt. It never lets
// events run, so it is safe from any handler. A line that cannot be written is dropped.
void WriteLog(const QString &text);
// Announces a start-up step: logged when LoggingOn, shown (painted at once) on the start-up
// window in trace mode. Lets no events run either.
void ShowStatus(const QString &text);

QString logFilePath();

} // namespace Common
