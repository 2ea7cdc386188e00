// The very first start of a fresh program folder on a real X server (Xvfb): nothing asks the user
// anything (no dialog window is mapped), and the program answers its clients that it is ready.
// A whole-screen picture of the display is left in the build folder as firststart-x11.png.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <iostream>

namespace {
const QString kProgram = QStringLiteral(ROVUZU_BUILD_DIR "/rovuzu");
const QString kCtl = QStringLiteral(ROVUZU_BUILD_DIR "/rovuzu-ctl");

QString run(const QString &program, const QStringList &args, const QProcessEnvironment &env = {})
{
    QProcess p;
    if (!env.isEmpty())
        p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// The top-level windows mapped on the display that are dialogs (a message box is one).
QStringList mappedDialogs(const QString &display)
{
    QStringList found;
    const QString tree = run(QStringLiteral("xwininfo"), {"-display", display, "-root", "-children"});
    static const QRegularExpression line(QStringLiteral("^\\s*(0x[0-9a-f]+) (.*)$"));
    for (const QString &l : tree.split(u'\n')) {
        const QRegularExpressionMatch m = line.match(l);
        if (!m.hasMatch())
            continue;
        const QString id = m.captured(1);
        const QString info = run(QStringLiteral("xwininfo"), {"-display", display, "-id", id});
        if (!info.contains(QStringLiteral("IsViewable")))
            continue;
        const QString type = run(QStringLiteral("xprop"), {"-display", display, "-id", id, "_NET_WM_WINDOW_TYPE"});
        if (type.contains(QStringLiteral("DIALOG")))
            found << m.captured(2);
    }
    return found;
}
} // namespace

TEST(FirstStart, OnARealDisplayNothingAsksAndTheProgramIsReady)
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty())
        GTEST_SKIP() << "Xvfb and xwininfo are needed (scripts/bootstrap installs them)";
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
    QProcess program;
    program.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    program.start(kProgram, {});
    ASSERT_TRUE(program.waitForStarted());
    bool ready = false;
    while (!ready && clock.elapsed() < 30000 && program.state() == QProcess::Running) {
        ready = run(kCtl, {"is-started"}, env) == QStringLiteral("true");
        if (!ready)
            QThread::msleep(20);
    }
    const qint64 readyAfter = clock.elapsed();
    std::cout << "ready after " << readyAfter << " ms on " << display.toStdString() << "\n";
    // a box that appeared in the meantime would still be up
    QThread::msleep(1000);
    const QStringList dialogs = mappedDialogs(display);

    // the whole screen as the user would see it
    qputenv("DISPLAY", display.toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    int argc = 1;
    char name[] = "firststart";
    char *argv[] = {name, nullptr};
    {
        QGuiApplication app(argc, argv);
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
        EXPECT_FALSE(shot.isNull());
        shot.save(QStringLiteral(ROVUZU_BUILD_DIR "/firststart-x11.png"));
    }

    program.terminate();
    program.waitForFinished(10000);
    xvfb.terminate();
    xvfb.waitForFinished(10000);

    EXPECT_TRUE(ready) << "not ready after " << readyAfter << " ms";
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(u',').toStdString();
}
