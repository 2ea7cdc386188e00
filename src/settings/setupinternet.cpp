// The Internet page: the desktop's proxy, the mirror speed check; and the contact address.
#include "settings/setupmodel.h"

#include "core/busy.h"
#include "core/common.h"
#include "core/msgbox.h"
#include "core/startup.h"
#include "platform/system/timerhub.h"
#include "settings/services.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace Settings {

// Built once, on first use, with just the host part of each address, in the order of the built-in
// sites.
const QStringList &SetupModel::MirrorNames()
{
    static const QStringList names = [] {
        QStringList n;
        for (const QString &site : Common::BuiltInMirrorSites())
            n << QUrl(site).host();
        return n;
    }();
    return names;
}

// The position in cmbMirror is used directly as an index into Common::MirrorSites, so both must
// keep the same order. With no choice, or a position past the end, an empty entry is passed on.
QString SetupModel::MirrorSite() const
{
    const int i = cmbMirror.ListIndex();
    return systemServices().mirrorSite(
        i >= 0 && i < static_cast<int>(Common::MirrorSites.size()) ? Common::MirrorSites[i] : QString());
}

QString SetupModel::ContactEmail() { return QStringLiteral("contact@rovuzu.org"); }

// Takes the first of four environment variables that is not blank. On true, host and port are set;
// on false they keep their old values and error, when given, tells why.
bool SetupModel::SessionProxy(QString &host, QString &port, QString *error)
{
    QString value;
    const char *from = nullptr;
    for (const char *name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY"}) {
        value = qEnvironmentVariable(name).trimmed();
        if (!value.isEmpty()) {
            from = name;
            break;
        }
    }
    if (value.isEmpty()) {
        if (error)
            *error = QStringLiteral("No proxy is set for this session");
        return false;
    }
    // A bare "proxy:3128" would be parsed with "proxy" as the scheme and no host, and so be
    // refused below.
    if (!value.contains(QLatin1String("://")))
        value.prepend(QLatin1String("http://"));
    const QUrl url(value, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        if (error) {
            // the message is shown and logged: a user name and password in it stay out
            QString shown = value;
            const qsizetype at = shown.lastIndexOf(u'@');
            if (at >= 0) {
                const qsizetype scheme = shown.indexOf(QLatin1String("://"));
                shown = (scheme >= 0 && scheme < at ? shown.left(scheme + 3) : QString()) + shown.mid(at + 1);
            }
            *error = QStringLiteral("The proxy setting %1 is not a URL: %2").arg(QLatin1String(from), shown);
        }
        return false;
    }
    host = url.host();
    const int defaultPort = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
    port = QString::number(url.port(defaultPort));
    return true;
}

void SetupModel::cmdGetProxy_Click()
{
    QString host, port, error;
    const bool enabled = SessionProxy(host, port, &error);
    // The two failures are told apart by how the message begins, so its wording in SessionProxy()
    // must change together with this test.
    if (!enabled && error.startsWith(QLatin1String("No proxy"))) {
        if (MBox(QStringLiteral("Proxy is Disabled, Use proxy?"), 7, 4, 9, QStringLiteral("Detect Proxy")) != 6)
            return;
    }
    if (!enabled) {
        Common::ShowMsgBox(error, 16, QStringLiteral("Guess Proxy"));
        return;
    }
    txtIP.setText(host);
    txtPort.setText(port);
}

void SetupModel::cmdCheckSite_Click()
{
    Common::PushHourglass();
    const int i = cmbMirror.ListIndex();
    const QString site =
        i >= 0 && i < static_cast<int>(Common::MirrorSites.size()) ? Common::MirrorSites[i] : QString();
    // Stays -1 when no mirror is chosen, so that case is reported as a site problem without using
    // the network.
    int result = -1;
    if (!site.isEmpty())
        result = systemServices().checkSite(site, txtIP.Text(), txtPort.Text());
    // The busy pointer goes away before the message box waits for the user.
    Common::PopHourglass();
    const bool ar = OpArabic.Value();
    QString prompt;
    if (result == -2)
        prompt = ar ? QStringLiteral("مشكلة في الصفحة") : QStringLiteral("Page Problem");
    else if (result == -1)
        prompt = ar ? QStringLiteral("مشكلة في الموقع") : QStringLiteral("Site Problem");
    else
        prompt = (ar ? QStringLiteral("الزمن : ") : QStringLiteral("Time : ")) + QString::number(result);
    MBox(prompt, 7, 1, 9, QStringLiteral("Rovuzu"));
}

// Fetches one page and returns only when it has arrived or the time is up. The time counts as a
// result only for status 200 and a body containing "Version"; another body gives -2, while an
// empty one or an error leaves -1.
int SetupModel::CheckSite(const QString &site, const QString &proxyHost, const QString &proxyPort, int timeoutMs)
{
    QNetworkAccessManager nam;
    // Both host and port are needed. Otherwise NoProxy is set explicitly, because a manager
    // without a setting of its own would follow the application's proxy.
    if (!proxyHost.trimmed().isEmpty() && !proxyPort.trimmed().isEmpty())
        nam.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, proxyHost.trimmed(),
                                   static_cast<quint16>(proxyPort.trimmed().toUInt())));
    else
        nam.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    QNetworkRequest req(QUrl(site + QStringLiteral("/Ver.asp")));
    req.setTransferTimeout(timeoutMs);
    QElapsedTimer clock;
    clock.start();
    QNetworkReply *reply = nam.get(req);
    // Waits a second longer than the transfer timeout, so the reply can end by its own timeout
    // first: at 5000 ms the wait lasts up to 6000.
    Platform::TimerHub::instance().waitUntil([reply] { return reply->isFinished(); }, timeoutMs + 1000);
    // Read before the body is examined, so the time shown covers just the request.
    const qint64 elapsed = clock.elapsed();
    int result = -1;
    if (reply->isFinished() && reply->error() == QNetworkReply::NoError
        && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200) {
        const QByteArray body = reply->readAll();
        if (!body.isEmpty())
            result = body.contains("Version") ? static_cast<int>(elapsed) : -2;
    }
    // nam is destroyed on return, so a request still running is ended first.
    reply->abort();
    reply->deleteLater();
    return result;
}

} // namespace Settings
