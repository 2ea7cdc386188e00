// The secret store against the desktop's wallet service on a bus of the test's own (KDE's
// wallet: no other keychain is on this machine): first with no wallet on the bus, then with one
// that owns the wallet's names and never answers. No call holds the caller past about a second,
// and none lets events through while it waits.
#include "messaging/notifier.h"
#include "platform/devices/password.h"
#include "platform/system/paths.h"
#include "support/testmain.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

namespace Secrets = Platform::Secrets;

// Takes every call to the wallet and answers none.
class SilentWallet : public QDBusVirtualObject {
public:
    QStringList calls;
    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &) override
    {
        calls << message.member();
        return true; // taken, never answered
    }
};

// Runs call and says how long it took and whether an event ran meanwhile.
struct Timed {
    qint64 ms = 0;
    bool eventRan = false;
};
Timed timed(const std::function<void()> &call)
{
    Timed t;
    QTimer::singleShot(0, [&t] { t.eventRan = true; });
    QElapsedTimer clock;
    clock.start();
    call();
    t.ms = clock.elapsed();
    const bool ranInside = t.eventRan;
    QCoreApplication::processEvents(); // the timer's turn comes only now
    t.eventRan = ranInside;
    return t;
}

const QStringList kWalletNames = {QStringLiteral("org.kde.kwalletd"), QStringLiteral("org.kde.kwalletd5"),
                                  QStringLiteral("org.kde.kwalletd6")};

TEST(SecretsOnTheBus, AWalletThatNeverAnswersHoldsNoCallPastASecond)
{
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";
    // the wallet on a connection of its own, as a service is
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("wallet"));
    Secrets::setSecretServiceEnabled(true);
    QFile::remove(Secrets::secretFile());

    // no wallet on the bus: the file keeps the secret, and says so
    Timed t = timed([] { EXPECT_TRUE(Secrets::store(QStringLiteral("sms"), QStringLiteral("first"))); });
    EXPECT_LT(t.ms, 1500);
    EXPECT_FALSE(t.eventRan);
    EXPECT_EQ(Secrets::lastAnswer(), Secrets::Answer::NoService);
    EXPECT_TRUE(Secrets::keptInFile());
    EXPECT_EQ(Messaging::PasswordPlaceText(false),
              QStringLiteral("The password is kept in a file readable only to you, not encrypted: ")
                  + Secrets::secretFile());

    // a wallet that takes every call and answers none
    SilentWallet wallet;
    for (const QString &name : kWalletNames) {
        const QString path = QStringLiteral("/modules/") + name.section(u'.', -1);
        ASSERT_TRUE(bus.registerVirtualObject(path, &wallet, QDBusConnection::SubPath)) << qPrintable(path);
        ASSERT_TRUE(bus.registerService(name)) << qPrintable(name);
    }
    const qint64 limit = Secrets::serviceLimit();
    EXPECT_LE(limit, 1000);

    bool found = true;
    QString got;
    t = timed([&] { got = Secrets::read(QStringLiteral("sms"), &found); });
    EXPECT_LT(t.ms, limit + 500);
    EXPECT_GE(t.ms, limit - 50); // it was asked and waited for
    EXPECT_FALSE(t.eventRan) << "the wait let events through";
    EXPECT_EQ(Secrets::lastAnswer(), Secrets::Answer::NoAnswer);
    EXPECT_TRUE(Secrets::keptInFile());
    // what the file holds is still found
    EXPECT_TRUE(found);
    EXPECT_EQ(got, QStringLiteral("first"));

    t = timed([] { EXPECT_TRUE(Secrets::store(QStringLiteral("sms"), QStringLiteral("second"))); });
    EXPECT_LT(t.ms, limit + 500);
    EXPECT_FALSE(t.eventRan);
    EXPECT_EQ(Secrets::lastAnswer(), Secrets::Answer::NoAnswer);
    // where the password box says the password is, in both languages
    EXPECT_EQ(Messaging::PasswordPlaceText(false),
              QStringLiteral("The desktop's secret store did not answer, so the password is kept in a file readable "
                             "only to you, not encrypted: ")
                  + Secrets::secretFile());
    EXPECT_TRUE(Messaging::PasswordPlaceText(true).startsWith(QStringLiteral("لم تُجب خزنة الأسرار")));
    EXPECT_TRUE(Messaging::PasswordPlaceText(true).endsWith(Secrets::secretFile()));

    t = timed([&] { got = Secrets::read(QStringLiteral("other"), &found); });
    EXPECT_LT(t.ms, limit + 500);
    EXPECT_FALSE(found);
    EXPECT_TRUE(got.isEmpty());

    t = timed([] { EXPECT_TRUE(Secrets::remove(QStringLiteral("sms"))); }); // from the file
    EXPECT_LT(t.ms, limit + 500);
    t = timed([] { EXPECT_FALSE(Secrets::remove(QStringLiteral("sms"))); }); // nowhere any more
    EXPECT_LT(t.ms, limit + 500);
    EXPECT_FALSE(t.eventRan);

    // the wallet was really asked, on the bus
    QElapsedTimer wait;
    wait.start();
    while (wallet.calls.isEmpty() && wait.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(wallet.calls.isEmpty());
    EXPECT_TRUE(wallet.calls.contains(QStringLiteral("networkWallet"))) << wallet.calls.join(u' ').toStdString();

    for (const QString &name : kWalletNames)
        bus.unregisterService(name);
    // the jobs still waiting on the wallet end with the application object, without harm
}

// the user's folders of the test's own, the session bus kept, and a KDE desktop, whose
// wallet the keychain asks
const TestSupport::BeforeApplication isolate([] {
    static QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toLocal8Bit());
    qputenv("ROVUZU_HOME", (home.path() + QStringLiteral("/program")).toLocal8Bit());
    qputenv("XDG_CURRENT_DESKTOP", "KDE");
    qputenv("KDE_SESSION_VERSION", "5");
    Platform::Paths::reset();
});

} // namespace
