#include "platform/system/process.h"
#include "platform/system/clock.h"
#include "platform/system/timerhub.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

using namespace isProcess;

namespace {

QString sleepPath() { return QFileInfo(QStandardPaths::findExecutable(QStringLiteral("sleep"))).canonicalFilePath(); }

TEST(Processes, AliveAndFound)
{
    QProcess p;
    p.start(sleepPath(), {QStringLiteral("30")});
    ASSERT_TRUE(p.waitForStarted());
    const qint32 pid = static_cast<qint32>(p.processId());
    EXPECT_TRUE(IsProcessAlive(pid));
    EXPECT_EQ(GetPlatformID(), 2);

    qint32 id = pid;
    QString folder;
    EXPECT_TRUE(FindProcess(QStringLiteral("anything"), id, folder)); // by id only
    EXPECT_TRUE(folder.isEmpty());

    id = 0;
    const QString name = QFileInfo(sleepPath()).fileName();
    // any letter case, surrounding blanks trimmed
    EXPECT_TRUE(FindProcess(QStringLiteral("  ") + name.toUpper() + QStringLiteral(" "), id, folder));
    EXPECT_GT(id, 0);
    EXPECT_EQ(folder, QFileInfo(sleepPath()).absolutePath());
    EXPECT_NE(GetProcessID(name), 0);
    // a name that is only the end of the file name does not match
    id = 0;
    EXPECT_FALSE(FindProcess(name.mid(1), id, folder));
    EXPECT_EQ(id, 0);

    p.kill();
    p.waitForFinished();
    EXPECT_FALSE(IsProcessAlive(pid));
    EXPECT_FALSE(IsProcessAlive(0));
    EXPECT_FALSE(IsProcessAlive(0x7FFFFFF0));
}

TEST(Processes, ZombieCountsAsEnded)
{
    // a child that has ended but is not yet reaped is held open by its parent
    qint64 pid = 0;
    QProcess p;
    p.start(sleepPath(), {QStringLiteral("0.2")});
    ASSERT_TRUE(p.waitForStarted());
    pid = p.processId();
    QElapsedTimer t;
    t.start();
    while (IsProcessAlive(static_cast<qint32>(pid)) && t.elapsed() < 5000)
        QThread::msleep(20); // no events: the child is not reaped meanwhile
    EXPECT_FALSE(IsProcessAlive(static_cast<qint32>(pid)));
    p.waitForFinished();
}

TEST(Processes, WaitsEndWithinTheirLimit)
{
    Platform::VirtualClock clock;
    Platform::setClock(&clock);
    Platform::TimerHub hub;
    hub.useVirtualTime(&clock);
    QProcess p;
    p.start(sleepPath(), {QStringLiteral("30")});
    ASSERT_TRUE(p.waitForStarted());
    const qint32 pid = static_cast<qint32>(p.processId());
    WaitForProcess(hub, QString(), pid, true, 0);
    EXPECT_EQ(clock.monotonicMs(), 0);
    WaitForProcess(hub, QString(), pid, true, 10);
    EXPECT_GE(clock.monotonicMs(), 10000);
    EXPECT_LE(clock.monotonicMs(), 10020);
    // waiting for the start of a running program returns at once
    const qint64 before = clock.monotonicMs();
    WaitForProcess(hub, QFileInfo(sleepPath()).fileName(), 0, false, 10);
    EXPECT_EQ(clock.monotonicMs(), before);
    p.kill();
    p.waitForFinished();
    hub.useVirtualTime(nullptr);
    Platform::setClock(nullptr);
}

TEST(Processes, WaitForEndFollowsTheProcess)
{
    Platform::TimerHub hub;
    QProcess p;
    p.start(sleepPath(), {QStringLiteral("0.3")});
    ASSERT_TRUE(p.waitForStarted());
    QElapsedTimer t;
    t.start();
    WaitForProcess(hub, QString(), static_cast<qint32>(p.processId()), true, 20);
    EXPECT_LT(t.elapsed(), 5000);
    p.waitForFinished();
}

TEST(Processes, CreateProcessAndWait)
{
    Platform::TimerHub hub;
    QTemporaryDir dir;
    const QString sh = QStandardPaths::findExecutable(QStringLiteral("sh"));
    // the parameters are arguments, not shell text: the quoted words stay one argument
    EXPECT_EQ(CreateProcessAndWait(hub, sh, QStringLiteral("-c \"exit 7\""), dir.path(), -1), 7);
    EXPECT_EQ(CreateProcessAndWait(hub, sh, QStringLiteral("-c \"pwd > here.txt\""), dir.path(), 5000), 0);
    QFile here(dir.filePath(QStringLiteral("here.txt")));
    ASSERT_TRUE(here.open(QIODevice::ReadOnly));
    EXPECT_EQ(QFileInfo(QString::fromLocal8Bit(here.readAll().trimmed())).canonicalFilePath(),
              QFileInfo(dir.path()).canonicalFilePath());

    // a semicolon in the parameters is not a command separator
    EXPECT_EQ(CreateProcessAndWait(hub, sleepPath(), QStringLiteral("0; touch ") + dir.filePath(QStringLiteral("bad")),
                                   dir.path(), 5000)
                  != 0,
              true);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("bad"))));

    const qint32 pid = CreateProcessAndWait(hub, sleepPath(), QStringLiteral("5"), QString(), 0);
    EXPECT_GT(pid, 0);
    EXPECT_TRUE(IsProcessAlive(pid));
    ::kill(pid, SIGKILL);

    // a copy of sleep under a name of its own, so that only this test's program is found
    const QString sleeper = dir.filePath(QStringLiteral("rovuzu-sleeper-%1").arg(QCoreApplication::applicationPid()));
    ASSERT_TRUE(QFile::copy(sleepPath(), sleeper));
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(CreateProcessAndWait(hub, sleeper, QStringLiteral("30"), QString(), 200), STILL_ACTIVE);
    EXPECT_LT(t.elapsed(), 5000);
    const qint32 left = GetProcessID(QFileInfo(sleeper).fileName());
    EXPECT_NE(left, 0); // the program was not killed by the wait's end
    if (left > 0)
        ::kill(left, SIGKILL);

    // a program ended by a signal has no exit code: the failure code, not its process id
    EXPECT_EQ(CreateProcessAndWait(hub, sh, QStringLiteral("-c \"kill -KILL $$\""), dir.path(), -1), -1);
    EXPECT_EQ(CreateProcessAndWait(hub, sh, QStringLiteral("-c \"kill -TERM $$\""), dir.path(), 5000), -1);

    EXPECT_EQ(CreateProcessAndWait(hub, dir.filePath(QStringLiteral("no-such-program")), QString(), QString(), -1), -1);
    EXPECT_EQ(CreateProcessAndWait(hub, dir.filePath(QStringLiteral("no-such-program")), QString(), QString(), 0), -1);
}

TEST(Processes, RunAndWaitUsesTheProgramsFolder)
{
    Platform::TimerHub hub;
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("mark"));
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\ntouch marked\n");
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    RunAndWait(hub, script, QString(), QString(), 5000);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("marked"))));
}

} // namespace
