/*
 * Collects facts about the program, the system and the chosen city, joins them with the user's
 * rating and note into one form body, and posts that body to the feedback server. CurrentFacts()
 * reads the facts, EvaluationBody() only formats what it is given, and SendEvaluation() posts a
 * finished body without looking into it, so the three steps can be changed apart as long as the
 * field layout stays the same.
 */
#include "online/evaluation.h"

#include "core/common.h"
#include "core/helpers/text.h"
#include "core/log.h"
#include "online/checkshost.h"
#include "online/http.h"
#include "online/onlinestamps.h"
#include "platform/devices/machineid.h"
#include "platform/system/osinfo.h"

namespace Online {

QString ProgramVersionFact(bool sqlServer)
{
    // Version 5.1 with revision 3 gives "5.1.3.SQL" on SQL Server and "5.1.3.MDB" otherwise.
    return Common::AppVersion + u'.' + QString::number(Common::AppRevision)
        + (sqlServer ? QStringLiteral(".SQL") : QStringLiteral(".MDB"));
}

InstallationFacts CurrentFacts(ChecksHost &host)
{
    InstallationFacts f;
    f.machineId = AuthID::GetMachineID();
    f.version = ProgramVersionFact(Common::IsSQLServer != 0);
    const OSDescription os = mOS::GetOSInfo(false);
    f.osName = os.Name;
    f.editionExtra = os.EditionExtra;
    f.edition = os.Edition;
    f.servicePack = os.ServicePack;
    f.bits = os.Bits;
    f.runTimes = Setting(QStringLiteral("RunTimes"));
    f.country = host.CurrentCountry();
    f.city = host.CurrentCityName();
    return f;
}

namespace {
// The server reads a line break as the pair "^^" (each of CR and LF becomes "^"); a text box here
// ends its lines with LF alone, so every line end is made CR LF before it is encoded.
QString CrLfLines(const QString &text)
{
    // Existing CR LF pairs are reduced to LF first; otherwise the last step would turn each pair
    // into CR CR LF. A text mixing CR LF, CR and LF ends up with CR LF at each break.
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    return t.replace(u'\n', QLatin1String("\r\n"));
}
} // namespace

QByteArray EvaluationBody(const EvaluationForm &form, const InstallationFacts &facts)
{
    using Common::URLEncode;
    const QString email = form.email.trimmed();
    QString body = QStringLiteral("ID=") + facts.machineId;
    body += QStringLiteral("&Rating=") + QString::number(form.rating);
    body += QStringLiteral("&Email=") + URLEncode(email);
    // From here on everything belongs to the Note field: the items are set apart by "^^", not "&",
    // so the form itself has just the four fields ID, Rating, Email and Note.
    body +=
        QStringLiteral("&Note=") + URLEncode(CrLfLines(form.note.trimmed()) + QStringLiteral("^^UserEmail=") + email);
    body += QStringLiteral("^^QorviVer=") + facts.version;
    // The dots stay even when a part is empty, which keeps each part's position: name "Linux",
    // three empty parts and 64 bits give "Linux....64bit".
    body += QStringLiteral("^^WinVer=") + URLEncode(facts.osName) + u'.' + facts.editionExtra + u'.' + facts.edition
        + u'.' + facts.servicePack + u'.' + QString::number(facts.bits) + QStringLiteral("bit");
    body += QStringLiteral("^^Source=") + URLEncode(form.source);
    body += QStringLiteral("^^Runtimes=") + facts.runTimes;
    body += QStringLiteral("^^Country=") + URLEncode(facts.country);
    body += QStringLiteral("^^City=") + URLEncode(facts.city);
    // An address in the form is sent only along with the wish to distribute; otherwise it is left
    // out, even when filled in.
    if (form.distribute) {
        body += QStringLiteral("^^Distribute=1");
        body += QStringLiteral("^^Address=") + URLEncode(CrLfLines(form.address));
    }
    // every character outside ASCII is already %-encoded in the Arabic code page
    return body.toLatin1();
}

// The first entry is the question, the thirteen after it are the answers. Both languages keep the
// same order and length, so an index means the same answer in either; change the two lists
// together.
QStringList EvaluationSources(bool arabic)
{
    if (arabic)
        return {QStringLiteral("كيف عرفت عن البرنامج؟"),
                QStringLiteral("محركات البحث مثل جوجل"),
                QStringLiteral("شبكة مواقع برامج c|net"),
                QStringLiteral("رابط لدى مواقع اسلامية صديقة"),
                QStringLiteral("منتديات اسلامية"),
                QStringLiteral("اعلانات في الاماكن العامة"),
                QStringLiteral("اعلانات في الصحف"),
                QStringLiteral("اعلانات في الاذاعة والتلفزيون"),
                QStringLiteral("محلات بيع كتب"),
                QStringLiteral("محلات بيع اجهزة حاسوب"),
                QStringLiteral("مدير المدرسة او مكان العمل"),
                QStringLiteral("اخبرني صديق"),
                QStringLiteral("مجلات كمبيوتر"),
                QStringLiteral("غير ذلك ، اذكرها في الملاحظات لطفا")};
    return {QStringLiteral("How did you know about Qorvi?"),
            QStringLiteral("Search Engine like Google"),
            QStringLiteral("c|net software sites"),
            QStringLiteral("link at Islamic site"),
            QStringLiteral("Islamic Forums"),
            QStringLiteral("Brouchore & public Adv"),
            QStringLiteral("Newspaper"),
            QStringLiteral("Radio & TV"),
            QStringLiteral("Bookshop"),
            QStringLiteral("Computer shop"),
            QStringLiteral("School/Work Manager "),
            QStringLiteral("Friend"),
            QStringLiteral("Computer Magazine"),
            QStringLiteral("Other, pls mention in Notes")};
}

EvaluationSent SendEvaluation(ChecksHost &host, OnlineHost &online, const QByteArray &body, QString *why)
{
    // Called for its effect, not its value: it settles the mirror from which FeedbackServer() is
    // then read.
    host.MirrorSite();
    const Reply reply =
        Post(host.FeedbackServer() + QStringLiteral("/Evaluate.asp"), body, DefaultTimeout, online.proxy());
    if (reply.status == 200) {
        // Saved only after a 200, so an evaluation that did not get through leaves the setting as
        // it was.
        SaveSetting(QStringLiteral("Openion"), QStringLiteral("4"));
        return EvaluationSent::Sent;
    }
    Common::WriteLog(QStringLiteral("Evaluation not sent: ")
                     + (reply.status ? QString::number(reply.status) : reply.error));
    // why may be null. It is filled only on this path, so its text means something only with
    // NoReply.
    if (reply.status == 0) {
        // the request itself failed: the sender reports it and keeps what the user wrote
        if (why)
            *why = reply.error.isEmpty() ? QStringLiteral("no reply") : reply.error;
        return EvaluationSent::NoReply;
    }
    // A server answered, but not with 200. The box closes itself after 10 s, and the settings open
    // only when the first button (6) was really pressed; whatever the answer, the result is
    // Failed.
    if (host.AccessInternet()) {
        const bool arabic = online.OpArabic();
        bool timedOut = false;
        if (host.MBox(arabic ? QStringLiteral("مشكلة بالانترنت\r\nفحص الحائط الناري والموقع؟")
                             : QStringLiteral("Internet is Unreachable!\r\nCheck Proxy/Firewall and Site?"),
                      7, 4, 9, QStringLiteral("Internet Connection"), 10000, &timedOut)
                == 6
            && !timedOut)
            host.ShowSettings();
    }
    return EvaluationSent::Failed;
}

} // namespace Online
