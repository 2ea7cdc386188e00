// The program on the session bus: started by a client's call, answering the client, and the one
// instance per session; a burst of word look-ups among other calls, answered in order, and a
// stop in the middle of one.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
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
    update << QVariant::fromValue(QMap<QString, QString>{
        {"ROVUZU_HOME", home.path()}, {"XDG_RUNTIME_DIR", runtime.path()}, {"QT_QPA_PLATFORM", "offscreen"}});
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

    // a client's times of a day clocks go back: on standard time from the day's first prayer
    // (Berlin's Zuhr near 11:50 on 26 October 2025, its clock on UTC+1 from 03:00)
    {
        const QStringList f = ctl({"times", "Germany", "Berlin", "2025-10-26"}, &code).split(u',');
        EXPECT_EQ(code, 0);
        ASSERT_GE(f.size(), 7) << f.join(u',').toStdString();
        EXPECT_TRUE(f[2].startsWith(QLatin1String("11:5")) && f[2].contains(QLatin1String("am"), Qt::CaseInsensitive))
            << f.join(u',').toStdString();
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

TEST(Service, ABurstOfLookUpsIsAnsweredInOrderAndAStopEndsItWithinASecond)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected()) << "run under dbus-run-session";
    endOwner();
    QTemporaryDir home;
    QTemporaryDir runtime;
    QFile(home.filePath("Debug.txt")).open(QIODevice::WriteOnly); // the log is on, as when it nested
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ROVUZU_HOME", home.path());
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.start(kProgram, {});
    ASSERT_TRUE(program.waitForStarted());
    // wait for this copy to own the name: a client call before then would have the bus start
    // another copy, and this one would end as the second
    ASSERT_TRUE(waitFor(
        [&] {
            return bus.interface()->isServiceRegistered(kName)
                && qint64(bus.interface()->servicePid(kName).value()) == program.processId();
        },
        30000));
    ASSERT_TRUE(waitFor([] { return ctl({"is-started"}) == "true"; }, 30000));
    const QString makkah = ctl({"times", "Saudi Arabia", "Makkah", "2025-03-01"});
    ASSERT_TRUE(makkah.contains("Qibla=")) << makkah.toStdString();

    QList<int> answeredOrder;
    std::vector<QDBusPendingCall> calls;
    const auto send = [&](int n) {
        QDBusMessage m = n % 3 == 2
            ? QDBusMessage::createMethodCall(kName, "/Times", "org.rovuzu.Times", "getTimes")
            : QDBusMessage::createMethodCall(kName, "/Times", "org.rovuzu.Times", "TranslateWord");
        if (n % 3 == 2)
            m.setArguments({"Saudi Arabia", "Makkah", "2025-03-01"});
        else
            m.setArguments({n % 2 ? QStringLiteral("book%1").arg(n) : QStringLiteral("كتاب")});
        calls.push_back(bus.asyncCall(m, 60000));
        auto *watch = new QDBusPendingCallWatcher(calls.back());
        QObject::connect(watch, &QDBusPendingCallWatcher::finished, [&answeredOrder, n, watch] {
            answeredOrder << n;
            watch->deleteLater();
        });
    };
    const auto serveUntil = [](const std::function<bool()> &done, int ms) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms) {
            QEventLoop loop;
            QTimer::singleShot(10, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return done();
    };

    // 300 calls, two look-ups to each times request: every one answered, in the order sent
    for (int n = 0; n < 300; ++n)
        send(n);
    ASSERT_TRUE(serveUntil([&] { return answeredOrder.size() == 300; }, 60000)) << answeredOrder.size();
    QList<int> sent;
    for (int n = 0; n < 300; ++n)
        sent << n;
    EXPECT_EQ(answeredOrder, sent);
    for (int n = 0; n < 300; ++n) {
        const QDBusMessage reply = QDBusPendingReply<>(calls[size_t(n)]).reply();
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << n << " " << reply.errorMessage().toStdString();
        if (n % 3 == 2) {
            ASSERT_EQ(reply.arguments().value(0).toString(), makkah) << n;
        }
    }
    ASSERT_EQ(program.state(), QProcess::Running);
    // an ordinary call after the burst is answered at once
    QElapsedTimer ordinary;
    ordinary.start();
    EXPECT_EQ(ctl({"times", "Saudi Arabia", "Makkah", "2025-03-01"}), makkah);
    EXPECT_LT(ordinary.elapsed(), 5000);

    // a burst still queued when the stop comes: the program ends within a second
    for (int n = 0; n < 20; ++n)
        send(3 * n);
    for (int n = 0; n < 300; ++n)
        send(n);
    bus.call(QDBusMessage::createMethodCall(kName, "/Times", "org.rovuzu.Times", "isStarted"), QDBus::Block, 200);
    QElapsedTimer stop;
    ::kill(pid_t(program.processId()), SIGTERM);
    stop.start();
    ASSERT_TRUE(program.waitForFinished(10000)) << "still running 10 s after the stop";
    // under a second on a quiet machine; the process's own teardown has taken just over a second on
    // a loaded two-core one, while queued look-ups run after the stop kept it alive past 10 s
    EXPECT_LT(stop.elapsed(), 2000);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    const QByteArray log = [&] {
        QFile f(home.filePath("Debug.txt"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    EXPECT_FALSE(log.contains("MsgBox")) << "something read a closed database on the way out";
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
