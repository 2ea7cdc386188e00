#pragma once
// isProcess: finding running programs (from /proc), waiting for them to start or end, and
// starting a program and waiting for it. Programs are started with an argument list, never
// through a shell. Every wait lets timers and events run and ends within its limit.
#include <QString>

namespace Platform {
class TimerHub;
}

namespace isProcess {

// Exit status reported while a program still runs when its wait ran out.
constexpr qint32 STILL_ACTIVE = 259;

bool IsProcessAlive(qint32 processId);
qint32 GetPlatformID();
// With processId > 0 only that process is tested. Otherwise the first process whose executable
// path ends in "/" + name (trimmed, any letter case) is found, and its id and folder (the path
// before that "/") are filled in.
bool FindProcess(const QString &exeName, qint32 &processId, QString &folder);
qint32 GetProcessID(const QString &exeName);
// state true: wait while the process runs; false: while it does not. Limit in seconds,
// negative: no limit, 0: one check. The waits are hub's.
void WaitForProcess(Platform::TimerHub &hub, const QString &exeName, qint32 processId, bool state, float limitSeconds);
// -1 when the program cannot start or was ended by a signal (logged); its process id when
// limitMs is 0 (it is left running); else its exit code, or STILL_ACTIVE when limitMs (-1: no
// limit) ran out first.
// The parameters are split into arguments like a command line (quotes group words).
qint32 CreateProcessAndWait(Platform::TimerHub &hub, const QString &programPath, const QString &parameters,
                            const QString &workingFolder, qint32 limitMs, qint32 showWindow = 1,
                            qint32 creationFlags = 0x20);
// workingFolder empty: the folder of the program.
void RunAndWait(Platform::TimerHub &hub, const QString &programPath, const QString &parameters,
                const QString &workingFolder, float limitMs);

} // namespace isProcess
