/*
 * Compares the Hijri date on a web page with the program's own calendar and offers to correct the
 * adjustment setting by the days between them. AdjustHijri runs the steps in order: it fetches the
 * page, reads it with the parser that belongs to the site index, has SiteDifference count the days
 * and asks before it changes the setting. The parsers use an exception among themselves for a page
 * that ends too early, catch it and return false, and they fill their result only once both dates
 * are read. The fetch waits in a nested event loop, so other events of the program are handled
 * meanwhile.
 */
#include "calendar/hijricheck.h"

#include "core/calendar/hijri.h"
#include "core/log.h"
#include "platform/numbers/numbers.h"
#include "platform/system/codepage.h"
#include "platform/system/paths.h"
#include "platform/system/savefile.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <cmath>

namespace Calendar {

namespace {

// A page that runs out where a date should stand: the parse fails.
struct OutOfPage {};

// Only 0 to 9 count; Arabic-Indic digits are passed over like letters.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// A position that moves forward through a page. It holds a reference to the text, so the string
// has to outlive it.
class Scanner {
public:
    explicit Scanner(const QString &text) : t_(text) {}
    qsizetype pos = 0;
    void skipNonDigits()
    {
        while (pos < t_.size() && !isDigit(t_[pos]))
            ++pos;
        if (pos >= t_.size())
            throw OutOfPage();
    }
    // A number that reaches the last character of the page throws too, since a page cut off in the
    // middle of a number would look the same.
    void skipDigits()
    {
        while (pos < t_.size() && isDigit(t_[pos]))
            ++pos;
        if (pos >= t_.size())
            throw OutOfPage();
    }
    QString from(qsizetype s) const { return t_.mid(s, pos - s).trimmed(); }

private:
    const QString &t_;
};

// A whole number that fits the date field, or the parse fails.
std::int16_t number(const QString &text)
{
    std::int16_t v = 0;
    if (!Common::CInt(text, v))
        throw OutOfPage();
    return v;
}

// Day before a slash at p: two characters when they read as a number, else one.
std::int16_t dayBefore(const QString &page, qsizetype p)
{
    // With "15/" the two characters read as 15. With ">5/" they are no number, and the one
    // character before the slash gives 5.
    if (p >= 2) {
        std::int16_t v = 0;
        if (Common::CInt(page.mid(p - 2, 2), v))
            return v;
    }
    if (p < 1)
        throw OutOfPage();
    return number(page.mid(p - 1, 1));
}

// day/month/year with the first slash at p; returns the position of the second slash.
qsizetype readNumericDate(const QString &page, qsizetype p, std::int16_t &d, std::int16_t &m, std::int16_t &y)
{
    // Callers pass the result of indexOf straight in, so a missing slash arrives here as -1.
    if (p < 0)
        throw OutOfPage();
    d = dayBefore(page, p);
    const qsizetype q = page.indexOf(u'/', p + 1);
    if (q < 0)
        throw OutOfPage();
    m = number(page.mid(p + 1, q - p - 1));
    // The year is exactly the four characters after the second slash, whatever follows them. That
    // slash is returned so the caller can look for the next date beyond it.
    y = number(page.mid(q + 1, 4));
    return q;
}

} // namespace

// Expects the Hijri date first and the civil date after it, both as day/month/year. From "DateTime
// 5/9/1445 15/3/2024" it reads Hijri 5, 9, 1445 and civil 15, 3, 2024.
bool ParseNumericForm(const QString &page, SiteDate &out)
{
    SiteDate s;
    try {
        qsizetype p = page.indexOf(QLatin1String("DateTime"));
        if (p < 0)
            return false;
        // A -1 from this search is not tested here; readNumericDate turns it into a failed parse.
        p = page.indexOf(u'/', p + 1);
        const qsizetype q = readNumericDate(page, p, s.hDay, s.hMonth, s.hYear);
        readNumericDate(page, page.indexOf(u'/', q + 1), s.gDay, s.gMonth, s.gYear);
    } catch (const OutOfPage &) {
        return false;
    }
    out = s;
    return true;
}

// Expects Hijri day, month name and year, then a dash, then civil day, month name and year. The
// scanner's position carries from one step to the next, so the steps cannot be reordered.
bool ParseWordForm(const QString &page, SiteDate &out)
{
    static const char16_t *hijriMonths[] = {u"محرم",         u"صفر",          u"ربيع الأول", u"ربيع الآخر",
                                            u"جمادى الأولى", u"جمادى الآخرة", u"رجب",        u"شعبان",
                                            u"رمضان",        u"شوال",         u"القعدة",     u"الحجة"};
    static const char16_t *civilMonths[] = {u"يناير", u"فبراير", u"مارس",   u"ابريل",  u"مايو",   u"يونيو",
                                            u"يوليو", u"أغسطس",  u"سبتمبر", u"أكتوبر", u"نوفمبر", u"ديسمبر"};
    SiteDate s;
    try {
        qsizetype p = page.indexOf(QLatin1String("\"date\""));
        if (p < 0)
            return false;
        // Moves past the end of the tag that carries the mark, so digits among its attributes are
        // not taken for the day.
        p = page.indexOf(u'>', p);
        if (p < 0)
            return false;
        Scanner scan(page);
        scan.pos = p;
        const qsizetype g = page.indexOf(QStringLiteral("غرة"), p);
        // The word has to begin within 20 characters of the tag's end; found further on, it
        // belongs to other text. It has three letters, hence the step of 3.
        if (g >= 0 && g - p < 20) {
            s.hDay = 1; // "the first of": whatever number follows is not the day
            scan.pos = g + 3;
        } else {
            scan.skipNonDigits();
            const qsizetype d = scan.pos;
            scan.skipDigits();
            s.hDay = number(scan.from(d));
        }
        // The month name is whatever stands between the day and the first digit of the year.
        qsizetype from = scan.pos;
        scan.skipNonDigits();
        const QString hijriName = scan.from(from);
        // A name only has to occur somewhere in that text, so words around it do no harm.
        for (int i = 0; i < 12; ++i)
            if (hijriName.contains(QString::fromUtf16(hijriMonths[i])))
                s.hMonth = static_cast<std::int16_t>(i + 1); // the last one found counts
        if (!s.hMonth)
            return false;
        from = scan.pos;
        scan.skipDigits();
        s.hYear = number(page.mid(from, 4));
        // Jumping to the dash keeps a number that stands between the Hijri year and the dash from
        // being read as the civil day.
        const qsizetype dash = page.indexOf(u'-', from);
        if (dash < 0)
            return false;
        scan.pos = dash;
        scan.skipNonDigits();
        from = scan.pos;
        scan.skipDigits();
        s.gDay = number(scan.from(from));
        from = scan.pos;
        scan.skipNonDigits();
        const QString civilName = scan.from(from);
        // Unlike the Hijri name, the civil one must be the entire trimmed text between day and
        // year; an added word makes the parse fail.
        for (int i = 0; i < 12 && !s.gMonth; ++i)
            if (civilName == QString::fromUtf16(civilMonths[i]))
                s.gMonth = static_cast<std::int16_t>(i + 1);
        if (!s.gMonth)
            return false;
        from = scan.pos;
        scan.skipDigits();
        s.gYear = number(page.mid(from, 4).trimmed());
    } catch (const OutOfPage &) {
        return false;
    }
    out = s;
    return true;
}

// The result is positive when the program puts the site's Hijri date later than the site does: if
// the site gives it as 11 March and the program as 12 March, the difference is 1. A date out of
// range or a failed conversion gives false and leaves difference unset.
bool SiteDifference(const SiteDate &site, int &difference)
{
    const QDate civil(site.gYear, site.gMonth, site.gDay);
    if (!civil.isValid() || site.hMonth < 1 || site.hMonth > 12 || site.hDay < 1 || site.hDay > 30 || site.hYear < 1
        || site.hYear > 2730)
        return false;
    // The days between two Hijri dates are counted in the program's own calendar, the one every
    // shown date comes from; day 30 of a month of 29 days is the first of the next.
    std::int16_t y = site.hYear, m = site.hMonth, d = site.hDay;
    // The conversion overwrites its arguments with the civil date, so it works on copies of the
    // site's values.
    M_convert::HijriToGregorian(y, m, d);
    const QDate ours(y, m, d);
    if (!ours.isValid())
        return false;
    difference = static_cast<int>(civil.daysTo(ours));
    return true;
}

QString SameDateNotice(const SiteDate &site, bool arabic)
{
    const QString date = QString::number(site.hDay) + QStringLiteral(" - ") + QString::number(site.hMonth)
        + QStringLiteral(" - ") + QString::number(site.hYear);
    return (arabic ? QStringLiteral("التاريخ الهجري ") : QStringLiteral("Hijri Date is ")) + date;
}

// Builds on SameDateNotice, so both messages name the date alike: "Hijri Date is 5 - 9 - 1445 ,
// Difference is -1 Day(s), Fix it ?".
QString DifferenceQuestion(const SiteDate &site, int difference, bool arabic)
{
    if (arabic)
        return SameDateNotice(site, true) + QStringLiteral(" والفرق ") + QString::number(difference)
            + QStringLiteral("\r\n ايام ، تصحيح ؟ ");
    return SameDateNotice(site, false) + QStringLiteral(" , Difference is ") + QString::number(difference)
        + QStringLiteral(" Day(s), Fix it ?");
}

// An address that already names a scheme is kept; FetchPage then refuses any scheme other than
// http and https.
QString SitePageUrl(const QString &site)
{
    const QString s = site.trimmed();
    if (s.contains(QLatin1String("://")))
        return s;
    return QStringLiteral("http://") + s;
}

// Does not return before the reply has finished, grown too large or run out of time. In the
// failing cases the page goes back without status or body.
FetchedPage FetchPage(const QString &url, const QString &proxy, int timeoutMs)
{
    FetchedPage page;
    const QUrl u(url);
    if (!u.isValid() || (u.scheme() != QLatin1String("http") && u.scheme() != QLatin1String("https")))
        return page;
    QNetworkAccessManager manager;
    // The text is split at its last colon into host and port. With no host before the colon, or a
    // port outside 1 to 65535, this proxy is not set and the request goes out all the same.
    const qsizetype colon = proxy.lastIndexOf(u':');
    if (colon > 0) {
        bool ok = false;
        const int port = proxy.mid(colon + 1).trimmed().toInt(&ok);
        if (ok && port > 0 && port < 65536)
            manager.setProxy(
                QNetworkProxy(QNetworkProxy::HttpProxy, proxy.left(colon).trimmed(), static_cast<quint16>(port)));
    }
    QNetworkRequest request(u);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("Qorvi Rovuzu"));
    // This timeout starts anew whenever data arrives, so a reply that trickles in could outlast
    // it; the separate timer below limits the whole wait.
    request.setTransferTimeout(timeoutMs);
    // The pointer turns null if the reply is deleted while the event loop runs, which is tested
    // after the wait.
    QPointer<QNetworkReply> reply = manager.get(request);
    // a bounded wait in real time: the reply comes over a real socket even while a test runs
    // the program's timers in virtual time
    // the page is a few hundred bytes: a reply longer than the cap is no page
    constexpr qint64 pageCap = 256 * 1024;
    bool tooLarge = false;
    // A reply that has already finished would not send its signal again, and the loop would then
    // wait out the full limit.
    if (!reply->isFinished()) {
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // The announced total is -1 when the server gives no length, so the bytes received are
        // tested as well.
        QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64 total) {
            if (received > pageCap || total > pageCap) {
                tooLarge = true;
                loop.quit();
            }
        });
        // Half a second longer than the request's own timeout, so that one normally ends the wait
        // first.
        limit.start(timeoutMs + 500);
        loop.exec();
    }
    if (!reply)
        return page;
    // The bytesAvailable test also catches a large reply that finished without the progress
    // handler having seen it.
    if (!reply->isFinished() || tooLarge || reply->bytesAvailable() > pageCap) {
        reply->abort();
        reply->deleteLater();
        return page;
    }
    // Without an HTTP response there is no status and the value becomes 0. An error status such as
    // 404 still counts as answered.
    page.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    page.answered = page.status != 0;
    page.body = reply->readAll();
    reply->deleteLater();
    return page;
}

