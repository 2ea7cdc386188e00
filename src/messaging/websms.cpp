/*
 * Sends one SMS through a web form service in two POST requests over one network manager, first
 * the sign-in and then the message. The manager's cookie jar carries the session from the first
 * request to the second, so the order matters and both must use the same manager. Each post waits
 * for its reply within a limit on time and size, and send judges the status and the page.
 */
#include "messaging/websms.h"

#include "core/helpers/text.h"
#include "messaging/netwait.h"

#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

namespace Messaging {

// The jar has the manager as its parent, so the destructor's single delete frees both.
WebSms::WebSms() : manager_(new QNetworkAccessManager) { manager_->setCookieJar(new QNetworkCookieJar(manager_)); }

WebSms::~WebSms() { delete manager_; }

QByteArray WebSms::SignInBody(const QString &user, const QString &password)
{
    return "loginuserid=" + Common::URLEncode(user).toLatin1()
        + "&loginpassword=" + Common::URLEncode(password).toLatin1() + "&login=Sing+In";
}

QByteArray WebSms::SendBody(const QString &number, const QString &text)
{
    return "Gender2=F&AgeEnd2=24&mobilenumber=" + Common::URLEncode(number).toLatin1()
        + "&message=" + Common::URLEncode(text).toLatin1() + "&sizebox=7&SendSMS=Send+SMS&WhoSex=F&interest=";
}

QString WebSms::BaseAddress(const QString &service)
{
    const QUrl url(service.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()
        || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) || url.hasQuery()
        || url.hasFragment() || !url.userInfo().isEmpty())
        return {};
    QString base = url.toString(QUrl::FullyEncoded);
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

bool WebSms::post(const QString &url, const QByteArray &body, int &status, QByteArray &reply)
{
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("Qorvi Rovuzu"));
    request.setTransferTimeout(timeoutMs_);
    // A redirect is not followed: a 302 comes back as status 302, which send takes as a failure.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // The reply may be destroyed during the wait; the QPointer then turns null instead of
    // dangling.
    QPointer<QNetworkReply> r = manager_->post(request, body);
    // the service answers a short page: a longer one is cut off, never kept whole in memory
    constexpr qint64 replyCap = 256 * 1024;
    // The wait is one second longer than the transfer timeout (181000 against 180000 ms by
    // default), so on a silent server Qt ends the request first and its own error text is used.
    const bool finished =
        WaitNetwork([&r] { return !r || r->isFinished() || r->bytesAvailable() > replyCap; }, timeoutMs_ + 1000);
    if (!r)
        return false;
    if (r->bytesAvailable() > replyCap) {
        r->abort();
        r->deleteLater();
        error_ = QStringLiteral("the SMS service's reply is longer than %1 bytes").arg(replyCap);
        return false;
    }
    if (!finished) {
        r->abort();
        r->deleteLater();
        error_ = QStringLiteral("no answer from the SMS service");
        return false;
    }
    // Without an HTTP response the attribute is missing and toInt gives 0. A 500 still returns
    // true here, and the caller judges it.
    status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply = r->readAll();
    if (status == 0)
        error_ = r->errorString();
    r->deleteLater();
    return status != 0;
}

bool WebSms::send(const WebSmsRequest &q)
{
    error_.clear();
    const QString base = BaseAddress(q.service);
    if (base.isEmpty()) {
        error_ = QStringLiteral("the SMS service's address is not an http or https address");
        return false;
    }
    if (!q.proxyHost.trimmed().isEmpty() && !q.proxyPort.trimmed().isEmpty()) {
        bool ok = false;
        const uint port = q.proxyPort.trimmed().toUInt(&ok);
        // The range check keeps the cast to quint16 from wrapping: 65536 would become 0.
        if (ok && port > 0 && port < 65536)
            manager_->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, q.proxyHost.trimmed(), quint16(port)));
    }
    int status = 0;
    QByteArray reply;
    if (!post(base + QStringLiteral("/Login.asp?Action=Delete"), SignInBody(q.user, q.password), status, reply))
        return false;
    if (status != 200) {
        error_ = QStringLiteral("the sign-in was answered %1").arg(status);
        return false;
    }
    if (!post(base + QStringLiteral("/default2.asp"), SendBody(q.number, q.text), status, reply))
        return false;
    // Status 200 alone proves only that a page came, so its text must confirm the sending too.
    if (status != 200 || !reply.contains("has been sent")) {
        error_ = QStringLiteral("the service did not send the message (%1)").arg(status);
        return false;
    }
    return true;
}

} // namespace Messaging
