/*
 * Checks the wording of the connection state, the probe of a web address and the dial-up calls,
 * which have nothing to dial here. The probes use real sockets and real time, so elapsed time is
 * compared with generous bounds. The log sink and the probe limit are process-wide and are set
 * again at the end of the tests that change them.
 */
#include "platform/system/internet.h"
#include "platform/system/report.h"

#include <QElapsedTimer>
#include <QTcpServer>

#include <gtest/gtest.h>

namespace {

TEST(Internet, Description)
{
    using namespace CheckiNet;
    EXPECT_EQ(DescribeState(true, INTERNET_CONNECTION_LAN),
              QStringLiteral("Connected to the Internet Connecion Via LAN "));
    // Flags add their phrases one after another, so modem and offline both appear. Without flags
    // only the base sentence remains, with its trailing blank.
    EXPECT_EQ(DescribeState(false, INTERNET_CONNECTION_MODEM | INTERNET_CONNECTION_OFFLINE),
              QStringLiteral("Not Connected to the Internet Connection Via Modem Local system is in offline mode."));
    EXPECT_EQ(DescribeState(false, 0), QStringLiteral("Not Connected to the Internet "));
}

TEST(Internet, OnlineStateIsDescribed)
{
    QString d = QStringLiteral("old");
    const bool online = CheckiNet::isOnline(d);
    // Whether the machine is online is unknown, so the test only asks that the text agrees with
    // the result and replaces the old content.
    EXPECT_TRUE(d.startsWith(online ? QStringLiteral("Connected") : QStringLiteral("Not Connected"))) << qPrintable(d);
}

TEST(Internet, ProbeOfALocalSite)
{
    QStringList log;
    Platform::setLogSink([&](const QString &t) { log << t; });
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const QString url = QStringLiteral("http://127.0.0.1:%1/Ver.asp").arg(server.serverPort());
    // Nothing here sends an HTTP reply, so an open connection alone must be enough for success.
    EXPECT_TRUE(CheckiNet::CheckConnection(url));
    // The port is read before closing, because a closed server reports 0.
    const quint16 port = server.serverPort();
    server.close();
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(CheckiNet::CheckConnection(QStringLiteral("http://127.0.0.1:%1/").arg(port)));
    EXPECT_FALSE(CheckiNet::CheckConnection(QStringLiteral("not a url at all ::")));
    EXPECT_LT(t.elapsed(), CheckiNet::probeLimit() * 2);
    EXPECT_EQ(log.count(QStringLiteral("CheckConnection Entered")), 6);
    // The sink holds a reference to the local list and must not outlive it.
    Platform::setLogSink(nullptr);
}

TEST(Internet, ProbeEndsWithinItsLimit)
{
    // a listening socket whose backlog is full never completes a connection; a non-routable
    // address behaves alike. Either way the probe must give up at its limit.
    CheckiNet::setProbeLimit(300);
    QElapsedTimer t;
    t.start();
    // The result is ignored because it depends on the network; only the time counts.
    CheckiNet::CheckConnection(QStringLiteral("http://10.255.255.1:81/"));
    EXPECT_LT(t.elapsed(), 2000);
    CheckiNet::setProbeLimit(5000);
}

TEST(Internet, NoDialUp)
{
    QStringList list{QStringLiteral("stale")};
    AutoDial::FillDialUpList(list);
    EXPECT_TRUE(list.isEmpty());
    // Unlike the call above, which empties its list, this one leaves existing content alone.
    QStringList entries{QStringLiteral("kept")};
    AutoDial::GetEntries(entries);
    EXPECT_EQ(entries, QStringList{QStringLiteral("kept")});
    EXPECT_EQ(AutoDial::CountConnections(), 0);
    EXPECT_EQ(AutoDial::GetActiveConnection(), 0u);
    EXPECT_EQ(AutoDial::Dial(0, QString()), 0);
    AutoDial::HangUp();
}

} // namespace
