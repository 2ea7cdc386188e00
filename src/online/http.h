#pragma once
// The program's HTTP client: every request carries the user agent "Qorvi Rovuzu" and the
// settings' proxy (host ":" port, only when both are given). The blocking calls wait in a nested
// event loop, so timers and other windows keep running, and end at their time-out at the latest.
#include "online/onlinehost.h"

#include <QByteArray>
#include <QNetworkRequest>
#include <QString>

class QNetworkAccessManager;

namespace Online {

inline const char *const UserAgent = "Qorvi Rovuzu";

// Time-outs the program uses (milliseconds).
inline constexpr int MirrorTimingTimeout = 10000;
inline constexpr int ServerTimeTimeout = 60000;
inline constexpr int DefaultTimeout = 90000;

// The most a page read into memory may hold (the version, clock and Hijri pages are a few hundred
// bytes): a longer reply is cut off there and is no reply.
inline constexpr qint64 PageLimit = 256 * 1024;

struct Reply {
    int status = 0;        // HTTP status; 0 when no reply came
    QByteArray body;       // the reply's body as it came
    bool timedOut = false; // the time-out passed before the reply was whole
    bool tooLarge = false; // the reply was longer than PageLimit; its body is dropped
    QString error;         // the network's reason when there was no usable reply
    bool usable() const { return status == 200 && !body.isEmpty(); }
};

// A request to url with the user agent, plain HTTP/1.1 without HTTP/2.
QNetworkRequest MakeRequest(const QString &url);
// Puts the proxy on the manager (or none when it is not set).
void ApplyProxy(QNetworkAccessManager &manager, const Proxy &proxy);

// A blocking GET of url into text.
Reply Get(const QString &url, int timeoutMs, const Proxy &proxy);
// A blocking POST of a form body ("application/x-www-form-urlencoded" unless given).
Reply Post(const QString &url, const QByteArray &body, int timeoutMs, const Proxy &proxy,
           const QByteArray &contentType = QByteArrayLiteral("application/x-www-form-urlencoded"));

} // namespace Online
