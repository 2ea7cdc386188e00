// The system's time service as the program calls it: SetTime on org.freedesktop.timedate1 with
// the difference in microseconds, relative, and interactive so that polkit asks the user. The
// "system bus" here is the test's own session bus with a stand-in service on it, so that no test
// can move the real clock.
#include "online/servertime.h"
#include "support/testmain.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>

#include <gtest/gtest.h>

namespace {

class FakeTimedate : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.timedate1")
public:
    QList<QVariantList> calls;
    QString refuse; // an error name to answer with
public slots:
    void SetTime(qlonglong usec, bool relative, bool interactive)
    {
        calls.append({usec, relative, interactive});
        if (!refuse.isEmpty())
            sendErrorReply(refuse, QStringLiteral("Automatic time synchronization is enabled"));
    }
};

TEST(TimedatedService, MovesTheClockByTheDifferenceAndAsksForConsent)
{
    Online::TimedatedService service;
    QString why;
    // no service on the bus: a plain failure with the bus's reason
    EXPECT_FALSE(service.AdjustClock(5000000, &why));
    EXPECT_FALSE(why.isEmpty());

    QDBusConnection bus = QDBusConnection::systemBus();
    ASSERT_TRUE(bus.isConnected());
    FakeTimedate fake;
    ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/timedate1"), &fake, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.timedate1")));

    why.clear();
    EXPECT_TRUE(service.AdjustClock(-125000000, &why)) << why.toStdString();
    ASSERT_EQ(fake.calls.size(), 1);
    EXPECT_EQ(fake.calls[0], (QVariantList{qlonglong(-125000000), true, true}));

    fake.refuse = QStringLiteral("org.freedesktop.timedate1.AutomaticTimeSyncEnabled");
    EXPECT_FALSE(service.AdjustClock(1000000, &why));
    EXPECT_EQ(why, QStringLiteral("Automatic time synchronization is enabled"));
    bus.unregisterService(QStringLiteral("org.freedesktop.timedate1"));
}

} // namespace

// the test's session bus stands in for the system bus
const TestSupport::BeforeApplication systemBus([] {
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", qgetenv("DBUS_SESSION_BUS_ADDRESS"));
});

#include "test_timedated.moc"
