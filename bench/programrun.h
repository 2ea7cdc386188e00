#pragma once
// Benchmarks that measure the program itself: start build/rovuzu offscreen on its own program
// folder, wait until it says it is ready, read its CPU time and memory from /proc, end it.
// Each benchmark runs inside a session bus of its own, so the program started here never meets
// one already running on the desktop (nor is served by it).
#include <QByteArray>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace BenchRun {

// Runs this program again under dbus-run-session, once.
inline void ownSessionBus(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet("ROVUZU_BENCH_OWN_BUS"))
        return;
    ::setenv("ROVUZU_BENCH_OWN_BUS", "1", 1);
    std::vector<char *> args{const_cast<char *>("dbus-run-session"), const_cast<char *>("--")};
    for (int i = 0; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    std::perror("dbus-run-session");
    std::exit(2);
}

// A number of kB from a line of /proc/<pid>/status ("VmRSS:", "VmHWM:"); -1 when unreadable.
inline long statusKb(qint64 pid, const char *key)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLong();
    return -1;
}

// User plus system CPU seconds of a process so far; -1 when unreadable.
inline double cpuSeconds(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = f.readAll();
    // the fields after the command name, which may itself hold blanks: state is field 3
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    const double ticks = fields[11].toDouble() + fields[12].toDouble(); // utime, stime
    return ticks / double(::sysconf(_SC_CLK_TCK));
}

class Program {
public:
    // folder: the program folder (ROVUZU_HOME); seeded by the program on its first start.
    explicit Program(const QString &folder)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ROVUZU_HOME"), folder);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (!env.contains(QStringLiteral("SDL_AUDIODRIVER")))
            env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
        process_.setProcessEnvironment(env);
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.setStandardErrorFile(QProcess::nullDevice());
    }
    ~Program() { stop(); }

    // Runs the program on this X display (":n") instead of offscreen.
    void useDisplay(const QString &display)
    {
        QProcessEnvironment env = process_.processEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), display);
        process_.setProcessEnvironment(env);
    }

    // Starts the program and waits for its first "started" answer. Milliseconds from the start
    // to that answer, or -1 when it did not come within limitMs.
    double startAndWaitReady(int limitMs = 60000)
    {
        QElapsedTimer clock;
        clock.start();
        process_.start(QStringLiteral(ROVUZU_PROGRAM), {});
        if (!process_.waitForStarted(limitMs))
            return -1;
        QDBusConnection bus = QDBusConnection::sessionBus();
        QDBusMessage ask =
            QDBusMessage::createMethodCall(QStringLiteral("org.rovuzu.Rovuzu"), QStringLiteral("/Times"),
                                           QStringLiteral("org.rovuzu.Times"), QStringLiteral("isStarted"));
        ask.setAutoStartService(false);
        while (clock.elapsed() < limitMs && process_.state() == QProcess::Running) {
            // before the name is owned the bus answers at once; afterwards the call waits for
            // the program's event loop
            const QDBusMessage reply = bus.call(ask, QDBus::Block, int(limitMs - clock.elapsed()) + 1);
            if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool())
                return double(clock.nsecsElapsed()) / 1e6;
            QThread::usleep(500);
        }
        return -1;
    }

    qint64 pid() const { return process_.processId(); }

    // Ends the program as a stop signal does and waits for it.
    void stop()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(process_.processId()), SIGTERM);
        if (!process_.waitForFinished(15000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

private:
    QTemporaryDir runtime_; // the request slot's folder
    QProcess process_;
};

} // namespace BenchRun
