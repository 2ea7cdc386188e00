/*
 * Looks up places by the first letters of a city name and fills the store's location list with
 * what the service returns. The click handler checks the typed name, sends one plain request
 * before the store's first search, then posts the country and letters. The reply passes through
 * ExtractPlaceList and IsPlaceEntry before anything reaches the list. HttpExchange lets events run
 * while it waits, so other code can run in the middle of a search; Searching is set for that whole
 * stretch.
 */
#include "engine/citysetup/citysearch.h"

#include "core/busy.h"
#include "engine/citysetup/cityhost.h"
#include "engine/citysetup/citystore.h"
#include "platform/system/timerhub.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

namespace CitySetup {

QByteArray CitySearchBody(const QString &country, const QString &letters)
{
    return QByteArrayLiteral("country=") + QUrl::toPercentEncoding(country) + QByteArrayLiteral("&loc=")
        + QUrl::toPercentEncoding(letters);
}

bool ExtractPlaceList(const QString &reply, QString &list)
{
    const qsizetype p = reply.indexOf(QLatin1String("$START$"));
    const qsizetype q = reply.indexOf(QLatin1String("$END$"));
    // 7 is the length of "$START$". For "$START$Paris,48.8,2.3$END$" p is 0 and q is 21, so 14
    // characters from position 7 are taken. Markers that touch pass with an empty list.
    if (p < 0 || q < 0 || q < p + 7)
        return false;
    list = reply.mid(p + 7, q - (p + 7)).trimmed();
    return true;
}

bool IsPlaceEntry(const QString &entry)
{
    const QStringList f = entry.split(u',');
    if (f.size() < 3 || f[0].trimmed().isEmpty())
        return false;
    // A number in the second field means there is no area: "Paris,48.8,2.3" reads its coordinates
    // from fields 1 and 2, "Paris,Centre,48.8,2.3" from 2 and 3. "Paris,Centre,48.8" fails because
    // field 3 does not exist.
    const int i = IsNumeric(f[1]) ? 1 : 2;
    return i + 1 < f.size() && IsNumeric(f[i]) && IsNumeric(f[i + 1]);
}

HttpResult HttpExchange(const QString &url, const QByteArray *postBody, int timeoutMs)
{
    HttpResult result;
    const QUrl u(url);
    if (!u.isValid() || (u.scheme() != QLatin1String("http") && u.scheme() != QLatin1String("https")))
        return result;
    QNetworkAccessManager manager;
    QNetworkRequest request(u);
    request.setTransferTimeout(timeoutMs);
    // Events run during the wait, so the reply may be deleted meanwhile; QPointer then turns null
    // instead of dangling.
    QPointer<QNetworkReply> reply;
    if (postBody) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        reply = manager.post(request, *postBody);
    } else {
        reply = manager.get(request);
    }
    // The extra 500 ms let the request's own transfer timeout end the reply first; the abort below
    // handles one that is still running after that.
    Platform::TimerHub::instance().waitUntil([&] { return !reply || reply->isFinished(); }, timeoutMs + 500, 5);
    if (!reply)
        return result;
    if (!reply->isFinished()) {
        reply->abort();
        reply->deleteLater();
        return result;
    }
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = QString::fromUtf8(reply->readAll());
    // Without an HTTP status the attribute converts to 0. An error page such as 404 is still an
    // answer and does not count as failed, so callers must check status themselves.
    result.failed = result.status == 0;
    reply->deleteLater();
    return result;
}

void CityStore::cmdFind_Click()
{
    const bool ar = HostArabic();
    auto box = [&](const char16_t *en, const char16_t *arText, const QString &title, int icon) {
        HostMBox(QString::fromUtf16(ar ? arText : en), 7, 1, icon, title);
    };
    const QString findTitle = QStringLiteral("Find City");
    const bool online = cityNetwork().isOnline();
    if (!online)
        box(u"Internet Connection Not Found", u"يجب الوصل بالانترنت اولا", QStringLiteral("Connection"), 4);
    int n = static_cast<int>(BoxNumber(txtChars.Text));
    // A count outside 1 to 10 becomes 3 and is written back to the box, so typing 0 or 12 shows 3.
    if (n <= 0 || n > 10)
        n = 3;
    txtChars.setText(QString::number(n));
    txtCity.setText(txtCity.Text.trimmed());
    const QString name = txtCity.Text;
    if (name.isEmpty() || name == QLatin1String("CityName") || name.size() <= 1) {
        box(u"Fill in the City Name in English, First 2 or 3 letters",
            u"ادخل اسم المدينة بالانجليزية، اول حرفين او ثلاثة", findTitle, 2);
        notify();
        return;
    }
    // From here to the end there is no early return: Searching and the hourglass must both be
    // undone below, on failure as well as success.
    Searching = true;
    Common::PushHourglass();
    cmbLoc.Clear();
    const QString url = cityNetwork().citySearchServer() + QStringLiteral("/FindCity.asp");
    bool stepFailed = false;
    HttpResult last;
    // The first search of this store sends a GET before the POST. If it gets no answer, stepFailed
    // makes this search end in the page message even when the POST brings places; the flag is set
    // regardless, so the next click skips the GET.
    if (!SearchPrimed) {
        last = HttpExchange(url, nullptr, 10000);
        stepFailed = last.failed;
    }
    SearchPrimed = true;
    const QByteArray body = CitySearchBody(LCountry.Caption, name.left(n));
    last = HttpExchange(url, &body, 180000);
    QString list;
    if (last.status != 200 || last.body.isEmpty() || !last.body.contains(QLatin1String("$START$"))
        || !last.body.contains(QLatin1String("$END$"))) {
        box(u"Internet Problem, Try again", u"مشكلة بالاتصال، حاول ثانية", findTitle, 2);
    } else {
        const QStringList entries = ExtractPlaceList(last.body, list) ? list.split(u'\n') : QStringList();
        // One valid place is enough to accept the reply, and then every line goes into the list,
        // including lines that are not places.
        bool anyPlace = false;
        for (const QString &e : entries)
            anyPlace = anyPlace || IsPlaceEntry(e);
        if (stepFailed || !anyPlace) {
            box(u"Page Problem, Try again", u"مشكلة باالصفحة، حاول ثانية", findTitle, 2);
        } else {
            for (const QString &e : entries)
                cmbLoc.AddItem(e);
            cmbLoc.setListIndex(0);
            box(u"Choose your area from the list, then fill all other information in this form specially the calc "
                u"method, if you do not know Click on HELPME button",
                u"اختر منطقتك من القائمة ولاتنسى تعبئة باقي المعلومات وخصوصا طريقة الحساب لبلدك، اذا كنت لاتعرف فقم "
                u"بالضغط على مفتاح ساعدني",
                findTitle, 9);
        }
    }
    Common::PopHourglass();
    Searching = false;
    notify();
}

} // namespace CitySetup
