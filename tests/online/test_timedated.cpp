// The system's time service as the program calls it: SetTime on org.freedesktop.timedate1 with
// the difference in microseconds, relative, and interactive so that polkit asks the user. The
// request is sent without waiting: the answer comes through the event loop, however long the
// service takes. The "system bus" here is the test's own session bus with a stand-in service on
// it, so that no test can move the real clock.
#include "online/servertime.h"
#include "support/testmain.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace {

class FakeTimedate : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.timedate1")
public:
    QList<QVariantList> calls;
    QString refuse;    // an error name to answer with
    bool hold = false; // keep the request unanswered
    QList<QDBusMessage> held;
public slots:
    void SetTime(qlonglong usec, bool relative, bool interactive)
    {
        calls.append({usec, relative, interactive});
        if (hold) {
            setDelayedReply(true);
            held << message();
        } else if (!refuse.isEmpty()) {
            sendErrorReply(refuse, QStringLiteral("Automatic time synchronization is enabled"));
        }
    }
};

// The stand-in's own connection: a call between objects of one connection never leaves the
// process, so it could not show how the bus carries the request.
QDBusConnection standInBus()
{
    return QDBusConnection::connectToBus(qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("stand-in"));
}

struct Asked {
    std::optional<std::pair<bool, QString>> answer;
    bool returnedFirst = false; // AdjustClock returned before anything answered
};

// Asks the service and serves the bus until it answered (or ms passed).
Asked ask(Online::TimeService &service, qint64 usec, int ms = 10000)
{
    Asked a;
    service.AdjustClock(usec, [&a](bool ok, const QString &why) { a.answer = std::make_pair(ok, why); });
    a.returnedFirst = !a.answer.has_value();
    QElapsedTimer t;
    t.start();
    while (!a.answer && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return a;
}

TEST(TimedatedService, MovesTheClockByTheDifferenceAndAsksForConsent)
{
    Online::TimedatedService service;
    // no service on the bus: a plain failure with the bus's reason
    Asked a = ask(service, 5000000);
    ASSERT_TRUE(a.answer.has_value());
    EXPECT_FALSE(a.answer->first);
    EXPECT_FALSE(a.answer->second.isEmpty());

    QDBusConnection bus = standInBus();
    ASSERT_TRUE(bus.isConnected());
    FakeTimedate fake;
    ASSERT_TRUE(
        bus.registerObject(QStringLiteral("/org/freedesktop/timedate1"), &fake, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.timedate1")));

    a = ask(service, -125000000);
    ASSERT_TRUE(a.answer.has_value());
    EXPECT_TRUE(a.answer->first) << a.answer->second.toStdString();
    EXPECT_TRUE(a.returnedFirst);
    ASSERT_EQ(fake.calls.size(), 1);
    EXPECT_EQ(fake.calls[0], (QVariantList{qlonglong(-125000000), true, true}));

    fake.refuse = QStringLiteral("org.freedesktop.timedate1.AutomaticTimeSyncEnabled");
    a = ask(service, 1000000);
    ASSERT_TRUE(a.answer.has_value());
    EXPECT_FALSE(a.answer->first);
    EXPECT_EQ(a.answer->second, QStringLiteral("Automatic time synchronization is enabled"));
    bus.unregisterService(QStringLiteral("org.freedesktop.timedate1"));
    bus.unregisterObject(QStringLiteral("/org/freedesktop/timedate1"));
}

TEST(TimedatedService, AServiceThatDoesNotAnswerHoldsNothing)
{
    QDBusConnection bus = standInBus();
    FakeTimedate fake;
    fake.hold = true;
    ASSERT_TRUE(
        bus.registerObject(QStringLiteral("/org/freedesktop/timedate1"), &fake, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.timedate1")));

    std::optional<std::pair<bool, QString>> answer;
    bool inside = false, ranInside = false;
    // an event due while the request is out: run inside the call only if the call waited
    QTimer::singleShot(300, [&] {
        ranInside = inside;
        // the service answers at last, so that a call that waits for it comes back
        for (const QDBusMessage &m : fake.held)
            bus.send(m.createReply());
        fake.held.clear();
        fake.hold = false;
    });
    Online::TimedatedService service;
    QElapsedTimer t;
    t.start();
    inside = true;
    service.AdjustClock(60000000, [&](bool ok, const QString &why) { answer = std::make_pair(ok, why); });
    inside = false;
    EXPECT_LT(t.elapsed(), 250);
    EXPECT_FALSE(answer.has_value());
    EXPECT_FALSE(ranInside) << "the call let events run while it waited";

    // the answer comes through the event loop when the service gives it
    while (!answer && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->first) << answer->second.toStdString();
    EXPECT_EQ(fake.calls.size(), 1);

    // a service gone before its answer calls nobody
    fake.hold = true;
    bool called = false;
    {
        Online::TimedatedService gone;
        gone.AdjustClock(1000000, [&](bool, const QString &) { called = true; });
        QElapsedTimer w;
        w.start();
        while (fake.held.isEmpty() && w.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_EQ(fake.held.size(), 1);
    }
    bus.send(fake.held.takeFirst().createReply());
    QElapsedTimer w;
    w.start();
    while (w.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(called);
    bus.unregisterService(QStringLiteral("org.freedesktop.timedate1"));
    bus.unregisterObject(QStringLiteral("/org/freedesktop/timedate1"));
}

} // namespace

// the test's session bus stands in for the system bus
const TestSupport::BeforeApplication systemBus([] {
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", qgetenv("DBUS_SESSION_BUS_ADDRESS"));
});

#include "test_timedated.moc"
