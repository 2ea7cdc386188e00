// The mirror checks in the started program: once a check is due, the help link and the city
// search leave a mirror that does not answer for the next one that does. The mirrors are servers
// on 127.0.0.1; the program runs in real time, as the checks wait for real answers.
#include "mainwindow/openers.h"
#include "app/automationwiring.h"
#include "app/programhosts.h"
#include "app/programwiring.h"
#include "app/schedulerwiring.h"
#include "core/database/database.h"
#include "core/common.h"
#include "core/helpers/mirrors.h"
#include "core/msgbox.h"
#include "engine/citysetup/cityhost.h"
#include "mainwindow/windows/frmmain.h"
#include "mainwindow/mainload.h"
#include "platform/system/clock.h"
#include "platform/system/internet.h"
#include "platform/system/paths.h"
#include "platform/system/profilefile.h"
#include "platform/system/timerhub.h"
#include "scheduler/mci.h"
#include "scheduler/mcivirtual.h"
#include "scheduler/player.h"
#include "settings/services.h"
#include "settings/setupmodel.h"
#include "support/programfolder.h"
#include "support/testmain.h"
#include "platform/windows/systray.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace {

// A mirror that answers every request with the version page.
class Mirror : public QTcpServer {
public:
    Mirror()
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    request += s->readAll();
                    if (!request.contains("\r\n\r\n"))
                        return;
                    ++requests;
                    s->write("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 11\r\n\r\nVersion 7.1");
                    s->disconnectFromHost();
                });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString site() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }
    QByteArray request;
    int requests = 0;
};

// The address of a port nobody listens on: connections are refused at once.
QString deadSite()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    const quint16 port = s.serverPort();
    s.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

TEST(StartedProgram, TheHelpLinkAndTheCitySearchLeaveAMirrorThatDoesNotAnswer)
{
    Common::MsgBoxes msgBoxes([](const QString &, int, const QString &) { return 1; });
    Common::ProgramState program;
    App::AutomationWiring automation(program);
    Common::PlayerState player;
    mSystray::Tray tray{Platform::TimerHub::instance()};
    DataBase::Databases databases;
    Settings::SetupModel settings{Settings::SetupModel::Role::Live};
    App::SchedulerWiring scheduler(player, databases, settings);
    scheduler.player().Sound.setBackend(
        std::make_unique<Mci::VirtualSoundBackend>([](const QString &) { return qint64(2000); }));
    MainWindow::Openers openers;
    App::ProgramHosts hosts(settings, openers);
    MainLoad::Sequence load(program);
    App::WireProgram(load, {}, nullptr, automation, scheduler, databases, tray, hosts);
    ASSERT_TRUE(load.run());
    ASSERT_TRUE(program.ProgramReady);
    QString state;
    if (!CheckiNet::isOnline(state))
        GTEST_SKIP() << "the machine has no network: the program makes no mirror checks offline";

    Mirror live;
    ASSERT_TRUE(live.isListening());
    Common::MirrorSites[0] = deadSite();
    Common::MirrorSites[1] = live.site();
    ASSERT_GE(settings.cmbMirror.ListCount(), 2);
    settings.cmbMirror.setListIndex(0);

    // within three minute boundaries of the last pass (the start) nothing is checked
    Common::LastMirrorCheck = Platform::clock().now();
    EXPECT_EQ(settings.MirrorSite(), Common::MirrorSites[0]);
    EXPECT_EQ(live.requests, 0);

    Common::LastMirrorCheck = Platform::clock().now().addSecs(-180);
    EXPECT_EQ(settings.MirrorSite(), live.site()); // what the help link is made of
    EXPECT_EQ(live.requests, 1);
    EXPECT_TRUE(live.request.startsWith("GET /Ver.asp "));
    EXPECT_EQ(settings.cmbMirror.ListIndex(), 1);
    EXPECT_EQ(settings.cmbMirror.ItemData(1), 1);
    EXPECT_EQ(Platform::ProfileFile(Platform::Paths::inProgram(QStringLiteral("Rovuzu.ini")))
                  .read(QStringLiteral("Setup"), QStringLiteral("Mirror Site")),
              QStringLiteral("1"));
    // the city search asks the mirror that answered, without a further check
    EXPECT_EQ(CitySetup::cityNetwork().citySearchServer(),
              QStringLiteral("http://gis.127.0.0.1:%1").arg(live.serverPort()));
    EXPECT_EQ(live.requests, 1);
}

} // namespace

const TestSupport::BeforeTests seed([] { return TestSupport::seedProgramFolder(); });
