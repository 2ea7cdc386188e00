// The rovuzu program as a user starts it: one instance per program folder, the trace switch,
// the log, the headless fallback, a program folder it cannot write and a caller-ID modem that
// goes away while the log is on.
#include "../messaging/scriptedmodem.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {
// These tests run the built program as a separate process and judge it from outside, by its exit
// status, its standard error and the files it leaves in a temporary home folder. envFor points a
// process at that home, readFile takes the log or settings store as it stands at that moment, and
// waitFor polls such a read until an expected text turns up. Tests that look at the log put an
// empty Debug.txt in the home before the start. Two processes given the same home share one log
// and one store, which the single-instance tests rely on.
const QString kProgram = QStringLiteral(ROVUZU_BUILD_DIR "/rovuzu");

// The system environment is the base, so PATH and the like stay; only the home and the platform
// plugin are set on top.
QProcessEnvironment envFor(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ROVUZU_HOME", home);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

// The result of open is ignored on purpose of polling: a file that does not exist yet reads as
// empty, so a contains() on it is simply false and the caller tries again.
QByteArray readFile(const QString &p)
{
    QFile f(p);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Sleeps 20 ms between checks, so 5000 ms means 250 checks plus a last one after the final sleep.
// The time done() itself takes comes on top. The sleep blocks this thread and runs no event loop.
bool waitFor(const std::function<bool()> &done, int ms)
{
    for (int i = 0; i < ms / 20; ++i) {
        if (done())
            return true;
        QThread::msleep(20);
    }
    return done();
}
} // namespace

TEST(Program, ASecondStartEndsAtOnceWhileTheFirstRuns)
{
    QTemporaryDir home;
    QFile(home.filePath("Debug.txt")).open(QIODevice::WriteOnly);
    QProcess first;
    first.setProcessEnvironment(envFor(home.path()));
    first.start(kProgram, {"TRACE"});
    ASSERT_TRUE(first.waitForStarted());
    // The second start must meet a first one that is fully up; without this wait the two would
    // race through their starts.
    ASSERT_TRUE(waitFor([&] { return readFile(home.filePath("Debug.txt")).contains("Started"); }, 20000))
        << readFile(home.filePath("Debug.txt")).toStdString();

    QProcess second;
    second.setProcessEnvironment(envFor(home.path()));
    second.start(kProgram, {"TRACE"});
    ASSERT_TRUE(second.waitForFinished(5000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    // Both processes write to the same log, so a second "Starting" could only come from the second
    // one.
    EXPECT_EQ(readFile(home.filePath("Debug.txt")).count("Starting"), 1); // the second logged nothing

    first.terminate(); // ends through the program's own closing path
    ASSERT_TRUE(first.waitForFinished(5000));
    EXPECT_EQ(first.exitCode(), 0);
    const QByteArray store = readFile(home.filePath(".config/Vadoro- Dedid Urade.ini"));
    EXPECT_TRUE(store.contains("Crashed=0")) << store.toStdString();
    // nothing reads a closed database on the way out
    EXPECT_FALSE(readFile(home.filePath("Debug.txt")).contains("MsgBox"))
        << readFile(home.filePath("Debug.txt")).toStdString();
}

TEST(Program, ATerminateSignalEndsItAtOnceAlsoWhileTheOpeningSoundPlays)
{
    QTemporaryDir home;
    QFile(home.filePath("Debug.txt")).open(QIODevice::WriteOnly);
    // a long opening sound in place of the shipped one
    QProcess make;
    // The home path is passed as the argument after the script, which sh sees as $0, so it needs
    // no quoting inside the script. The steps are joined with &&, so a failure in any of them
    // gives a non-zero exit code and the test is skipped.
    make.start("sh",
               {"-c",
                "sox -q -n -r 22050 -c 1 -b 16 \"$0/t.wav\" synth 120 sine 440 vol 0.1 && "
                "lame --silent -b 32 \"$0/t.wav\" \"$0/a.mp3\" && rm \"$0/t.wav\"",
                home.path()});
    if (!make.waitForFinished(60000) || make.exitCode() != 0)
        GTEST_SKIP() << "sox and lame are needed to make the long sound";

    QProcess p;
    p.setProcessEnvironment(envFor(home.path()));
    p.start(kProgram, {});
    ASSERT_TRUE(p.waitForStarted());
    ASSERT_TRUE(waitFor([&] { return readFile(home.filePath("Debug.txt")).contains("PalyMP3 Entered"); }, 20000))
        << readFile(home.filePath("Debug.txt")).toStdString();
    // Half a second lets the playing get under way. The sound lasts 120 seconds and the stop below
    // is allowed 5, so a program that waited for the sound to end would fail.
    QThread::msleep(500);
    ASSERT_EQ(p.state(), QProcess::Running);
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(5000));
    // QProcess reports a death by an unhandled signal as CrashExit, so NormalExit shows that the
    // program took the terminate signal and exited by itself.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    const QByteArray log = readFile(home.filePath("Debug.txt"));
    EXPECT_TRUE(log.contains("Play Exited")) << log.toStdString();
    EXPECT_FALSE(log.contains("MsgBox")) << log.toStdString();
}

TEST(Program, AProgramFolderThatCannotBeWrittenEndsWithItsName)
{
    QTemporaryDir tmp;
    QFile f(tmp.filePath("file"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The parent of this path is a regular file, so the folder cannot be created even by root,
    // whom permission bits would not stop.
    const QString bad = tmp.filePath("file/home");
    QProcess p;
    p.setProcessEnvironment(envFor(bad));
    p.start(kProgram, {});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_NE(p.exitCode(), 0);
    EXPECT_TRUE(p.readAllStandardError().contains(bad.toUtf8()));
}

TEST(Program, WithoutADisplayItSaysSoAndRunsOffscreen)
{
    QTemporaryDir home;
    QProcessEnvironment env = envFor(home.path());
    // envFor has just set the offscreen platform; it has to go again so that the program makes the
    // fallback choice itself.
    env.remove("QT_QPA_PLATFORM");
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(kProgram, {});
    ASSERT_TRUE(p.waitForStarted());
    // No Debug.txt is made in this test, so the settings store, not the log, tells when the start
    // has got far enough.
    ASSERT_TRUE(waitFor(
        [&] { return readFile(home.filePath(".config/Vadoro- Dedid Urade.ini")).contains("Crashed=0"); }, 20000));
    EXPECT_EQ(p.state(), QProcess::Running);
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(5000));
    EXPECT_TRUE(p.readAllStandardError().contains("no display"));
}

TEST(Program, ADamagedDatabaseEndsTheStartAsAFailureAndLeavesTheCrashFlag)
{
    QTemporaryDir home;
    QFile(home.filePath("Debug.txt")).open(QIODevice::WriteOnly);
    {
        // The inner block closes the file, so all 8192 bytes are on disk before the program opens
        // it. An SQLite file begins with a fixed header text, which a run of x cannot match.
        QFile db(home.filePath("Rovuzu.db"));
        ASSERT_TRUE(db.open(QIODevice::WriteOnly));
        db.write(QByteArray(8192, 'x')); // no database at all
    }
    QProcess p;
    p.setProcessEnvironment(envFor(home.path()));
    p.start(kProgram, {});
    ASSERT_TRUE(p.waitForFinished(30000)) << readFile(home.filePath("Debug.txt")).toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(p.exitCode(), 0);
    const QByteArray log = readFile(home.filePath("Debug.txt"));
    // The log markers bracket the failure: the connecting was reached, the later steps were not.
    EXPECT_TRUE(log.contains("Connect DB")) << log.toStdString();
    EXPECT_FALSE(log.contains("Check TIP")) << log.toStdString();
    EXPECT_FALSE(log.contains("Started")) << log.toStdString();
    const QByteArray store = readFile(home.filePath(".config/Vadoro- Dedid Urade.ini"));
    EXPECT_TRUE(store.contains("Crashed=1")) << store.toStdString();
}

TEST(Program, WithoutATrayTheMainWindowOpensAndASecondStartShowsItAgain)
{
    QTemporaryDir home;
    QFile(home.filePath("Debug.txt")).open(QIODevice::WriteOnly);
    const auto log = [&] { return readFile(home.filePath("Debug.txt")); };
    // the offscreen platform has no tray host
    QProcess first;
    first.setProcessEnvironment(envFor(home.path()));
    first.start(kProgram, {});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(waitFor([&] { return log().contains("OpenApp"); }, 20000)) << log().toStdString();
    // One snapshot serves both searches, so the two positions are compared within the same text.
    const QByteArray started = log();
    EXPECT_GT(started.indexOf("OpenApp"), started.indexOf("Started")) << started.toStdString();
    EXPECT_EQ(started.count("OpenApp"), 1);

    QProcess second;
    second.setProcessEnvironment(envFor(home.path()));
    second.start(kProgram, {});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    // The second process may end before the first has acted on its request, hence a wait and not a
    // single look.
    EXPECT_TRUE(waitFor([&] { return log().count("OpenApp") == 2; }, 5000)) << log().toStdString();
    EXPECT_EQ(log().count("Starting"), 1); // the second logged nothing of its own
    EXPECT_EQ(first.state(), QProcess::Running);

    first.terminate();
    ASSERT_TRUE(first.waitForFinished(5000));
    EXPECT_EQ(first.exitCode(), 0);
}

TEST(Program, ASlotRequestOverTheDatagramBoundIsRefusedAsTooLong)
{
    QTemporaryDir runtime;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    QProcess p;
    p.setProcessEnvironment(env);
    // The argument is 10 + 70000 = 70010 characters. The runtime folder is new and empty, so the
    // checks below also show that the length is refused before a missing slot is reported.
    p.start(QStringLiteral(ROVUZU_BUILD_DIR "/rovuzu-ctl"), {"slot", "Translate:" + QString(70000, u'a')});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_NE(p.exitCode(), 0);
    const QByteArray err = p.readAllStandardError();
    EXPECT_TRUE(err.contains("too long")) << err.toStdString();
    EXPECT_FALSE(err.contains("no request slot")) << err.toStdString();
}

// Debug.txt present, a caller-ID modem watched on its serial device, and the modem goes away:
// the program closes the device at its first error and lives on; it logs the loss once, and
// the watching is switched off and saved so.
TEST(Program, ACallerIdModemThatGoesAwayWhileLoggingIsOnIsClosedAndTheProgramLivesOn)
{
    // Held by pointer so that the test can destroy the modem while the program still has its
    // device open.
    auto modem = std::make_unique<ScriptedModem>();
    ASSERT_TRUE(modem->ok());
    modem->answer = [](const QByteArray &) { return QByteArray("\r\nOK\r\n"); };
    QTemporaryDir home;
    QFile(home.filePath("Debug.txt")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QDir(home.path()).mkpath(".config"));
    {
        // Written and closed before the start, so the program finds the watching switched on and
        // aimed at the scripted modem's device. The Enabled=1 set here is the value that must have
        // turned to 0 at the end.
        QFile store(home.filePath(".config/Vadoro- Dedid Urade.ini"));
        ASSERT_TRUE(store.open(QIODevice::WriteOnly));
        store.write("[CIDOptions]\r\nEnabled=1\r\nInterface=1\r\nAT=AT+VCID=1\r\nCOM Device="
                    + modem->path().toLocal8Bit() + "\r\n");
    }
    const auto log = [&] { return readFile(home.filePath("Debug.txt")); };
    // Runs this process's event loop for the given time, which waitFor does not do. The loop below
    // uses it up to 1000 times at 20 ms, about 20 seconds.
    const auto pump = [](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    };
    QProcess p;
    p.setProcessEnvironment(envFor(home.path()));
    p.start(kProgram, {});
    ASSERT_TRUE(p.waitForStarted());
    // the watching starts with the program: the modem is told to report callers
    for (int i = 0; i < 1000 && modem->count("AT+VCID=1") == 0; ++i)
        pump(20);
    ASSERT_EQ(modem->count("AT+VCID=1"), 1) << log().toStdString();
    // The modem is taken away only after the start is complete, so the loss hits a running
    // program.
    ASSERT_TRUE(waitFor([&] { return log().contains("Started"); }, 20000)) << log().toStdString();

    modem.reset(); // the modem goes away
    ASSERT_TRUE(waitFor([&] { return log().contains("CID serial error"); }, 5000)) << log().toStdString();
    // Gives repeated errors time to reach the log before they are counted; a program that kept
    // reading the dead device would show more than one.
    QThread::msleep(1500);
    ASSERT_EQ(p.state(), QProcess::Running) << "ended with status " << p.exitCode();
    EXPECT_EQ(log().count("CID serial error"), 1) << log().size() << " bytes of log";
    // Read while the program still runs, so the switched-off state must have been saved at the
    // loss and not on the way out.
    const QByteArray store = readFile(home.filePath(".config/Vadoro- Dedid Urade.ini"));
    EXPECT_TRUE(store.contains("Enabled=0")) << store.toStdString();

    p.terminate();
    ASSERT_TRUE(p.waitForFinished(5000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
}
