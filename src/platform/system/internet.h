#pragma once
// CheckiNet: is the machine online, and can a site be reached. AutoDial: there is no dial-up
// on Linux; the entry list is empty, and hanging up touches only a connection this program
// brought up itself (none, as it never dials).
#include <QString>
#include <QStringList>

namespace CheckiNet {

constexpr quint32 INTERNET_CONNECTION_MODEM = 0x01;
constexpr quint32 INTERNET_CONNECTION_LAN = 0x02;
constexpr quint32 INTERNET_CONNECTION_PROXY = 0x04;
constexpr quint32 INTERNET_CONNECTION_MODEM_BUSY = 0x08;
constexpr quint32 INTERNET_CONNECTION_OFFLINE = 0x20;

// The readable description of a connected state and its flags.
QString DescribeState(bool connected, quint32 flags);

// The network's reachability (the desktop's network information when it has a backend, else a
// network interface that is up with a routable address), described into description.
bool isOnline(QString &description);
// A TCP connection to the URL's host and port (80 for http, 443 for https) can be made within
// the probe limit.
bool CheckConnection(const QString &url);

// Limit of one probe (milliseconds; 5000 unless changed).
void setProbeLimit(int ms);
int probeLimit();

} // namespace CheckiNet

namespace AutoDial {

qint16 CountConnections();
void GetEntries(QStringList &names);
quintptr GetActiveConnection();
// The names go into any list the caller keeps (the settings window's combo box binds to it).
void FillDialUpList(QStringList &list);
// 2 a connection was already up; 1 one is up after dialling; 0 none is.
qint16 Dial(quintptr ownerWindow, const QString &entryName);
void HangUp();

} // namespace AutoDial
