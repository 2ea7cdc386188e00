#include "platform/system/process.h"

#include "platform/system/files.h"
#include "platform/numbers/numbers.h"
#include "platform/system/report.h"
#include "platform/system/timerhub.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <cmath>

namespace isProcess {

namespace {

// The executable of a process, "" when it cannot be read (another user's process, a kernel
// thread, a process that just ended).
QString exePath(qint64 pid)
{
    QString p = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
    if (p.endsWith(QLatin1String(" (deleted)")))
        p.chop(10);
    return p;
}

QList<qint64> processIds()
{
    QList<qint64> ids;
    const QStringList names = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &n : names) {
        bool ok = false;
        const qint64 id = n.toLongLong(&ok);
        if (ok && id > 0)
            ids << id;
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

bool IsProcessAlive(qint32 processId)
{
    if (processId <= 0)
        return false;
    QFile f(QStringLiteral("/proc/%1/stat").arg(processId));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray stat = f.readAll();
    // the state follows the command name, which is in parentheses and may hold anything
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0 || close + 2 >= stat.size())
        return false;
    const char state = stat.at(close + 2);
    // a zombie has ended; only its exit status is still held
    return state != 'Z' && state != 'X' && state != 'x';
}

qint32 GetPlatformID() { return 2; }

bool FindProcess(const QString &exeName, qint32 &processId, QString &folder)
{
    if (processId > 0)
        return IsProcessAlive(processId);
    const QString target = u'/' + exeName.trimmed().toUpper();
    if (target.size() < 2)
        return false;
    for (qint64 id : processIds()) {
        const QString path = exePath(id).trimmed();
        if (path.isEmpty())
            continue;
        if (path.toUpper().endsWith(target)) {
            processId = static_cast<qint32>(id);
            folder = path.left(path.size() - target.size());
            return true;
        }
    }
    return false;
}

qint32 GetProcessID(const QString &exeName)
{
    qint32 id = 0;
    QString folder;
    return FindProcess(exeName, id, folder) ? id : 0;
}

void WaitForProcess(Platform::TimerHub &hub, const QString &exeName, qint32 processId, bool state, float limitSeconds)
{
    qint32 id = processId;
    if (id == 0)
        id = GetProcessID(exeName);
    const qint64 limitMs = limitSeconds < 0 ? -1 : static_cast<qint64>(std::llround(limitSeconds * 100.0)) * 10;
    hub.waitUntil(
        [&] {
            QString folder;
            return FindProcess(exeName, id, folder) != state;
        },
        limitMs);
}

qint32 CreateProcessAndWait(Platform::TimerHub &hub, const QString &programPath, const QString &parameters,
                            const QString &workingFolder, qint32 limitMs, qint32, qint32)
{
    const QString program = CommonMethods::StripQuotes(programPath);
    const QStringList args = QProcess::splitCommand(parameters);
    if (program.isEmpty())
        return -1;
    if (limitMs == 0) {
        qint64 pid = 0;
        if (!QProcess::startDetached(program, args, workingFolder, &pid))
            return -1;
        return static_cast<qint32>(pid);
    }
    // The process object outlives a wait that runs out, so the program is not killed with it;
    // it deletes itself once the program has ended.
    auto *proc = new QProcess;
    proc->setProgram(program);
    proc->setArguments(args);
    if (!workingFolder.isEmpty())
        proc->setWorkingDirectory(workingFolder);
    proc->start();
    if (!proc->waitForStarted(10000)) {
        delete proc;
        return -1;
    }
    const qint32 pid = static_cast<qint32>(proc->processId());
    const bool ended =
        hub.waitUntil([proc] { return proc->state() == QProcess::NotRunning || proc->waitForFinished(0); },
                      limitMs < 0 ? -1 : limitMs);
    if (!ended) {
        QObject::connect(proc, &QProcess::finished, proc, &QObject::deleteLater);
        return STILL_ACTIVE;
    }
    qint32 code = proc->exitCode();
    if (proc->exitStatus() != QProcess::NormalExit) {
        // ended by a signal (its number is what QProcess keeps as the code): no exit code to
        // report, which is a failure like a program that could not start
        Platform::logLine(
            QStringLiteral("%1 (process %2) ended by signal %3").arg(program).arg(pid).arg(proc->exitCode()));
        code = -1;
    }
    delete proc;
    return code;
}

void RunAndWait(Platform::TimerHub &hub, const QString &programPath, const QString &parameters,
                const QString &workingFolder, float limitMs)
{
    QString folder = workingFolder;
    if (folder.isEmpty())
        folder = CommonMethods::GetFolderPart(CommonMethods::StripQuotes(programPath));
    CreateProcessAndWait(hub, programPath, parameters, folder, Common::ClampInt32(limitMs), 1, 0x20);
}

} // namespace isProcess
