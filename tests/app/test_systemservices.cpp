// The started program against system services that do not answer: a login manager that says the
// user may power off and then never answers the request, and a KDE wallet (the secret store the
// keychain asks on such a desktop) that takes every call and answers none. The "system bus" is
// the test's own session bus with the stand-in on it, so that no test can switch the machine off.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVirtualObject>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

namespace {
const QString kProgram = QStringLiteral(ROVUZU_BUILD_DIR "/rovuzu");
const QString kName = QStringLiteral("org.rovuzu.Rovuzu");

class HungLogin : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    int questions = 0;
    int requests = 0;
    QList<QDBusMessage> held; // requests kept unanswered

public slots:
    QString CanPowerOff()
    {
        ++questions;
        return QStringLiteral("yes");
    }
    void PowerOff(bool interactive)
    {
        (void)interactive;
        ++requests;
        setDelayedReply(true);
        held << message();
    }
    void Reboot(bool interactive) { PowerOff(interactive); }
};

// Takes every call to the wallet and answers none.
class SilentWallet : public QDBusVirtualObject {
public:
    QStringList calls;
    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &) override
    {
        calls << message.member();
        return true;
    }
};

// Serves this process's bus objects while it waits.
bool pumpUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return done();
}

// Asks the program for the local times and says how long the answer took (-1: none within 30 s).
qint64 answerTime(QDBusConnection &bus)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        kName, QStringLiteral("/Times"), QStringLiteral("org.rovuzu.Times"), QStringLiteral("getLocalTimes"));
    QElapsedTimer t;
    t.start();
    QDBusPendingCall pending = bus.asyncCall(call, 30000);
    if (!pumpUntil([&] { return pending.isFinished(); }, 30000) || pending.isError())
        return -1;
    return t.elapsed();
}

// What the program started on the folder has logged so far.
QString logIn(const QTemporaryDir &home)
{
    QFile f(home.filePath("Debug.txt"));
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}
} // namespace

TEST(SystemServices, AHungLoginManagerNeverHoldsTheProgram)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected()) << "run under dbus-run-session";
    HungLogin login;
    ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/login1"), &login, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.login1")));

    QTemporaryDir home, runtime;
    QFile(home.filePath("Debug.txt")).open(QIODevice::WriteOnly);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ROVUZU_HOME", home.path());
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("DBUS_SYSTEM_BUS_ADDRESS", qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(kProgram, {});
    ASSERT_TRUE(program.waitForStarted());
    const auto log = [&] { return logIn(home); };
    ASSERT_TRUE(pumpUntil([&] { return log().contains(QLatin1String("Started")); }, 60000)) << log().toStdString();

    // a memo that switches the computer off at the next minute
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("memos"));
        db.setDatabaseName(home.filePath("Rovuzu.db"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.prepare(QStringLiteral(
            "INSERT INTO Memos (mDate, Notify, Sound, Done, Note, Program, Shutdown, SMS, Email, Occurring, Quran, "
            "StrictDate) VALUES (?, 0, 0, 0, 'off', '', 1, 0, 0, 0, 0, 1)")));
        const QDateTime now = QDateTime::currentDateTime();
        q.addBindValue(QDateTime(now.date(), QTime(now.time().hour(), now.time().minute()))
                           .addSecs(60)
                           .toString(QStringLiteral("yyyy-MM-dd HH:mm:00")));
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("memos"));

    ASSERT_TRUE(pumpUntil([&] { return login.requests > 0; }, 90000)) << log().toStdString();
    EXPECT_EQ(login.questions, 1);
    // the request stays unanswered: the program answers its clients at once all the same
    for (int i = 0; i < 5; ++i) {
        const qint64 took = answerTime(bus);
        EXPECT_GE(took, 0) << "call " << i << " was not answered";
        EXPECT_LT(took, 1000) << "call " << i;
        pumpUntil([] { return false; }, 300);
    }
    EXPECT_EQ(program.state(), QProcess::Running);

    // and a stop still ends it while the request waits
    program.terminate();
    EXPECT_TRUE(pumpUntil([&] { return program.state() == QProcess::NotRunning; }, 10000));
    program.waitForFinished(1000);
    bus.unregisterService(QStringLiteral("org.freedesktop.login1"));
    bus.unregisterObject(QStringLiteral("/org/freedesktop/login1"));
}

TEST(SystemServices, ASecretStoreThatNeverAnswersHoldsTheStartForASecondAtMost)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected()) << "run under dbus-run-session";
    SilentWallet wallet;
    const QStringList names = {QStringLiteral("org.kde.kwalletd"), QStringLiteral("org.kde.kwalletd5"),
                               QStringLiteral("org.kde.kwalletd6")};
    for (const QString &name : names) {
        ASSERT_TRUE(bus.registerVirtualObject(QStringLiteral("/modules/") + name.section(u'.', -1), &wallet,
                                              QDBusConnection::SubPath));
        ASSERT_TRUE(bus.registerService(name));
    }

    QTemporaryDir home, runtime;
    QFile(home.filePath("Debug.txt")).open(QIODevice::WriteOnly);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ROVUZU_HOME", home.path());
    env.insert("HOME", home.path());
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CURRENT_DESKTOP", "KDE");
    env.insert("KDE_SESSION_VERSION", "5");
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(kProgram, {});
    ASSERT_TRUE(program.waitForStarted());
    const auto log = [&] { return logIn(home); };
    ASSERT_TRUE(pumpUntil([&] { return log().contains(QLatin1String("Started")); }, 60000)) << log().toStdString();
    // the start-up read the stored password from the wallet, which never answered
    EXPECT_TRUE(wallet.calls.contains(QStringLiteral("networkWallet"))) << wallet.calls.join(u' ').toStdString();
    EXPECT_TRUE(log().contains(QLatin1String("secret store: no answer within 1000 ms"))) << log().toStdString();
    for (int i = 0; i < 3; ++i) {
        const qint64 took = answerTime(bus);
        EXPECT_GE(took, 0) << "call " << i << " was not answered";
        EXPECT_LT(took, 1000) << "call " << i;
    }
    // a stop ends it cleanly while the wallet still holds the calls
    program.terminate();
    EXPECT_TRUE(pumpUntil([&] { return program.state() == QProcess::NotRunning; }, 10000));
    program.waitForFinished(1000);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    for (const QString &name : names)
        bus.unregisterService(name);
}

#include "test_systemservices.moc"
