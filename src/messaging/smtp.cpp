/*
 * Sends one plain-text mail by walking through an SMTP dialogue step by step. send() checks the
 * server and addresses, connects, changes to TLS when offered and supported, names sender and
 * recipient, then transmits what FormatData() built. command() writes a line and takes the answer
 * from readReply(), which gathers bytes in buffer_ until a reply is whole. Failures in the
 * dialogue go through fail(), which records the reason and drops the socket. socket_ and buffer_
 * belong to the current dialogue, and send() resets both first.
 */
#include "messaging/smtp.h"

#include "messaging/netwait.h"

#include <QDateTime>
#include <QHostInfo>
#include <QLocale>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>

namespace Messaging {

namespace {

// Control characters become blanks first, because a CR or LF in the subject would end the header
// line and begin another. Pure ASCII goes out as it is; other text becomes a Base64 encoded word,
// so "é" (bytes C3 A9) gives "=?UTF-8?B?w6k=?=".
QByteArray HeaderText(const QString &text)
{
    QString clean = text;
    for (QChar &c : clean)
        if (c.unicode() < 32 || c.unicode() == 127)
            c = QLatin1Char(' ');
    bool ascii = true;
    for (QChar c : clean)
        ascii = ascii && c.unicode() < 128;
    if (ascii)
        return clean.toLatin1();
    return "=?UTF-8?B?" + clean.toUtf8().toBase64() + "?=";
}

// Quoted-printable of one line of UTF-8 bytes, soft-broken below 76 characters.
QByteArray QuotedPrintableLine(const QByteArray &line)
{
    QByteArray out;
    int column = 0;
    for (int i = 0; i < line.size(); ++i) {
        const auto b = static_cast<unsigned char>(line[i]);
        // A blank or tab at the end of a line must be escaped ("=20", "=09"), since
        // quoted-printable decoders drop trailing white space.
        const bool last = i == line.size() - 1;
        QByteArray piece;
        if ((b >= 33 && b <= 126 && b != '=') || ((b == ' ' || b == '\t') && !last))
            piece = QByteArray(1, char(b));
        else
            piece = "=" + QByteArray::number(b, 16).toUpper().rightJustified(2, '0');
        // 75 characters and the "=" of the soft break make the permitted 76. An escape is never
        // cut: at column 73, "=C3" would reach 76, so the break goes before it.
        if (column + piece.size() > 75) {
            out += "=\r\n";
            column = 0;
        }
        out += piece;
        column += int(piece.size());
    }
    return out;
}

} // namespace

SmtpClient::SmtpClient() = default;

SmtpClient::~SmtpClient() { delete socket_; }

void SmtpClient::addCaCertificates(const QByteArray &pem) { extraCa_ += pem; }

bool SmtpClient::isClosed() const { return !socket_ || socket_->state() == QAbstractSocket::UnconnectedState; }

// Accepts "host", "host:port", "[address]" and "[address]:port". "[::1]:2525" gives host "::1" and
// port 2525; a missing or empty port gives 25. host and port may already be changed when the
// result is false.
bool SmtpClient::SplitServer(const QString &server, QString &host, quint16 &port)
{
    const QString s = server.trimmed();
    port = 25;
    if (s.isEmpty())
        return false;
    QString portText;
    if (s.startsWith(QLatin1Char('['))) {
        const qsizetype close = s.indexOf(QLatin1Char(']'));
        if (close < 0)
            return false;
        host = s.mid(1, close - 1);
        const QString rest = s.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(QLatin1Char(':')))
                return false;
            portText = rest.mid(1);
        }
    } else if (s.count(QLatin1Char(':')) == 1) {
        host = s.section(QLatin1Char(':'), 0, 0);
        portText = s.section(QLatin1Char(':'), 1);
    } else {
        // No colon, or several: the whole text is the host, so a bare IPv6 address is not cut at
        // its last colon.
        host = s;
    }
    if (!portText.isEmpty()) {
        bool ok = false;
        const uint p = portText.toUInt(&ok);
        if (!ok || p == 0 || p > 65535)
            return false;
        port = quint16(p);
    }
    for (QChar c : host)
        if (c.isSpace() || c.unicode() < 32 || c == QLatin1Char('/'))
            return false;
    return !host.isEmpty();
}

// The address is put between angle brackets in both the SMTP commands and the mail headers, so
// blanks, control characters and brackets, which would end it early, are refused. Exactly one "@"
// is needed, with something on both sides.
bool SmtpClient::IsSafeAddress(const QString &address)
{
    if (address.count(QLatin1Char('@')) != 1 || address.startsWith(QLatin1Char('@'))
        || address.endsWith(QLatin1Char('@')))
        return false;
    for (QChar c : address)
        if (c.unicode() < 33 || c.unicode() == 127 || c == QLatin1Char('<') || c == QLatin1Char('>'))
            return false;
    return true;
}

