#pragma once
// SMTP client for the notifier's e-mail: one message, one recipient, plain text in UTF-8 so
// Arabic arrives as written. EHLO (HELO when the server does not know it), STARTTLS whenever the
// server offers it, MAIL, RCPT, DATA with dot-stuffing, QUIT. Any failure closes the
// connection at once, so the next send starts on a fresh one.
#include <QByteArray>
#include <QString>

class QSslSocket;

namespace Messaging {

struct MailMessage {
    QString from; // sender address
    QString to;   // recipient address
    QString subject;
    QString text; // body; line ends of any kind become CR LF
};

class SmtpClient {
public:
    SmtpClient();
    ~SmtpClient();
    SmtpClient(const SmtpClient &) = delete;
    SmtpClient &operator=(const SmtpClient &) = delete;

    // server: "host" or "host:port" (port 25 when none is given).
    bool send(const QString &server, const MailMessage &message);

    void setTimeout(int ms) { timeoutMs_ = ms; }
    // Trust this certificate authority too (tests); the system's authorities are always trusted.
    void addCaCertificates(const QByteArray &pem);
    QString errorString() const { return error_; }
    // Whether the last exchange went encrypted after STARTTLS.
    bool wasEncrypted() const { return encrypted_; }
    // Whether the connection of the last send is closed (always, once send returns).
    bool isClosed() const;

    // The message as it goes after DATA: headers, quoted-printable body, dot-stuffed, CR LF
    // line ends, without the closing dot line.
    static QByteArray FormatData(const MailMessage &message, const QByteArray &date);
    // "host", "host:port" or "[v6]:port" into its parts; false when the text is no server.
    static bool SplitServer(const QString &server, QString &host, quint16 &port);
    // An address may go into MAIL/RCPT and a header: no control characters, no "<>", one "@".
    static bool IsSafeAddress(const QString &address);

private:
    bool fail(const QString &why);
    bool command(const QByteArray &line, int expectClass, QByteArray *reply = nullptr);
    bool readReply(QByteArray &reply, int &code);

    QSslSocket *socket_ = nullptr;
    QByteArray buffer_;
    QString error_;
    bool encrypted_ = false;
    int timeoutMs_ = 60000;
    QByteArray extraCa_;
};

} // namespace Messaging
