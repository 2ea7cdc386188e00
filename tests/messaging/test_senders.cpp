// The two senders against real peers on 127.0.0.1: the SMTP server receives a readable Arabic
// and English mail, dot lines intact, over STARTTLS when offered; the web SMS service receives
// the two POSTs with every field encoded and the sign-in cookie carried.
#include "messaging/failuretext.h"
#include "messaging/smtp.h"
#include "messaging/websms.h"
#include "peers.h"

#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QSslSocket>

#include <gtest/gtest.h>

using namespace Messaging;

namespace {

// Apart from the bad input test, each test starts a Peer in the mode its string selects, stops
// unless the port is non-zero, points one of the two clients at it and then reads back, as JSON
// objects, what the peer recorded. Success is thus judged at the receiving end as well as by the
// client's own result. The size of that list is asserted before an entry is indexed. Mail fixes
// the sender and subject, so the SMTP tests vary only the recipient and the text. Field reads one
// form value out of a recorded web post.
MailMessage Mail(const QString &to, const QString &text)
{
    return {QStringLiteral("me@example.org"), to, QStringLiteral("Qorvi - Rovuzu Times"), text};
}

TEST(Smtp, AnArabicAndEnglishMessageArrivesWholeWithItsDotLines)
{
    Peer server(QStringLiteral("smtp"));
    ASSERT_NE(server.port(), 0);
    SmtpClient client;
    client.setTimeout(10000);
    // In SMTP a line holding a lone dot ends the mail, and the receiver strips one leading dot
    // from other lines, so a sender must double every leading dot. Sent raw, this text would stop
    // after its first line. It also mixes \n with \r\n and holds letters outside ASCII, which is
    // why the charset is checked below.
    const QString text =
        QStringLiteral("مكة المكرمة/Makkah Fajer 04:12 am\n.\n..two dots\r\nالعشاء 07:45 pm Qibla 0. ");
    ASSERT_TRUE(client.send(server.address(), Mail(QStringLiteral("you@example.org"), text)))
        << qPrintable(client.errorString());
    EXPECT_TRUE(client.isClosed());
    const QList<QJsonObject> got = server.received();
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0][QStringLiteral("from")].toString(), QStringLiteral("me@example.org"));
    EXPECT_EQ(got[0][QStringLiteral("to")].toArray().first().toString(), QStringLiteral("you@example.org"));
    EXPECT_EQ(got[0][QStringLiteral("subject")].toString(), QStringLiteral("Qorvi - Rovuzu Times"));
    EXPECT_EQ(got[0][QStringLiteral("charset")].toString(), QStringLiteral("utf-8"));
    QString body = got[0][QStringLiteral("body")].toString();
    // SMTP lines end in \r\n while the text mixes both kinds, so both sides are brought to \n
    // before comparing. Trimming then ignores the blank at the end of the text and a final line
    // end added on the way; everything between must match exactly.
    body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QString expected = text;
    expected.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    EXPECT_EQ(body.trimmed(), expected.trimmed());
}

TEST(Smtp, ARefusedRecipientClosesTheConnectionAndTheNextSendWorks)
{
    Peer server(QStringLiteral("smtp"));
    ASSERT_NE(server.port(), 0);
    SmtpClient client;
    client.setTimeout(10000);
    // The recipient alone makes the peer refuse. The same client object is used again below, so
    // nothing of this failed conversation may linger in it.
    EXPECT_FALSE(client.send(server.address(), Mail(QStringLiteral("refuse@example.org"), QStringLiteral("x"))));
    EXPECT_TRUE(client.isClosed());
    EXPECT_TRUE(client.errorString().contains(QLatin1String("550"))) << qPrintable(client.errorString());
    // the refused command is named whole, in both languages
    EXPECT_TRUE(client.errorString().startsWith(QLatin1String("the server refused RCPT TO:<refuse@example.org>: 550")))
        << qPrintable(client.errorString());
    // With true, FailureText gives the Arabic wording; the SMTP command and the reply code pass
    // through unchanged, so the user can still quote them.
    EXPECT_TRUE(FailureText(client.errorString(), true)
                    .startsWith(QStringLiteral("رفض الخادم RCPT TO:<refuse@example.org>: 550")))
        << qPrintable(FailureText(client.errorString(), true));
    EXPECT_TRUE(client.send(server.address(), Mail(QStringLiteral("you@example.org"), QStringLiteral("second"))));
    // Two sends but one record: the refused mail left nothing at the peer, and the second one
    // arrived once.
    ASSERT_EQ(server.received().size(), 1);
}

