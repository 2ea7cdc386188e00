/*
 * Answers whether the machine is online and whether a host accepts a TCP connection, and gives the
 * dial-up calls fixed answers. isOnline asks Qt's network information first, falls back on a scan
 * of the interfaces, and words the result through DescribeState. CheckConnection opens a socket
 * and lets the program's events run between its waits, under the limit shared through
 * setProbeLimit. The dial-up functions rest on a connection count of zero and an entry list that
 * gains nothing.
 */
#include "platform/system/internet.h"

#include "platform/system/report.h"
#include "platform/system/timerhub.h"

#include <QElapsedTimer>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QTcpSocket>
#include <QUrl>

namespace CheckiNet {

namespace {
int limitMs = 5000;

bool interfaceOnline()
{
    for (const QNetworkInterface &ni : QNetworkInterface::allInterfaces()) {
        const auto f = ni.flags();
        if (!(f & QNetworkInterface::IsUp) || !(f & QNetworkInterface::IsRunning)
            || (f & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &e : ni.addressEntries()) {
            // One address that is not loopback, link-local or null is enough. Nothing is sent, so
            // this shows a configured network, not a reachable one.
            const QHostAddress a = e.ip();
            if (a.isLoopback() || a.isLinkLocal() || a.isNull())
                continue;
            return true;
        }
    }
    return false;
}
} // namespace

void setProbeLimit(int ms) { limitMs = ms; }

int probeLimit() { return limitMs; }

// Each known bit adds its phrase in a fixed order: flags 6 (2 + 4) gives the LAN phrase and then
// the proxy phrase.
QString DescribeState(bool connected, quint32 flags)
{
    QString d =
        connected ? QStringLiteral("Connected to the Internet ") : QStringLiteral("Not Connected to the Internet ");
    if (flags & INTERNET_CONNECTION_MODEM)
        d += QStringLiteral("Connection Via Modem ");
    if (flags & INTERNET_CONNECTION_LAN)
        d += QStringLiteral("Connecion Via LAN ");
    if (flags & INTERNET_CONNECTION_PROXY)
        d += QStringLiteral("Connection uses a Proxy ");
    if (flags & INTERNET_CONNECTION_MODEM_BUSY)
        d += QStringLiteral("Connection Via Modem but modem is busy ");
    if (flags & INTERNET_CONNECTION_OFFLINE)
        d += QStringLiteral("Local system is in offline mode.");
    return d;
}

bool isOnline(QString &description)
{
    Platform::logLine(QStringLiteral("isOnline Entered"));
    bool connected = false;
    bool known = false;
    if (QNetworkInformation::instance()
        || QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        if (QNetworkInformation *ni = QNetworkInformation::instance()) {
            const auto r = ni->reachability();
            if (r != QNetworkInformation::Reachability::Unknown) {
                known = true;
                // Only Online counts; a network that reaches just the local machine or site is
                // known but not connected.
                connected = r == QNetworkInformation::Reachability::Online;
            }
        }
    }
    const bool lan = interfaceOnline();
    if (!known)
        connected = lan;
    // The LAN bit follows the interface scan even when Qt gave the answer, so the text can say not
    // connected and still name the LAN.
    description = DescribeState(connected, lan ? INTERNET_CONNECTION_LAN : 0);
    Platform::logLine(QStringLiteral("isOnline Exited"));
    return connected;
}

bool CheckConnection(const QString &url)
{
    Platform::logLine(QStringLiteral("CheckConnection Entered"));
    bool answer = false;
    const QUrl u = QUrl::fromUserInput(url);
    if (u.isValid() && !u.host().isEmpty()) {
        // A port written in the URL wins; a bare host name is read as http and gets 80.
        const int port = u.port(u.scheme() == QLatin1String("https") ? 443 : 80);
        QTcpSocket s;
        QElapsedTimer t;
        t.start();
        s.connectToHost(u.host(), static_cast<quint16>(port));
        // short blocking steps with events in between, so the program keeps running and the
        // probe ends within its limit whatever the network does
        while (!answer && t.elapsed() < limitMs) {
            // A refused connection puts the socket back in UnconnectedState, which ends the loop
            // before the limit.
            if (s.waitForConnected(static_cast<int>(std::min<qint64>(20, limitMs - t.elapsed()))))
                answer = true;
            else if (s.state() == QAbstractSocket::UnconnectedState)
                break;
            Platform::TimerHub::instance().doEvents();
        }
        s.abort();
    }
    Platform::logLine(QStringLiteral("CheckConnection Entered"));
    return answer;
}

} // namespace CheckiNet

namespace AutoDial {

qint16 CountConnections() { return 0; }

void GetEntries(QStringList &)
{
    // no phone book: the list stays as it was
}

quintptr GetActiveConnection() { return 0; }

void FillDialUpList(QStringList &list)
{
    // GetEntries adds nothing and clears nothing, so names from an earlier fill would stay without
    // this.
    list.clear();
    GetEntries(list);
}

qint16 Dial(quintptr, const QString &) { return CountConnections() > 0 ? 2 : 0; }

void HangUp()
{
    // the program never brings a connection up, so it never drops one: a connection of another
    // program or of the system is not ours to end
}

} // namespace AutoDial
