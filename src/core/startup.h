#pragma once
// Common.Main: the start-up sequence of the program up to the main window's load.
#include <QString>
#include <QStringList>

namespace Common {

struct ProgramState;

// What the start-up calls of the layers above it: one interface the program implements beside
// its main.
class StartupHost {
public:
    virtual ~StartupHost() = default;
    virtual bool otherInstanceRunning() = 0; // true: this start ends at once
    virtual void initGSMAlphabet() = 0;      // the SMS alphabet table
    // The program's state, which the start-up resets; it outlives the run. The log in use
    // (DebugLog) obeys its switches: the caller makes it over this state before the start.
    virtual ProgramState &programState() = 0;
    virtual void loadStartupWindow() = 0; // shows or hides frmStartup by TraceMode
    // frmMain's load: the real start-up. False: a fatal step ended it (already reported).
    virtual bool loadMainWindow() = 0;
    virtual void unloadStartupWindow() = 0;
    virtual void checkTip() = 0; // tip of the day
};

// Failed: the main window's load ended the start; the crash flag stays "1", "Started" is not
// logged, and the program is to end with a failure status.
enum class StartResult { AlreadyRunning, Started, Failed };

// args: the command-line arguments after the program name.
StartResult Main(const QStringList &args, StartupHost &host);

// The whole command line, upper-cased, is exactly "TRACE".
bool IsTraceCommandLine(const QStringList &args);
// The crash flag's value asks for a traced start: numeric value 1, or not a number at all.
bool CrashFlagAsksTrace(const QString &value);
// The three built-in mirror sites (defaults of the mirror-site setting).
QStringList BuiltInMirrorSites();

} // namespace Common