TEST(Smtp, AServerThatRefusesEhloIsGreetedWithHelo)
{
    Peer server(QStringLiteral("smtp-helo"));
    ASSERT_NE(server.port(), 0);
    SmtpClient client;
    client.setTimeout(10000);
    ASSERT_TRUE(client.send(server.address(), Mail(QStringLiteral("you@example.org"), QStringLiteral("old server"))))
        << qPrintable(client.errorString());
    ASSERT_EQ(server.received().size(), 1);
    EXPECT_EQ(server.received()[0][QStringLiteral("body")].toString().trimmed(), QStringLiteral("old server"));
    // The list of extensions, STARTTLS among them, comes in the reply to EHLO. After falling back
    // to HELO there is no such offer, so the mail goes in clear and still counts as sent.
    EXPECT_FALSE(server.received()[0][QStringLiteral("tls")].toBool());
}

TEST(Smtp, BadInputFailsWithoutSending)
{
    SmtpClient client;
    client.setTimeout(3000);
    // nothing listens there
    EXPECT_FALSE(
        client.send(QStringLiteral("127.0.0.1:1"), Mail(QStringLiteral("you@example.org"), QStringLiteral("x"))));
    // A connection that was never made must also leave the client closed.
    EXPECT_TRUE(client.isClosed());
    EXPECT_FALSE(client.send(QString(), Mail(QStringLiteral("you@example.org"), QStringLiteral("x"))));
    // an address that would add a command or a header is never written
    EXPECT_FALSE(client.send(QStringLiteral("127.0.0.1:1"),
                             Mail(QStringLiteral("you@example.org>\r\nRCPT TO:<x@y"), QStringLiteral("x"))));
    // Nothing listens on that port, so a connection error is the other possible outcome. Finding
    // "recipient" in the text shows that the address itself was rejected. Written as it stands, it
    // would close the bracket early and put a second RCPT TO on a line of its own.
    EXPECT_TRUE(client.errorString().contains(QLatin1String("recipient")));
}

TEST(Smtp, StartTlsIsUsedWhenOfferedAndAnUntrustedServerIsRefused)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS library";
    // Declared before the peer, so it is destroyed after it and the certificate and key files
    // exist for as long as the peer runs.
    QTemporaryDir dir;
    const QString cert = dir.filePath(QStringLiteral("cert.pem")), key = dir.filePath(QStringLiteral("key.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"),
                   QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"), key,
                   QStringLiteral("-out"), cert});
    // waitForFinished is false when the program could not be started as well as when it runs too
    // long, so a machine without openssl skips the test instead of failing it.
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
        GTEST_SKIP() << "openssl could not make a certificate";
    Peer server(QStringLiteral("smtp"), {cert, key});
    ASSERT_NE(server.port(), 0);

    // This client has not been given the self-signed certificate, so it cannot verify the peer and
    // must give up rather than carry on unencrypted.
    SmtpClient untrusting;
    untrusting.setTimeout(10000);
    EXPECT_FALSE(untrusting.send(server.address(), Mail(QStringLiteral("you@example.org"), QStringLiteral("plain?"))));
    EXPECT_TRUE(untrusting.isClosed());
    EXPECT_TRUE(server.received().isEmpty()); // never sent in clear after the offer

    SmtpClient client;
    client.setTimeout(10000);
    QFile pem(cert);
    ASSERT_TRUE(pem.open(QIODevice::ReadOnly));
    // A self-signed certificate is its own issuer, so adding it as a CA is enough for verification
    // to succeed.
    client.addCaCertificates(pem.readAll());
    ASSERT_TRUE(client.send(server.address(), Mail(QStringLiteral("you@example.org"), QStringLiteral("secret times"))))
        << qPrintable(client.errorString());
    EXPECT_TRUE(client.wasEncrypted());
    const QList<QJsonObject> got = server.received();
    ASSERT_EQ(got.size(), 1);
    // The peer's view of the encryption, checked apart from the client's wasEncrypted, so the two
    // must agree.
    EXPECT_TRUE(got[0][QStringLiteral("tls")].toBool());
}

