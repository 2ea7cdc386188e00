// What a mail server and the web SMS service answer the notifier: any reply ends the exchange
// with a result and a closed connection. A send counts as done only when the server said so.
#include "messaging/smtp.h"
#include "messaging/websms.h"

#include "fuzzhome.h"
#include "loopbackpeer.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::start();
    static Fuzz::LoopbackPeer peer;
    peer.answer(data, size);
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    Messaging::SmtpClient mail;
    mail.setTimeout(2000);
    const Messaging::MailMessage m{QStringLiteral("rovuzu@example.org"), QStringLiteral("user@example.org"),
                                   QStringLiteral("صلاة الفجر"), QStringLiteral("Fajr 04:12\n.\nالفجر")};
    const bool sent = mail.send(QStringLiteral("127.0.0.1:%1").arg(peer.port()), m);
    // the message goes only after the server's go-ahead for the data
    if ((sent && !bytes.contains("354")) || !mail.isClosed())
        std::abort();

    Messaging::WebSms sms;
    sms.setTimeout(2000);
    Messaging::WebSmsRequest q;
    q.service = QStringLiteral("http://127.0.0.1:%1").arg(peer.port());
    q.user = QStringLiteral("user");
    q.password = QStringLiteral("p&ss=word");
    q.number = QStringLiteral("0551234567");
    q.text = QStringLiteral("الفجر 04:12");
    if (sms.send(q) && !bytes.contains("has been sent"))
        std::abort();
    return 0;
}
