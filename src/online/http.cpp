/*
 * Sends one GET or POST and waits for its answer. Get and Post take their request from MakeRequest
 * and hand a sender to run, which gives it a manager of its own with the proxy already set. run
 * then turns a local event loop until the reply finishes, the time limit passes or the page grows
 * past PageLimit, and sums the outcome up in a Reply. No manager, cookie or connection is carried
 * over from one call to the next.
 */
#include "online/http.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>

#include <functional>

#include <memory>

namespace Online {

QNetworkRequest MakeRequest(const QString &url)
{
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(UserAgent));
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // every answer is read as it stands: a redirect is not followed to another site
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Qt also sends no-cache headers with this setting, so a caching proxy on the way is asked for
    // a fresh page too.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    return request;
}

void ApplyProxy(QNetworkAccessManager &manager, const Proxy &proxy)
{
    if (!proxy.isSet()) {
        // NoProxy is set outright because a manager left as created would follow the
        // application-wide proxy.
        manager.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        return;
    }
    bool ok = false;
    const uint port = proxy.port.trimmed().toUInt(&ok);
    // A port such as "abc", "0" or "70000" means a direct connection, not an error.
    if (!ok || port == 0 || port > 65535) {
        manager.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        return;
    }
    manager.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, proxy.host.trimmed(), static_cast<quint16>(port)));
}

namespace {

Reply run(const std::function<QNetworkReply *(QNetworkAccessManager &)> &send, int timeoutMs, const Proxy &proxy)
{
    QNetworkAccessManager manager;
    ApplyProxy(manager, proxy);
    Reply out;
    // Declared after the manager, so the reply is destroyed first, while its manager still exists.
    std::unique_ptr<QNetworkReply> reply(send(manager));
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    // An announced length over the limit ends the wait at once; without one total is -1 and only
    // the received count can trip it.
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64 total) {
        if (received > PageLimit || total > PageLimit) {
            out.tooLarge = true;
            loop.quit();
        }
    });
    limit.start(timeoutMs > 0 ? timeoutMs : DefaultTimeout);
    // A reply that has already finished would never quit the loop, which would then sit until the
    // time limit.
    if (!reply->isFinished())
        loop.exec();
    if (out.tooLarge) {
        reply->abort();
    } else if (!reply->isFinished()) {
        out.timedOut = true;
        reply->abort();
    }
    // Without an HTTP answer the attribute is empty and converts to 0.
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!out.timedOut && !out.tooLarge)
        out.body = reply->readAll();
    // Progress is not signalled for every byte, so the whole body is measured again; exactly
    // 262144 bytes still pass.
    if (out.body.size() > PageLimit) {
        out.tooLarge = true;
        out.body.clear();
    }
    // A 404 also counts as an error in Qt, but it has a status, so error stays empty and the
    // caller can report the number.
    if (reply->error() != QNetworkReply::NoError && out.status == 0)
        out.error = reply->errorString();
    if (out.timedOut)
        out.error = QStringLiteral("time-out");
    if (out.tooLarge)
        out.error = QStringLiteral("the reply is longer than %1 bytes").arg(PageLimit);
    return out;
}

} // namespace

Reply Get(const QString &url, int timeoutMs, const Proxy &proxy)
{
    return run([&url](QNetworkAccessManager &m) { return m.get(MakeRequest(url)); }, timeoutMs, proxy);
}

Reply Post(const QString &url, const QByteArray &body, int timeoutMs, const Proxy &proxy, const QByteArray &contentType)
{
    return run(
        [&](QNetworkAccessManager &m) {
            QNetworkRequest r = MakeRequest(url);
            r.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
            return m.post(r, body);
        },
        timeoutMs, proxy);
}

} // namespace Online