// Each field maps to an array of values, of which the first is returned. A missing field gives an
// empty string, so comparing it with expected text fails cleanly.
QString Field(const QJsonObject &post, const char *name)
{
    return post[QStringLiteral("fields")].toObject()[QString::fromLatin1(name)].toArray().first().toString();
}

TEST(WebSms, TwoPostsWithEncodedFieldsAndTheSignInCookie)
{
    Peer service(QStringLiteral("web"));
    ASSERT_NE(service.port(), 0);
    WebSms web;
    web.setTimeout(10000);
    WebSmsRequest r;
    r.service = QStringLiteral("http://127.0.0.1:%1/").arg(service.port());
    r.user = QStringLiteral("ali");
    // Three of these characters have a meaning in a form body. Unencoded,
    // loginpassword=p&ss=word+1 would be read as the password "p" and a second field ss holding
    // "word 1".
    r.password = QStringLiteral("p&ss=word+1");
    r.number = QStringLiteral("962790000000");
    r.text = QStringLiteral("عمان Fajer 04:12 & more");
    ASSERT_TRUE(web.send(r)) << qPrintable(web.errorString());
    const QList<QJsonObject> got = service.received();
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0][QStringLiteral("path")].toString(), QStringLiteral("/Login.asp?Action=Delete"));
    EXPECT_EQ(Field(got[0], "loginuserid"), QStringLiteral("ali"));
    EXPECT_EQ(Field(got[0], "loginpassword"), QStringLiteral("p&ss=word+1"));
    EXPECT_EQ(Field(got[0], "login"), QStringLiteral("Sing In"));
    EXPECT_EQ(got[0][QStringLiteral("agent")].toString(), QStringLiteral("Qorvi Rovuzu"));
    EXPECT_EQ(got[1][QStringLiteral("path")].toString(), QStringLiteral("/default2.asp"));
    // The second post must bring back the session cookie of the first exchange. Only a part of the
    // header is compared, so other cookies may stand beside it.
    EXPECT_TRUE(got[1][QStringLiteral("cookie")].toString().contains(QLatin1String("session=s1")));
    EXPECT_EQ(Field(got[1], "mobilenumber"), QStringLiteral("962790000000"));
    // the text in the Arabic code page, blanks as "+"
    EXPECT_EQ(Field(got[1], "message"), QStringLiteral("عمان Fajer 04:12 & more"));
    // The raw body is checked because the decoded field hides which bytes were sent. Each of the
    // four Arabic letters is one byte here, DA E3 C7 E4, where UTF-8 would need two; the colon
    // becomes %3A and the text's own ampersand %26.
    EXPECT_TRUE(got[1][QStringLiteral("body")].toString().contains(
        QLatin1String("&message=%DA%E3%C7%E4+Fajer+04%3A12+%26+more&")));
    EXPECT_EQ(Field(got[1], "SendSMS"), QStringLiteral("Send SMS"));
}

TEST(WebSms, ARefusedSignInOrSendFails)
{
    Peer service(QStringLiteral("web"));
    ASSERT_NE(service.port(), 0);
    WebSms web;
    web.setTimeout(10000);
    WebSmsRequest r;
    // No slash at the end this time, unlike the test above; both forms of the address have to
    // work.
    r.service = QStringLiteral("http://127.0.0.1:%1").arg(service.port());
    r.user = QStringLiteral("bad");
    r.password = QStringLiteral("x");
    r.number = QStringLiteral("1");
    r.text = QStringLiteral("t");
    EXPECT_FALSE(web.send(r));
    EXPECT_EQ(service.received().size(), 1); // no send after a refused sign-in
    r.user = QStringLiteral("ali");
    r.number = QStringLiteral("000");
    EXPECT_FALSE(web.send(r));
    // One post from the refused sign-in plus two from this call: it signs in again, gets through,
    // and the number then makes the send itself fail.
    EXPECT_EQ(service.received().size(), 3);
    // an address that is not http or https is never asked
    r.service = QStringLiteral("file:///etc/passwd");
    EXPECT_FALSE(web.send(r));
    EXPECT_TRUE(WebSms::BaseAddress(QStringLiteral("https://sms.example.org")).startsWith(QLatin1String("https://")));
    // An empty result is how BaseAddress reports a scheme it does not accept.
    EXPECT_TRUE(WebSms::BaseAddress(QStringLiteral("ftp://x")).isEmpty());
}

} // namespace
