#include "app/quranrevisionwiring.h"

#include "core/busy.h"
#include "core/database/database.h"
#include "core/helpers/mirrors.h"
#include "core/msgbox.h"
#include "core/programstate.h"
#include "core/uistate.h"
#include "core/windows/mbox.h"
#include "platform/system/paths.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QTimer>

namespace App {

bool QuranRevisions::arabic() const
{
    return Common::CurrentInterface().OpArabic;
}

QString QuranRevisions::programFolder() const
{
    return Platform::Paths::programFolder();
}

bool QuranRevisions::askYesNo(const QString &prompt)
{
    return MBoxMod::MBox(prompt, 7, 4, 9) == 6;
}

void QuranRevisions::inform(const QString &prompt)
{
    MBoxMod::MBox(prompt, 7, 0, 9);
}

void QuranRevisions::report(const QString &prompt, const QString &title)
{
    Common::ShowMsgBox(prompt, 16, title);
}

QString QuranRevisions::mirrorSite()
{
    return Common::GetMirrorSite();
}

bool QuranRevisions::download(const QString &url, const QString &file)
{
    QNetworkAccessManager net;
    QNetworkRequest request{QUrl(url)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = net.get(request);
    QEventLoop wait;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::finished, &wait, &QEventLoop::quit);
    limit.start(downloadTimeoutMs);
    if (!reply->isFinished())
        wait.exec();
    const QByteArray body = reply->readAll();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    const bool whole = reply->error() == QNetworkReply::NoError && status == 200
                       && (!announced.isValid() || announced.toLongLong() == body.size());
    reply->deleteLater();
    if (!whole)
        return false;
    // the file appears whole or not at all
    QSaveFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(body) == body.size() && out.commit();
}

bool QuranRevisions::quranNeedsFix() const
{
    return state_.QuranNeedsFix;
}

void QuranRevisions::setQuranNeedsFix(bool on)
{
    state_.QuranNeedsFix = on;
}

void QuranRevisions::busy(bool on)
{
    if (on)
        Common::PushHourglass();
    else
        Common::PopHourglass();
}

void QuranRevisions::run(Quran::QuranText &quran)
{
    DataBase::Connection *holy = databases_.cnHolyQuran.isOpen() ? &databases_.cnHolyQuran : nullptr;
    Quran::UpdateQuranText(quran, holy, *this);
    QString why;
    if (!Quran::FixKnownTexts(quran, holy, &why))
        Common::ShowMsgBox(why, 16, QStringLiteral("Load Quran"));
}

} // namespace App
