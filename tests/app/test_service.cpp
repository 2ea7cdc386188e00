// The program on the session bus: started by a client's call, answering the client, and the one
// instance per session.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

namespace {
const QString kProgram = QStringLiteral(ROVUZU_BUILD_DIR "/rovuzu");
const QString kCtl = QStringLiteral(ROVUZU_BUILD_DIR "/rovuzu-ctl");
const QString kName = QStringLiteral("org.rovuzu.Rovuzu");

QString ctl(const QStringList &args, int *code = nullptr)
{
    QProcess p;
    p.start(kCtl, args);
    p.waitForFinished(60000);
    if (code)
        *code = p.exitCode();
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

bool waitFor(const std::function<bool()> &done, int ms)
{
    for (int i = 0; i < ms / 50; ++i) {
        if (done())
            return true;
        QThread::msleep(50);
    }
    return done();
}

// Ends the program that owns the bus name through its own closing path.
void endOwner()
{
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    if (!bus->isServiceRegistered(kName))
        return;
    const uint pid = bus->servicePid(kName);
    ASSERT_GT(pid, 0u);
    ::kill(pid_t(pid), SIGTERM);
    EXPECT_TRUE(waitFor([&] { return !bus->isServiceRegistered(kName); }, 10000));
}
} // namespace

TEST(Service, ACallStartsTheProgramWhichThenAnswers)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected()) << "run under dbus-run-session";
    ASSERT_FALSE(bus.interface()->isServiceRegistered(kName));
    QTemporaryDir home;
    QTemporaryDir runtime;
    QFile(home.filePath("Debug.txt")).open(QIODevice::WriteOnly);
    // what the bus gives the program it starts
    qDBusRegisterMetaType<QMap<QString, QString>>();
    QDBusMessage update = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                         "org.freedesktop.DBus", "UpdateActivationEnvironment");
    update << QVariant::fromValue(QMap<QString, QString> {{"ROVUZU_HOME", home.path()},
                                                           {"XDG_RUNTIME_DIR", runtime.path()},
                                                           {"QT_QPA_PLATFORM", "offscreen"}});
    ASSERT_EQ(bus.call(update).type(), QDBusMessage::ReplyMessage);

    int code = -1;
    const QString first = ctl({"is-started"}, &code);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(first == "true" || first == "false") << first.toStdString();
    EXPECT_TRUE(bus.interface()->isServiceRegistered(kName));
    ASSERT_TRUE(waitFor([] { return ctl({"is-started"}) == "true"; }, 20000));
    // a start by a client stays silent: no opening sound
    {
        const auto log = [&] {
            QFile f(home.filePath("Debug.txt"));
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        };
        ASSERT_TRUE(waitFor([&] { return log().contains("Started"); }, 10000)) << log().toStdString();
        EXPECT_FALSE(log().contains("Bismillah")) << log().toStdString();
        EXPECT_FALSE(log().contains("Play Entered")) << log().toStdString();
    }

    // the slot of the started program answers the starter
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    const QString answer = ctl({"slot", "isRun:"}, &code);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(answer.startsWith('$') && answer.endsWith("$UAC1")) << answer.toStdString();

    // a second start in the same session ends at once, whatever its program folder
    QTemporaryDir other;
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ROVUZU_HOME", other.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    second.setProcessEnvironment(env);
    second.start(kProgram, {});
    ASSERT_TRUE(second.waitForFinished(10000)) << "the second start kept running";
    EXPECT_EQ(second.exitCode(), 0);

    endOwner();
    EXPECT_EQ(ctl({"slot", "isRun:"}, &code), QString());
    EXPECT_NE(code, 0);
}

// Two copies on one program folder, one of them without a session bus: whichever starts second
// ends at once with a message, and removes nothing from the folder the running copy holds.
TEST(Service, OneCopyPerProgramFolderWithOrWithoutABus)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected()) << "run under dbus-run-session";
    ASSERT_FALSE(bus.interface()->isServiceRegistered(kName));
    QTemporaryDir home, runtime, busless;
    QFile(home.filePath("Debug.txt")).open(QIODevice::WriteOnly);
    QProcessEnvironment withBus = QProcessEnvironment::systemEnvironment();
    withBus.insert("ROVUZU_HOME", home.path());
    withBus.insert("XDG_RUNTIME_DIR", runtime.path());
    withBus.insert("QT_QPA_PLATFORM", "offscreen");
    QProcessEnvironment withoutBus = withBus;
    withoutBus.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + busless.filePath("none"));
    withoutBus.insert("XDG_RUNTIME_DIR", busless.path());
    const auto started = [&] {
        QFile f(home.filePath("Debug.txt"));
        f.open(QIODevice::ReadOnly);
        return f.readAll().count("Started");
    };
    // a save a crash would have cut short: the start-up clean-up of a copy that runs removes it
    const QString leftover = home.filePath("Rovuzu.ini.Ab12Cd");

    struct Case {
        const char *name;
        const QProcessEnvironment &first, &second;
    };
    const Case cases[] = {{"a copy on the bus, then one without", withBus, withoutBus},
                          {"a copy without the bus, then one on it", withoutBus, withBus}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QProcess first;
        first.setProcessEnvironment(c.first);
        const int before = started();
        first.start(kProgram, {});
        ASSERT_TRUE(first.waitForStarted());
        ASSERT_TRUE(waitFor([&] { return started() > before; }, 30000));
        QFile(leftover).open(QIODevice::WriteOnly);

        QProcess second;
        second.setProcessEnvironment(c.second);
        second.start(kProgram, {});
        ASSERT_TRUE(second.waitForFinished(15000)) << "the second copy kept running beside the first";
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_TRUE(QString::fromLocal8Bit(second.readAllStandardError())
                        .contains(QLatin1String("already running on the program folder")));
        EXPECT_TRUE(QFile::exists(leftover)) << "the second copy cleaned the running copy's folder";
        EXPECT_EQ(first.state(), QProcess::Running);

        first.terminate();
        ASSERT_TRUE(first.waitForFinished(15000));
        QFile::remove(leftover);
    }
    EXPECT_FALSE(bus.interface()->isServiceRegistered(kName));
}
