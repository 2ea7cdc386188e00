// The balloons of the started program on a desktop without a tray host (GNOME's default): the
// countdown to the next prayer and a memo's reminder reach the desktop's notification service on
// the session bus with their texts and the program's picture, and where no service answers, the
// memo still shows in its own note window. The service is a stand-in owned by this test on its
// own bus connection, as a desktop's notification daemon would own it.
#include "startedprogram.h"

#include "support/programfolder.h"
#include "support/testmain.h"
#include "core/windows/balloon.h"
#include "platform/windows/systray.h"
#include "settings/setupmodel.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSystemTrayIcon>
#include <QTextEdit>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

const TestSupport::BeforeTests seed([] { return TestSupport::seedProgramFolder(); });

struct Notice {
    QString app, icon, summary, body;
    bool picture = false;
};

class StandInNotices : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QList<Notice> received;
public slots:
    uint Notify(const QString &app, uint, const QString &icon, const QString &summary, const QString &body,
                const QStringList &, const QVariantMap &hints, int)
    {
        received.append({app, icon, summary, body, hints.contains(QStringLiteral("image-data"))});
        return uint(received.size());
    }
    QStringList GetCapabilities() { return {QStringLiteral("body")}; }
};

const QString kService = QStringLiteral("org.freedesktop.Notifications");

bool bodyArrived(const StandInNotices &s, const QString &part)
{
    for (const Notice &n : s.received)
        if (n.body.contains(part))
            return true;
    return false;
}

QStringList bodies(const StandInNotices &s)
{
    QStringList out;
    for (const Notice &n : s.received)
        out << n.summary + QStringLiteral(": ") + n.body;
    return out;
}

void addMemo(const QDateTime &at, const QString &note)
{
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("cnDozade")));
    ASSERT_TRUE(
        q.prepare(QStringLiteral("INSERT INTO Memos (mDate, Notify, Sound, Done, Note, Program, Shutdown, SMS, "
                                 "Email, Occurring, Quran, StrictDate) VALUES (?, 1, 0, 0, ?, '', 0, 0, 0, 0, 0, 1)")));
    q.addBindValue(at.toString(QStringLiteral("yyyy-MM-dd HH:mm:00")));
    q.addBindValue(note);
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
}

QStringList noteWindows(StartedProgram &p)
{
    QStringList out;
    for (frmBalloon *b : p.scheduler->display().balloons())
        out << b->lblText->toPlainText();
    return out;
}

} // namespace

TEST(NoticesWithoutTray, CountdownAndMemoReachTheDesktopsNotificationService)
{
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()) << "this desktop must have no tray host";
    StandInNotices service;
    QDBusConnection own = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("stand-in"));
    ASSERT_TRUE(own.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service,
                                   QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(own.registerService(kService));

    StartedProgram p;
    ASSERT_TRUE(p.start());
    EXPECT_FALSE(p.tray.TrayHostPresent());
    auto &hub = Platform::TimerHub::instance();
    MainScheduler &s = p.scheduler->scheduler();

    // the countdown: a balloon every minute in the half hour before Zuhr
    p.settings.txtBaloon.setText(QStringLiteral("1"));
    const QTime zuhr = QTime::fromString(s.TimeText[1], QStringLiteral("HH:mm"));
    ASSERT_TRUE(zuhr.isValid()) << s.TimeText[1].toStdString();
    const QDateTime due(p.clock.now().date(), zuhr);
    ASSERT_GT(p.clock.now().secsTo(due), 25 * 60);
    hub.advance(p.clock.now().msecsTo(due.addSecs(-20 * 60)));
    service.received.clear();
    hub.advance(2 * 60 * 1000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bodyArrived(service, QStringLiteral("Left for Ruruz Zuhr")); }, 5000))
        << bodies(service).join(u'|').toStdString();
    for (const Notice &n : std::as_const(service.received)) {
        EXPECT_EQ(n.app, QStringLiteral("Rovuzu"));
        EXPECT_TRUE(n.picture) << "the program's icon goes with the notice";
    }

    // a memo two minutes from now: its note, and no window of its own as well
    const QDateTime memoAt = p.clock.now().addSecs(120);
    addMemo(memoAt, QStringLiteral("Call the family"));
    hub.advance(3 * 60 * 1000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bodyArrived(service, QStringLiteral("Call the family")); }, 5000))
        << bodies(service).join(u'|').toStdString();
    EXPECT_FALSE(noteWindows(p).contains(QStringLiteral("Call the family")));

    // no service on the bus: the memo shows in the program's own note window
    own.unregisterService(kService);
    QDBusConnection::disconnectFromBus(QStringLiteral("stand-in"));
    ASSERT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered(kService).value());
    addMemo(p.clock.now().addSecs(120), QStringLiteral("Visit the neighbours"));
    hub.advance(3 * 60 * 1000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return noteWindows(p).contains(QStringLiteral("Visit the neighbours")); }, 5000))
        << noteWindows(p).join(u'|').toStdString();
}

#include "test_notices_wiring.moc"