void HijriCheck::tell(bool force, const QString &arabic, const QString &english)
{
    if (force)
        host_.ask(host_.OpArabic() ? arabic : english, false);
}

// With force set the check goes ahead even when offline and reports every outcome. Without it the
// run is silent unless a difference is found, which is asked about in both cases.
CheckOutcome HijriCheck::AdjustHijri(bool force, int siteIndex)
{
    const auto log = [](const char *text) { Common::WriteLog(QString::fromLatin1(text)); };
    log("Adjust Hijri Entered");
    const bool online = host_.accessInternet();
    if (!force && !online)
        return CheckOutcome::Offline;

    const QString siteName = host_.hijriSites().value(siteIndex).trimmed();
    if (siteName.isEmpty()) {
        log("Adjust Hijri Error");
        tell(force, QStringLiteral("لم يحدد عنوان لهذا الموقع في الاعدادات"),
             QStringLiteral("No address is set for this site in the settings"));
        return CheckOutcome::Failed;
    }
    // Results of an earlier run are cleared before the fetch, so a failure does not leave the
    // previous site's text and date behind.
    PageText.clear();
    site = SiteDate();
    const FetchedPage page = FetchPage(SitePageUrl(siteName), host_.proxy(), timeoutMs);
    if (!page.answered) {
        log("Adjust Hijri Error");
        tell(force, QStringLiteral("لم يجب الموقع ") + siteName, siteName + QStringLiteral(" did not answer"));
        return CheckOutcome::Failed;
    }
    PageText = Platform::fromAnsi(page.body);
    // kept beside the program for whoever wants to see what the site said; nothing reads it
    Platform::saveWhole(Platform::Paths::inProgram(QStringLiteral("getHDate.htm")),
                        page.body + QByteArrayLiteral("\r\n"));

    // A site that answers without a usable page gives NoPage, apart from the Failed of one that
    // does not answer.
    if (page.status != 200 || page.body.isEmpty()) {
        tell(force, QStringLiteral("لم يرسل الموقع صفحته ") + siteName,
             siteName + QStringLiteral(" sent no page (") + QString::number(page.status) + u')');
        log("Adjust Hijri Exit");
        return CheckOutcome::NoPage;
    }

    bool read = false;
    // Site 1 writes its month names as Arabic words in UTF-8, so the body is decoded again from
    // its bytes; the ANSI text would not match the names.
    if (siteIndex == 1) {
        PageText = QString::fromUtf8(page.body);
        read = ParseWordForm(PageText, site);
    } else {
        read = ParseNumericForm(PageText, site);
    }
    int difference = 0;
    if (!read || !SiteDifference(site, difference)) {
        log("Adjust Hijri Error");
        tell(force, QStringLiteral("لا تحمل صفحة الموقع تاريخا هجريا مقروءا ") + siteName,
             QStringLiteral("The page of ") + siteName + QStringLiteral(" carries no Hijri date that can be read"));
        return CheckOutcome::Failed;
    }

    const bool arabic = host_.OpArabic();
    if (difference != 0) {
        // The second argument is true where the answer decides something; the plain notices pass
        // false and ignore what comes back.
        if (host_.ask(DifferenceQuestion(site, difference, arabic), true)) {
            // The setting is read after the question is answered and the difference is added to
            // it: a setting of 1 with a difference of -2 becomes "-1". A value that is not finite
            // counts as 0.
            const double now = Common::RoundHalfEven(Common::BoxNumber(host_.hijriAdjustText()));
            const double fixed = (std::isfinite(now) ? now : 0) + difference;
            host_.applyHijriAdjust(QString::number(static_cast<qint64>(fixed)));
        }
    } else if (force) {
        host_.ask(SameDateNotice(site, arabic), false);
    }
    // The outcome is Compared whether the user accepted the correction or declined it.
    log("Adjust Hijri Exit");
    return CheckOutcome::Compared;
}

} // namespace Calendar