QByteArray SmtpClient::FormatData(const MailMessage &m, const QByteArray &date)
{
    QByteArray data;
    data += "From: <" + m.from.toUtf8() + ">\r\n";
    data += "To: <" + m.to.toUtf8() + ">\r\n";
    data += "Subject: " + HeaderText(m.subject) + "\r\n";
    data += "Date: " + date + "\r\n";
    data += "MIME-Version: 1.0\r\n";
    data += "Content-Type: text/plain; charset=UTF-8\r\n";
    data += "Content-Transfer-Encoding: quoted-printable\r\n";
    data += "\r\n";
    QString text = m.text;
    // Both line-end forms are reduced to LF so that the split below sees one separator; each line
    // gets its CR LF back at the end of the loop.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QList<QByteArray> lines = text.toUtf8().split('\n');
    for (const QByteArray &line : lines) {
        QByteArray encoded = QuotedPrintableLine(line);
        // every line that begins with a dot gets another, soft-broken lines included
        QByteArray stuffed;
        // Splitting at LF leaves the CR of a soft break on its part, so joining with LF restores
        // the break. Without the extra dot, a line holding just "." would end the message early.
        for (const QByteArray &part : encoded.split('\n')) {
            if (!stuffed.isEmpty())
                stuffed += '\n';
            stuffed += part.startsWith('.') ? "." + part : part;
        }
        data += stuffed + "\r\n";
    }
    return data;
}

// Always returns false, so callers can write "return fail(...)". The socket may be absent, as when
// send() rejects its arguments, and leftover reply bytes are dropped with the connection.
bool SmtpClient::fail(const QString &why)
{
    error_ = why;
    if (socket_) {
        socket_->abort();
        socket_->deleteLater();
        socket_ = nullptr;
    }
    buffer_.clear();
    return false;
}

// Takes one whole reply off buffer_ and leaves later bytes for the next call. Of "250-a", "250 b"
// the first line is passed over and the second ends the reply, with code 250. False on a timeout,
// a closed connection or a code that is not a number.
bool SmtpClient::readReply(QByteArray &reply, int &code)
{
    reply.clear();
    for (;;) {
        // a complete reply ends with a line "ddd text" (a blank, not a dash, after the code)
        qsizetype start = 0;
        // Scans from the start of the buffer on each round, because a reply can arrive in pieces.
        for (;;) {
            const qsizetype end = buffer_.indexOf("\r\n", start);
            if (end < 0)
                break;
            const QByteArray line = buffer_.mid(start, end - start);
            start = end + 2;
            if (line.size() < 3)
                continue;
            if (line.size() == 3 || line[3] == ' ') {
                reply = buffer_.left(start);
                buffer_.remove(0, start);
                bool ok = false;
                code = line.left(3).toInt(&ok);
                return ok;
            }
        }
        // Checked after the scan, so a reply that came just before the server closed is still
        // used.
        if (!socket_ || socket_->state() != QAbstractSocket::ConnectedState)
            return false;
        const bool more = WaitNetwork(
            [this] {
                return !socket_ || socket_->bytesAvailable() > 0 || socket_->state() != QAbstractSocket::ConnectedState;
            },
            timeoutMs_);
        if (!socket_ || !more)
            return false;
        buffer_ += socket_->readAll();
        if (buffer_.size() > 1 << 20)
            return false; // no reply of ours is that long
    }
}

namespace {
// The command as the user reads it in a failure: whole (it holds no secret: the addresses are
// the user's own), the greeting and the message's end by name.
QString CommandName(const QByteArray &line)
{
    if (line.isEmpty())
        return QStringLiteral("the connection");
    if (line == ".")
        return QStringLiteral("the message");
    return QString::fromUtf8(line);
}
} // namespace

// An empty line sends nothing and just waits, which is how the greeting is read. expectClass is
// the first digit of the code: 354 / 100 is 3, the class DATA needs.
bool SmtpClient::command(const QByteArray &line, int expectClass, QByteArray *reply)
{
    if (!line.isEmpty()) {
        socket_->write(line + "\r\n");
    }
    QByteArray r;
    int code = 0;
    if (!readReply(r, code))
        return fail(QStringLiteral("no answer to %1").arg(CommandName(line)));
    if (reply)
        *reply = r;
    if (code / 100 != expectClass)
        return fail(QStringLiteral("the server refused %1: %2").arg(CommandName(line), QString::fromUtf8(r).trimmed()));
    return true;
}

