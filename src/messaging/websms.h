#pragma once
// The web SMS service: a sign-in request, then the send request on the same session (the
// sign-in's cookies kept). The service's address is a setting and may be https. Every field of
// both form bodies is form-encoded, so a password or a text holding "&" or "=" cannot change
// what the service receives.
#include <QByteArray>
#include <QString>

class QNetworkAccessManager;

namespace Messaging {

struct WebSmsRequest {
    QString service; // "http://host[:port]" or "https://..."; the paths are appended
    QString user, password, number, text;
    QString proxyHost, proxyPort; // both set: the requests go through that HTTP proxy
};

class WebSms {
public:
    WebSms();
    ~WebSms();
    WebSms(const WebSms &) = delete;
    WebSms &operator=(const WebSms &) = delete;

    // True only when the service answered the send with 200 and "has been sent".
    bool send(const WebSmsRequest &request);

    void setTimeout(int ms) { timeoutMs_ = ms; }
    QString errorString() const { return error_; }

    static QByteArray SignInBody(const QString &user, const QString &password);
    static QByteArray SendBody(const QString &number, const QString &text);
    // The service's base address when it is an http or https address with a host; else empty.
    static QString BaseAddress(const QString &service);

private:
    // POSTs body to url; the status and the reply text; false when no reply came.
    bool post(const QString &url, const QByteArray &body, int &status, QByteArray &reply);

    QNetworkAccessManager *manager_;
    int timeoutMs_ = 180000;
    QString error_;
};

} // namespace Messaging
