#pragma once
// Common.Main: the start-up sequence of the program up to the main window's load.
#include <QString>
#include <QStringList>

#include <functional>

namespace Common {

// What the start-up calls of the layers above it. Every hook but initGSMAlphabet must be
// installed: Main refuses to run (std::logic_error naming the hook) with one left empty.
struct StartupHooks {
    std::function<bool()> otherInstanceRunning; // true: this start ends at once
    std::function<void()> initGSMAlphabet;      // the SMS alphabet table (optional until SMS stands)
    std::function<void()> loadStartupWindow;    // shows or hides frmStartup by TraceMode
    // frmMain's load: the real start-up. False: a fatal step ended it (already reported).
    std::function<bool()> loadMainWindow;
    std::function<void()> unloadStartupWindow;
    std::function<void()> checkTip;             // tip of the day
};

// Failed: the main window's load ended the start; the crash flag stays "1", "Started" is not
// logged, and the program is to end with a failure status.
enum class StartResult { AlreadyRunning, Started, Failed };

// args: the command-line arguments after the program name.
StartResult Main(const QStringList &args, const StartupHooks &hooks);

// The whole command line, upper-cased, is exactly "TRACE".
bool IsTraceCommandLine(const QStringList &args);
// The crash flag's value asks for a traced start: numeric value 1, or not a number at all.
bool CrashFlagAsksTrace(const QString &value);
// The three built-in mirror sites (defaults of the mirror-site setting).
QStringList BuiltInMirrorSites();

} // namespace Common
