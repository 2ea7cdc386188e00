/*
 * Fetches a mirror's or the version server's "/Ver.asp", cuts the version, books stamp, message id
 * and tips out of its text, and acts on them. CheckServerVersion drives the flow: it gets the
 * page, decodes it, parses it with ReadVersionReply and then handles newer version, books,
 * one-time message and tips in that order, where an early return leaves the later steps undone.
 * The saved settings "CheckFireWall", "BooksVersion" and "OTM" carry what the user has already
 * been told from one check to the next. ShowOneTimeMessage shares the message id and the
 * pageShown_ flag with that check, while Upgrade only makes the offer and does not test the
 * version itself.
 */
#include "online/versioncheck.h"

#include "core/helpers/sitenotice.h"
#include "core/common.h"
#include "core/log.h"
#include "online/http.h"
#include "online/onlinestamps.h"
#include "platform/system/clock.h"
#include "platform/system/codepage.h"
#include "platform/system/internet.h"
#include "platform/system/paths.h"
#include "platform/system/profilefile.h"
#include "platform/system/savefile.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStringDecoder>

namespace Online {

namespace {

// The 5 characters that begin `after` characters past the marker's start, up to a line end,
// trimmed (a shorter value on its own line is read as it stands).
std::optional<QString> field(const QString &body, const QString &marker, int after)
{
    // Only the first match counts, and the distance `after` covers the marker plus one separator.
    // For "Version=4.63" and a line end, with 8, the five characters taken are "4.63" and the CR,
    // which the cut below removes.
    const qsizetype at = body.indexOf(marker);
    if (at < 0)
        return std::nullopt;
    QString value = body.mid(at + after, 5);
    const qsizetype end = value.indexOf(QRegularExpression(QStringLiteral("[\\r\\n]")));
    if (end >= 0)
        value.truncate(end);
    return value.trimmed();
}

std::optional<double> number(const QString &text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

QString connectionHint(bool arabic)
{
    return arabic ? QStringLiteral("مشكلة بالانترنت\r\nفحص الحائط الناري والموقع؟")
                  : QStringLiteral("Internet is Unreachable!\r\nCheck Proxy/Firewall and Site?");
}

// Tips.txt: one tip a line, CR LF, UTF-8 (the main window reads either that or the Arabic code
// page); replaced whole or not at all.
bool writeTips(const QStringList &tips)
{
    QByteArray data;
    for (const QString &t : tips)
        data += t.toUtf8() + "\r\n";
    QString why;
    if (!Platform::saveWhole(Platform::Paths::inProgram(QStringLiteral("TIPS.txt")), data, &why)) {
        Common::WriteLog(QStringLiteral("Tips not saved: ") + why);
        return false;
    }
    return true;
}

// The page is UTF-8, or the Arabic code page of older servers.
QString pageText(const QByteArray &body)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Assigning to a QString makes the decoding happen here; decode() by itself returns a lazy
    // object, and hasError() below would then be asked before any byte was read. The Stateless
    // flag makes a sequence cut off at the end of the body count as an error too.
    QString text = utf8.decode(body);
    return utf8.hasError() ? Platform::fromAnsi(body) : text;
}

} // namespace

QStringList SplitTips(const QString &block)
{
    QString text = block;
    // CR LF goes first so that a pair becomes one comma, and lone CR or LF follow. The block "a,
    // b", an empty line and "c" thus gives three tips: a, b, c. A comma inside a sentence also
    // parts it into two tips.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(","));
    text.replace(u'\r', u',');
    text.replace(u'\n', u',');
    QStringList tips;
    for (const QString &item : text.split(u',')) {
        const QString tip = item.trimmed();
        if (tip.isEmpty())
            continue;
        tips << tip;
        if (tips.size() >= MaxTips)
            break;
    }
    return tips;
}

VersionReply ReadVersionReply(const QString &body, bool arabic)
{
    VersionReply r;
    if (const auto v = field(body, QStringLiteral("Version"), 8)) {
        r.hasVersion = true;
        r.version = *v;
    }
    if (const auto b = field(body, QStringLiteral("BooksStamp"), 11))
        r.booksStamp = number(*b);
    const qsizetype otm = body.indexOf(QStringLiteral("OTM:"));
    if (otm >= 0) {
        // The id is what lies between the colon and the bracket: in "[OTM:12]" the marker is at 1
        // and the bracket at 7, so 7 - 1 - 4 = 2 characters, "12". "OTM:]" gives an empty id,
        // which is not the same as no id.
        const qsizetype close = body.indexOf(u']', otm + 4);
        if (close >= 0)
            r.otm = body.mid(otm + 4, close - otm - 4).trimmed();
    }
    const QString marker = arabic ? QStringLiteral("Arabic:") : QStringLiteral("English:");
    const qsizetype start = body.indexOf(marker);
    if (start >= 0) {
        const qsizetype from = start + marker.size();
        // END: is looked for only after the chosen marker, so the end of the other language's
        // block, standing earlier in the page, is not taken for this one's. A block with nothing
        // in it gives an empty list, not a missing one.
        const qsizetype end = body.indexOf(QStringLiteral("END:"), from);
        if (end >= 0)
            r.tips = SplitTips(body.mid(from, end - from));
    }
    return r;
}

bool IsNewerVersion(const QString &version)
{
    const auto server = number(version.trimmed());
    // Both sides are compared as decimal numbers and must differ: if this program is 4.63, a
    // published 4.7 is newer and 4.63 is not.
    return server && *server > Common::AppVersion.toDouble();
}

qint32 CheckSite(const QString &site, const Proxy &proxy)
{
    Common::WriteLog(QStringLiteral("CheckSite Entered"));
    const QString url = site + QStringLiteral("/Ver.asp");
    qint32 result = -1;
    // the request goes through the proxy when one is given, so the proxy is what must be
    // reachable: the site itself may be reachable only through it
    QString probe = url;
    bool portOk = false;
    const uint proxyPort = proxy.port.trimmed().toUInt(&portOk);
    // A port that is no number, or is outside 1 to 65535, leaves the probe on the site's own
    // address. A set proxy with port "8080" is probed as its host followed by ":8080/".
    if (proxy.isSet() && portOk && proxyPort > 0 && proxyPort <= 65535)
        probe = QStringLiteral("http://%1:%2/").arg(proxy.host.trimmed()).arg(proxyPort);
    if (CheckiNet::CheckConnection(probe)) {
        QElapsedTimer clock;
        // The clock starts after the reachability probe, so mirrors are measured by the GET alone.
        // When the probe fails, no GET is made and result keeps its starting -1.
        clock.start();
        const Reply reply = Get(url, MirrorTimingTimeout, proxy);
        const qint64 elapsed = clock.elapsed();
        if (!reply.usable())
            result = -1;
        else if (!reply.body.contains("Version"))
            result = -2;
        else
            result = static_cast<qint32>(elapsed);
    }
    Common::WriteLog(QStringLiteral("CheckSite Exit"));
    return result;
}

QString OneTimeMessagePage(const QString &mirrorSite, const QString &id, bool arabic)
{
    // A base from the ini file is used as it stands, so it must bring its own closing slash; only
    // the fallback adds one. With id "12" in English the page name becomes "12E.html".
    QString base = Platform::ProfileFile(Platform::Paths::inProgram(QStringLiteral("Rovuzu.ini")))
                       .read(QStringLiteral("Mirrors"), QStringLiteral("OneTimeMessages"), QString())
                       .trimmed();
    if (base.isEmpty())
        base = mirrorSite + QStringLiteral("/OTM/");
    return base + id + (arabic ? QStringLiteral("A") : QStringLiteral("E")) + QStringLiteral(".html");
}

QString DownloadPage(const QString &mirrorSite)
{
    return mirrorSite + QStringLiteral("/index.asp?lang=en&page=download");
}

bool VersionCheck::CheckServerVersion(bool manual)
{
    ChecksHost &host = host_;
    const bool arabic = online_.OpArabic();
    Common::WriteLog(QStringLiteral("Check Server Version"));
    const auto exit = [](bool result) {
        Common::WriteLog(QStringLiteral("Check Server Version Exit"));
        return result;
    };
    const auto error = [] {
        Common::WriteLog(QStringLiteral("Check Server Version Error"));
        return false;
    };
    if (!host.AccessInternet() && !manual)
        return false;
    host.MirrorSite();
    const Reply reply = Get(host.VersionServer() + QStringLiteral("/Ver.asp"), DefaultTimeout, online_.proxy());
    const QString body = pageText(reply.body);
    // a page without the version is not the version page (a portal's login page, say)
    if (!reply.usable() || !body.contains(QStringLiteral("Version"))) {
        // The first branch needs both a setting other than 5 and a program that counts itself
        // online. The 5 is stored after every failed check, so while it stays there later failures
        // pass silently unless the user asked for the check.
        if (SettingNumber(QStringLiteral("CheckFireWall"), QStringLiteral("2")) != 5 && host.AccessInternet()) {
            bool timedOut = false;
            if (host.MBox(connectionHint(arabic), 7, 4, 9, QStringLiteral("Internet Connection"), 10000, &timedOut) == 6
                && !timedOut)
                host.ShowSettings();
        } else if (manual) {
            // the user asked: an unreachable site is said, not passed over
            host.MBox(Common::SiteUnreachableText(arabic), 7, 0, 9, QStringLiteral("Upgrade"), -1);
        }
        SaveSetting(QStringLiteral("CheckFireWall"), QStringLiteral("5"));
        return exit(false);
    }
    const VersionReply r = ReadVersionReply(body, arabic);
    // The stamp is tested before any member is changed, so a page without a readable one leaves
    // ServerVersion, ServerBooksStamp and the "CheckVersion" stamp as they were. The caller gets
    // false just as for "not newer"; only the log tells the two apart.
    if (!r.booksStamp)
        return error();
    ServerVersion = r.version;
    ServerBooksStamp = *r.booksStamp;
    SaveStamp(QStringLiteral("CheckVersion"), Platform::clock().now());
    // A newer version ends the check here, so books, message and tips wait for a check that finds
    // the program up to date.
    if (IsNewerVersion(ServerVersion))
        return exit(true);

    if (manual)
        host.MBox(arabic ? QStringLiteral("لا يوجد اصدارات جديدة") : QStringLiteral("No Updates Found"), 7, 1, 9,
                  QStringLiteral("Upgrade"), -1);
    // any difference counts: a stamp taken back is news too
    if (SettingNumber(QStringLiteral("BooksVersion")) != ServerBooksStamp) {
        bool timedOut = false;
        const int answer =
            host.MBox(arabic ? QStringLiteral("يوجد كتب جديدة") : QStringLiteral("New Books Can be Added"), 7, 11, 9,
                      QStringLiteral("Upgrade"), 10000, &timedOut);
        if (answer == 6 && !timedOut) {
            // The stamp is saved only on a yes, so a refusal or a box that timed out brings the
            // question back at the next check. QString::number keeps six significant digits,
            // enough for a field of five characters to compare equal when read back.
            SaveSetting(QStringLiteral("BooksVersion"), QString::number(ServerBooksStamp));
            const QString site = host.MirrorSite();
            if (!site.isEmpty())
                host.OpenUrl(site);
        }
    }
    if (!r.otm)
        return error();
    // The member is set before showPage(), which builds the address from it. Any changed id is
    // saved, also "0" or text, but only a positive number shows a page: going from 12 to 13 opens
    // one, going from 13 to 0 just records it.
    OneTimeMessageID = *r.otm;
    if (OneTimeMessageID != Setting(QStringLiteral("OTM"))) {
        if (number(OneTimeMessageID).value_or(0) > 0)
            showPage();
        SaveSetting(QStringLiteral("OTM"), OneTimeMessageID);
    }
    // a reply without the block, or with the block cut short, leaves the tips as they are
    if (r.tips && !r.tips->isEmpty() && writeTips(*r.tips))
        host.SetTips(*r.tips);
    return exit(false);
}

void VersionCheck::showPage()
{
    ChecksHost &host = host_;
    const QString site = host.MirrorSite();
    if (site.isEmpty())
        return;
    host.ShowWebView(OneTimeMessagePage(site, OneTimeMessageID, online_.OpArabic()));
    // Set only once a page has really been handed to the web view; ShowOneTimeMessage relies on
    // this to tell whether its own check has already shown one.
    pageShown_ = true;
}

void VersionCheck::ShowOneTimeMessage()
{
    // Cleared before the check so that a page shown by some earlier check does not suppress this
    // one. An empty id, "0" and text that is no number all read as 0 and cause a new check, which
    // runs as not manual and so brings no "No Updates Found" box.
    pageShown_ = false;
    if (number(OneTimeMessageID).value_or(0) == 0)
        CheckServerVersion(false);
    // the check has just shown a new id's page: a second showing would be a second browser tab
    if (pageShown_)
        return;
    if (number(OneTimeMessageID).value_or(0) <= 0) {
        // asked for by the user: said, not left to silence
        const bool arabic = online_.OpArabic();
        host_.MBox(arabic ? QStringLiteral("لا توجد رسالة من موقع البرنامج الآن.")
                          : QStringLiteral("The program's site has no message for you now."),
                   7, 1, 9, QStringLiteral("OneTimeMessage"), -1);
        return;
    }
    showPage();
}

bool VersionCheck::Upgrade()
{
    ChecksHost &host = host_;
    const bool arabic = online_.OpArabic();
    Common::WriteLog(QStringLiteral("Upgrade Check"));
    host.OpenApp();
    bool timedOut = false;
    const int answer = host.MBox(arabic ? QStringLiteral("يوجد اصدار جديد من البرنامج، تحديث ؟")
                                        : QStringLiteral("New Version Found, Upgrade ?"),
                                 7, 3, 9, QStringLiteral("Upgrade Qorvi"), 15000, &timedOut);
    bool opened = false;
    if (answer == 6 && !timedOut) {
        const QString site = host.MirrorSite();
        // An empty mirror site stops before OpenUrl, so no address without a host is opened and
        // the result stays false.
        opened = !site.isEmpty() && host.OpenUrl(DownloadPage(site));
    }
    Common::WriteLog(QStringLiteral("Upgrade Exit"));
    return opened;
}

} // namespace Online
