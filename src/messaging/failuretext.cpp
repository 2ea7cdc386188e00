/*
 * Turns an English failure sentence into the text shown to the user. English input only gets a
 * capital letter; for Arabic the sentence is matched against a table of patterns, and the captured
 * parts are put into the translation. A sentence the table does not know is shown as it came
 * behind a general Arabic opening, so a new or reworded message in the senders needs a matching
 * entry here.
 */
#include "messaging/failuretext.h"

#include <QRegularExpression>

#include <utility>

namespace Messaging {

QString FailureText(const QString &english, bool arabic)
{
    QString text = english.trimmed();
    // An empty reason gets a sentence that is itself in the table, so it is translated like the
    // others.
    if (text.isEmpty())
        text = QStringLiteral("the message was not sent");
    // Only the first letter changes: "no SMTP server" becomes "No SMTP server".
    if (!arabic)
        return text.left(1).toUpper() + text.mid(1);
    // The senders' own sentences; \1 and \2 are the peer's words, kept as they came.
    static const std::pair<const char *, const char *> table[] = {
        {"the message was not sent", "لم ترسل الرسالة"},
        {"no answer to the connection", "لم يرد الخادم على الاتصال"},
        {"no answer to the message", "لم يرد الخادم على الرسالة"},
        {"no answer to (.*)", "لم يرد الخادم على \\1"},
        {"the server refused the connection: (.*)", "رفض الخادم الاتصال: \\1"},
        {"the server refused the message: (.*)", "رفض الخادم الرسالة: \\1"},
        // the command may hold a colon of its own ("MAIL FROM:<...>"); the reply begins with its code
        {"the server refused (.*?): (\\d{3}.*)", "رفض الخادم \\1: \\2"},
        {"no SMTP server", "لم يحدد خادم البريد"},
        {"the sender address is not usable", "عنوان المرسل غير صالح"},
        {"the recipient address is not usable", "عنوان المستلم غير صالح"},
        {"cannot reach (.*)", "تعذر الوصول إلى \\1"},
        {"the secure connection failed: (.*)", "فشل الاتصال الآمن: \\1"},
        {"no answer from the SMS service", "لم ترد خدمة الرسائل"},
        {"the SMS service's address is not an http or https address", "عنوان خدمة الرسائل ليس عنوان http أو https"},
        {"the sign-in was answered (.*)", "رد الخدمة على تسجيل الدخول: \\1"},
        {"the service did not send the message \\((.*)\\)", "لم ترسل الخدمة الرسالة (\\1)"},
        {"no mobile number", "لم يحدد رقم الجوال"},
        {"an empty message", "الرسالة فارغة"},
        {"The device is not open\\.", "الجهاز غير متصل."},
        {"The number or the message cannot be sent\\.", "لا يمكن إرسال الرقم أو الرسالة."},
        {"The device did not ask for the message\\.", "لم يطلب الجهاز نص الرسالة."},
        {"The device did not take the message\\.", "لم يقبل الجهاز الرسالة."},
        {"The device refused the message: (.*)", "رفض الجهاز الرسالة: \\1"},
        {"The device did not give the message's reference\\.", "لم يعط الجهاز رقم الرسالة."},
        {"The modem stopped answering\\.", "توقف المودم عن الرد."},
        {"The modem went away: the device hung up", "انقطع المودم: فُصل الجهاز أو أُغلق"},
        {"The modem went away: (.*)", "انقطع المودم: \\1"},
        {"The modem is busy sending another message\\.", "المودم مشغول بإرسال رسالة أخرى."},
        {"The device did not answer\\.", "لم يرد الجهاز."},
        {"no device chosen", "لم يحدد الجهاز"},
        {"the time-out must be 1 to 32767 milliseconds", "مدة الانتظار من 1 إلى 32767 ملي ثانية"},
    };
    // The first match wins, so narrow patterns must stand before wide ones: "no answer to the
    // message" would otherwise be taken by "no answer to (.*)" and keep its English words.
    for (const auto &[from, to] : table) {
        // The anchors make the pattern cover the whole sentence, and the option lets (.*) run
        // across the line breaks of a reply of several lines. Letter case counts.
        const QRegularExpression re(QLatin1Char('^') + QString::fromUtf8(from) + QLatin1Char('$'),
                                    QRegularExpression::DotMatchesEverythingOption);
        // For "the server refused MAIL FROM:<x>: 550 no" the first capture is "MAIL FROM:<x>", as
        // the colon inside it has no space and code after it, and the second is "550 no".
        const QRegularExpressionMatch m = re.match(text);
        if (!m.hasMatch())
            continue;
        QString out = QString::fromUtf8(to);
        // A sentence without captures has the last index 0 and skips the loop. Counting down keeps
        // "\1" from being found inside a higher number such as "\10".
        for (int i = m.lastCapturedIndex(); i >= 1; --i)
            out.replace(QStringLiteral("\\%1").arg(i), m.captured(i));
        return out;
    }
    // the words of the system or of a peer, which have no sentence of ours around them
    return QStringLiteral("تعذر الإرسال: ") + text;
}

} // namespace Messaging
