// The main window's Adjust Time in the started program with the program's own time service, sent
// to a stand-in timedated on the test's bus (standing in for the system bus): one that agrees,
// one that refuses and one that holds the request. The check never waits for the service; its
// answer is told when it comes.
#include "startedprogram.h"
#include "answerboxes.h"

#include "core/common.h"
#include "core/helpers/mirrors.h"
#include "mainwindow/openers.h"
#include "core/windows/mbox.h"
#include "online/testserver.h"
#include "platform/system/paths.h"
#include "platform/system/profilefile.h"
#include "platform/windows/modal.h"
#include "settings/setupmodel.h"
#include "support/programfolder.h"
#include "support/testmain.h"

#include <QAction>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class StandInTimedate : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.timedate1")
public:
    enum Mode { Agree, Refuse, Hold };
    Mode mode = Agree;
    QList<qlonglong> asked;
    QList<QDBusMessage> held;
public slots:
    void SetTime(qlonglong usec, bool, bool)
    {
        asked << usec;
        if (mode == Refuse) {
            sendErrorReply(QStringLiteral("org.freedesktop.timedate1.AutomaticTimeSyncEnabled"),
                           QStringLiteral("Automatic time synchronization is enabled"));
        } else if (mode == Hold) {
            setDelayedReply(true);
            held << message();
        }
    }
};

TEST(StartedProgram, AdjustTimeTellsTheTimeServicesAnswerWhenItComes)
{
    // the stand-in on a connection of its own, as a service is
    QDBusConnection bus =
        QDBusConnection::connectToBus(qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("stand-in"));
    ASSERT_TRUE(bus.isConnected()) << "run under dbus-run-session";
    StandInTimedate timedate;
    ASSERT_TRUE(
        bus.registerObject(QStringLiteral("/org/freedesktop/timedate1"), &timedate, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.timedate1")));

    OnlineTest::TestServer server;
    Platform::ProfileFile ini(Platform::Paths::inProgram(QStringLiteral("Rovuzu.ini")));
    ini.write(QStringLiteral("Mirrors"), QStringLiteral("ClockServer"), QStringLiteral("http://"));
    StartedProgram p;
    ASSERT_TRUE(p.start());
    Common::MirrorSites[0] = server.base();
    p.settings.cmbMirror.setListIndex(0);
    p.settings.cmbMirror.setItemData(0, 1);
    p.form->RefreshOpeners();
    QAction *adjust = p.form->menu.value(QStringLiteral("mnAdjustTime"));
    ASSERT_NE(adjust, nullptr);
    ASSERT_TRUE(adjust->isEnabled());
    // the server's clock 90 seconds ahead of the program's, in its zone (GMT + 2)
    const QDateTime utc = Platform::clock().now().toUTC();
    server.route(QStringLiteral("/GetTime.asp"),
                 {{QStringLiteral("body"),
                   QStringLiteral("<b>%1</b>")
                       .arg(QDateTime(utc.date(), utc.time(), Qt::UTC)
                                .addSecs(2 * 3600 + 90)
                                .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))}});

    const struct {
        const char *name;
        StandInTimedate::Mode mode;
        const char *told;
    } cases[] = {
        {"agrees", StandInTimedate::Agree, "Upgrade: Date/time updated"},
        {"refuses", StandInTimedate::Refuse,
         "Upgrade: Cannot set date/time\nAutomatic time synchronization is enabled"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        timedate.mode = c.mode;
        const QStringList boxes = answeringFirst([&] { adjust->trigger(); }, 2);
        ASSERT_EQ(boxes.size(), 2) << boxes.join(u'|').toStdString();
        EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Adjust Time: Server time: "))) << boxes[0].toStdString();
        EXPECT_EQ(boxes[1], QString::fromUtf8(c.told));
    }
    EXPECT_EQ(timedate.asked, (QList<qlonglong>{90000000, 90000000}));

    // a service that holds the request: the command ends with the question answered, the
    // program's timers run on, and the answer is told when it comes
    timedate.mode = StandInTimedate::Hold;
    bool returned = false, releasedInside = false;
    QTimer release; // a service that at last answers, so that a command that waits comes back
    release.setSingleShot(true);
    QObject::connect(&release, &QTimer::timeout, [&] {
        releasedInside = !returned;
        for (const QDBusMessage &m : timedate.held)
            bus.send(m.createReply());
        timedate.held.clear();
    });
    release.start(3000);
    QStringList boxes = answeringFirst(
        [&] {
            adjust->trigger();
            returned = true;
        },
        1, 0);
    EXPECT_FALSE(releasedInside) << "Adjust Time waited for the service's answer";
    ASSERT_EQ(boxes.size(), 1) << boxes.join(u'|').toStdString();
    const QDateTime before = Platform::clock().now();
    Platform::TimerHub::instance().advance(2000); // the program's timers while the request is out
    EXPECT_EQ(Platform::clock().now(), before.addSecs(2));
    EXPECT_EQ(Platform::TimerHub::instance().eventNesting(), 0);
    boxes = answeringFirst([] {}, 1);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Upgrade: Date/time updated")});
    EXPECT_EQ(timedate.asked.size(), 3);
    bus.unregisterService(QStringLiteral("org.freedesktop.timedate1"));
    bus.unregisterObject(QStringLiteral("/org/freedesktop/timedate1"));
}

} // namespace

const TestSupport::BeforeTests seed([] { return TestSupport::seedProgramFolder(); });
// the test's session bus stands in for the system bus
const TestSupport::BeforeApplication systemBus([] {
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", qgetenv("DBUS_SESSION_BUS_ADDRESS"));
});

#include "test_timedated_wiring.moc"