bool SmtpClient::send(const QString &server, const MailMessage &m)
{
    error_.clear();
    encrypted_ = false;
    buffer_.clear();
    delete socket_;
    socket_ = nullptr;

    QString host;
    quint16 port = 25;
    if (!SplitServer(server, host, port))
        return fail(QStringLiteral("no SMTP server"));
    if (!IsSafeAddress(m.from))
        return fail(QStringLiteral("the sender address is not usable"));
    if (!IsSafeAddress(m.to))
        return fail(QStringLiteral("the recipient address is not usable"));

    socket_ = new QSslSocket;
    if (!extraCa_.isEmpty()) {
        QSslConfiguration conf = socket_->sslConfiguration();
        QList<QSslCertificate> cas = conf.caCertificates();
        cas += QSslCertificate::fromData(extraCa_, QSsl::Pem);
        conf.setCaCertificates(cas);
        socket_->setSslConfiguration(conf);
    }
    // The name the server's certificate is checked against once encryption starts.
    socket_->setPeerVerifyName(host);
    socket_->connectToHost(host, port);
    if (!WaitNetwork(
            [this] {
                return socket_->state() == QAbstractSocket::ConnectedState
                    || socket_->state() == QAbstractSocket::UnconnectedState;
            },
            timeoutMs_)
        || socket_->state() != QAbstractSocket::ConnectedState)
        return fail(QStringLiteral("cannot reach %1").arg(server));

    if (!command({}, 2))
        return false;
    QByteArray me = QHostInfo::localHostName().toLatin1();
    if (me.isEmpty() || me.contains(' '))
        me = "localhost";
    QByteArray features;
    // Not sent through command(), because there a 5xx answer would drop the connection and leave
    // no chance to try HELO.
    socket_->write("EHLO " + me + "\r\n");
    int code = 0;
    if (!readReply(features, code))
        return fail(QStringLiteral("no answer to EHLO"));
    if (code / 100 == 5) {
        // a server that does not know EHLO gets HELO, and then offers no extensions
        features.clear();
        if (!command("HELO " + me, 2))
            return false;
    } else if (code / 100 != 2) {
        return fail(QStringLiteral("the server refused EHLO: %1").arg(QString::fromUtf8(features).trimmed()));
    }
    const bool offersTls = features.toUpper().contains("STARTTLS");
    if (offersTls && QSslSocket::supportsSsl()) {
        if (!command("STARTTLS", 2))
            return false;
        socket_->startClientEncryption();
        if (!WaitNetwork(
                [this] { return socket_->isEncrypted() || socket_->state() != QAbstractSocket::ConnectedState; },
                timeoutMs_)
            || !socket_->isEncrypted()) {
            const QString why = socket_->sslHandshakeErrors().isEmpty()
                ? socket_->errorString()
                : socket_->sslHandshakeErrors().first().errorString();
            return fail(QStringLiteral("the secure connection failed: %1").arg(why));
        }
        encrypted_ = true;
        // What the server said before encryption no longer counts after STARTTLS, so the greeting
        // is repeated.
        if (!command("EHLO " + me, 2))
            return false;
    }
    if (!command("MAIL FROM:<" + m.from.toUtf8() + ">", 2))
        return false;
    if (!command("RCPT TO:<" + m.to.toUtf8() + ">", 2))
        return false;
    if (!command("DATA", 3))
        return false;
    const QDateTime now = QDateTime::currentDateTime();
    const int offset = now.offsetFromUtc() / 60;
    // The C locale keeps day and month names English, as mail dates require. The sign is taken
    // apart from the digits: -210 minutes gives "-0330", and -30 keeps its minus as "-0030".
    const QByteArray date = QLocale::c().toString(now, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")).toLatin1()
        + (offset < 0 ? "-" : "+") + QByteArray::number(qAbs(offset) / 60).rightJustified(2, '0')
        + QByteArray::number(qAbs(offset) % 60).rightJustified(2, '0');
    socket_->write(FormatData(m, date));
    // FormatData() ends with CR LF, so this dot stands alone on its line and closes the message.
    if (!command(".", 2))
        return false;
    // The message is taken: the caller is told at once, so that it can strike the message off
    // before anything else happens (a kill from here on must not send it again). The goodbye
    // goes out on its own; its answer is not waited for, and the connection ends when the
    // server closes it or after a few seconds.
    QSslSocket *done = socket_;
    // Giving up the pointer makes isClosed() true and keeps the destructor and the next send()
    // from deleting a socket that is still saying goodbye.
    socket_ = nullptr;
    done->write("QUIT\r\n");
    QObject::connect(done, &QAbstractSocket::disconnected, done, &QObject::deleteLater);
    // With done as the context, the timer does nothing if the socket was deleted earlier.
    QTimer::singleShot(5000, done, [done] {
        done->abort();
        done->deleteLater();
    });
    done->disconnectFromHost();
    return true;
}

} // namespace Messaging
