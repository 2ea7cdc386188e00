// A second start of the program, or `rovuzu-ctl popup`, on a real X server (Xvfb) with the
// openbox window manager and no tray host: on such a desktop these are the only ways back to the
// hidden main window, so one call must show it, each time the window was put away.
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>

namespace {
const QString kProgram = QStringLiteral(ROVUZU_BUILD_DIR "/rovuzu");
const QString kCtl = QStringLiteral(ROVUZU_BUILD_DIR "/rovuzu-ctl");

QString run(const QString &program, const QStringList &args, const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

bool waitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QThread::msleep(100);
    return done();
}
} // namespace

TEST(SecondStart, ShowsTheHiddenMainWindowAtTheFirstTryWithoutATray)
{
    for (const char *tool : {"Xvfb", "openbox", "xdotool", "xwininfo"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is needed (scripts/bootstrap installs it)";
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";

    QProcess xvfb;
    xvfb.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
    ASSERT_TRUE(xvfb.waitForReadyRead(20000)) << "Xvfb did not start";
    const QString display = u':' + QString::fromLatin1(xvfb.readLine()).trimmed();
    QTemporaryDir home, runtime;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ROVUZU_HOME", home.path());
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("DISPLAY", display);
    env.insert("QT_QPA_PLATFORM", "xcb");
    QProcess wm;
    wm.setProcessEnvironment(env);
    wm.start(QStringLiteral("openbox"), {});
    ASSERT_TRUE(wm.waitForStarted());
    QThread::msleep(1000);

    QProcess program;
    program.setProcessEnvironment(env);
    program.start(kProgram, {});
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(waitFor([&] { return run(kCtl, {"is-started"}, env) == QLatin1String("true"); }, 60000));
    // without a tray the main window opens at the end of the start-up
    QString window;
    ASSERT_TRUE(waitFor(
        [&] {
            for (const QString &id : run(QStringLiteral("xdotool"), {"search", "--name", "^Rovuzu$"}, env).split(u'\n'))
                if (!id.isEmpty()
                    && run(QStringLiteral("xwininfo"), {"-id", id}, env).contains(QLatin1String("IsViewable")))
                    window = id;
            return !window.isEmpty();
        },
        60000))
        << "the main window never showed: "
        << run(QStringLiteral("xdotool"), {"search", "--name", "Rovuzu"}, env).toStdString() << " / "
        << run(QStringLiteral("xwininfo"), {"-root", "-tree"}, env).toStdString();
    const auto mapped = [&] {
        return run(QStringLiteral("xwininfo"), {"-id", window}, env).contains(QLatin1String("IsViewable"));
    };

    // put away as a user does on such a desktop, at once, while the notes the window opens with
    // are still up: by closing the window (it goes to where the tray would be) and by minimising
    // it, each followed by one start of the program or one `rovuzu-ctl popup`
    const QStringList close = {"windowactivate", "--sync", window, "key", "alt+F4"};
    const QStringList minimise = {"windowminimize", "--sync", window};
    const struct {
        QStringList putAway;
        QString program;
        QStringList args;
    } rounds[] = {
        {close, kProgram, {}},    {minimise, kProgram, {}},    {close, kProgram, {}},
        {close, kCtl, {"popup"}}, {minimise, kCtl, {"popup"}},
    };
    for (int round = 0; round < int(std::size(rounds)); ++round) {
        const auto &r = rounds[round];
        run(QStringLiteral("xdotool"), r.putAway, env);
        ASSERT_TRUE(waitFor([&] { return !mapped(); }, 10000)) << "round " << round << ": the window stayed";
        QThread::msleep(2500); // the program's own hide timer has its turn meanwhile
        QProcess second;
        second.setProcessEnvironment(env);
        second.start(r.program, r.args);
        ASSERT_TRUE(second.waitForFinished(20000)) << "round " << round << ": " << second.errorString().toStdString();
        EXPECT_EQ(second.exitCode(), 0) << "round " << round;
        EXPECT_TRUE(waitFor(mapped, 5000)) << "round " << round << ": one call did not show the window";
        if (!mapped()) { // a second call, so that the next round begins as this one did
            second.start(r.program, r.args);
            second.waitForFinished(20000);
            waitFor(mapped, 5000);
        }
    }

    program.terminate();
    program.waitForFinished(15000);
    wm.terminate();
    wm.waitForFinished(5000);
    xvfb.terminate();
    xvfb.waitForFinished(5000);
}
