/*
 * Fetches one URL into a ".part" file and moves it over the destination only after the status, the
 * length and the disk writes have passed their checks. start() opens the file and sends the
 * request; from then on the reply's signals and a repeating timer drive the transfer, so its
 * thread must run an event loop. Every ending goes through finish(), which settles the result and
 * signals it once. WaitFor() and QuietDownload() make a blocking call of this with a nested event
 * loop.
 */
#include "online/download.h"
#include "platform/system/savefile.h"

#include "core/programstate.h"
#include "online/http.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace Online {

Transfer::Transfer(QObject *parent) : QObject(parent) {}

Transfer::~Transfer()
{
    // Ending here, while the members still exist, lets finish() stop the reply and discard the
    // temporary file.
    if (busy_)
        finish(DownloadEnd::Aborted, QStringLiteral("ended with its owner"));
}

bool Transfer::start(const QString &url, const QString &fname, const Proxy &proxy, const DownloadLimits &limits)
{
    if (busy_)
        return false;
    result_ = {};
    limits_ = limits;
    fname_ = fname;
    // the body never lands on the destination itself: the old file stays until the new one is whole
    part_ = fname + QStringLiteral(".part");
    writeFailed_ = false;
    busy_ = true;
    clock_.start();
    sinceByte_.start();
    span_.start();
    spanStart_ = 0;
    const QString folder = QFileInfo(fname).absolutePath();
    // A known length can only lower the cap: maxBytes 1000 gives 1000, -1 gives DownloadCap, and 0
    // admits no body byte.
    cap_ = limits_.maxBytes >= 0 ? std::min(limits_.maxBytes, DownloadCap) : DownloadCap;
    file_ = std::make_unique<Platform::GrowingFile>(part_);
    QString why;
    if (fname.isEmpty() || !Platform::makeFolder(folder, &why) || !file_->open()) {
        if (why.isEmpty())
            why = file_->error();
        // finished() is emitted here, before start() returns, and the return value is still true:
        // the call was accepted, though no request is under way. A caller that connects afterwards
        // must check isBusy() first, as WaitFor() does.
        finish(DownloadEnd::WriteFailed,
               QStringLiteral("cannot write ") + part_ + (why.isEmpty() ? QString() : QStringLiteral(": ") + why));
        return true;
    }
    manager_ = std::make_unique<QNetworkAccessManager>();
    ApplyProxy(*manager_, proxy);
    reply_ = manager_->get(MakeRequest(url));
    connect(reply_, &QNetworkReply::readyRead, this, &Transfer::onReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &Transfer::onFinished);
    connect(reply_, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant len = reply_->header(QNetworkRequest::ContentLengthHeader);
        if (len.isValid())
            result_.announced = len.toLongLong();
        result_.status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (result_.announced > cap_) {
            finish(DownloadEnd::TooLarge,
                   QStringLiteral("%1 bytes announced, more than the limit of %2").arg(result_.announced).arg(cap_));
            return;
        }
        emit progress(result_.received, bytesTotal());
    });
    idle_ = new QTimer(this);
    // A fifth of the idle limit, held between 20 ms and 1 s: the default 30000 gives 6000, cut to
    // 1000, so a stall is noticed about a second late at most.
    idle_->setInterval(std::clamp(limits_.idleMs / 5, 20, 1000));
    connect(idle_, &QTimer::timeout, this, &Transfer::onIdleCheck);
    idle_->start();
    return true;
}

void Transfer::abort()
{
    if (busy_)
        finish(DownloadEnd::Aborted, QStringLiteral("aborted"));
}

bool Transfer::isBusy() const { return busy_; }

void Transfer::onReadyRead()
{
    if (!busy_ || !reply_)
        return;
    // never more than one byte past the limit is read: that byte is enough to tell the reply is too long
    const QByteArray chunk = reply_->read(std::max<qint64>(cap_ - result_.received + 1, 1));
    if (chunk.isEmpty())
        return;
    result_.received += chunk.size();
    if (result_.received > cap_) {
        finish(DownloadEnd::TooLarge, QStringLiteral("more than the limit of %1 bytes arrived").arg(cap_));
        return;
    }
    // A write error is only remembered here: the rest of the body is still read and counted but no
    // longer written, and onFinished() reports the failure.
    if (!writeFailed_ && !file_->write(chunk))
        writeFailed_ = true;
    sinceByte_.restart();
    emit progress(result_.received, bytesTotal());
}

void Transfer::onIdleCheck()
{
    if (busy_ && sinceByte_.elapsed() >= limits_.idleMs) {
        finish(DownloadEnd::Stalled, QStringLiteral("nothing arrived for %1 ms").arg(limits_.idleMs));
        return;
    }
    // Spans follow one another from start(), so the time spent connecting counts in the first.
    // With the defaults, 900 bytes in 30 s end the transfer, while 1024 are enough to open the
    // next span.
    if (!busy_ || span_.elapsed() < limits_.idleMs)
        return;
    if (result_.received - spanStart_ < limits_.leastBytes) {
        finish(DownloadEnd::Stalled,
               QStringLiteral("less than %1 bytes arrived in %2 ms").arg(limits_.leastBytes).arg(span_.elapsed()));
        return;
    }
    span_.restart();
    spanStart_ = result_.received;
}

void Transfer::onFinished()
{
    if (!busy_ || !reply_)
        return;
    // Bytes may still be buffered when the reply ends. Both conditions are tested again on each
    // pass because onReadyRead() can end the transfer as too large, and a slot on progress() can
    // abort it.
    while (busy_ && reply_ && reply_->bytesAvailable() > 0)
        onReadyRead();
    if (!busy_ || !reply_)
        return;
    result_.status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant len = reply_->header(QNetworkRequest::ContentLengthHeader);
    if (len.isValid())
        result_.announced = len.toLongLong();
    // A connection lost after the headers keeps its status and passes this test; the length check
    // further down catches the short file.
    if (result_.status == 0) {
        finish(DownloadEnd::NetworkError, reply_->errorString());
        return;
    }
    // A write failure outranks the status: a 404 whose page could not be written ends as
    // WriteFailed, not HttpStatus.
    if (writeFailed_ || !file_->finish()) {
        finish(DownloadEnd::WriteFailed, QStringLiteral("cannot write %1: %2").arg(part_, file_->error()));
        return;
    }
    // Closed before its size is read and before the rename. The failures below still reach
    // discard() through finish().
    file_->close();
    if (result_.status != 200) {
        finish(DownloadEnd::HttpStatus, QStringLiteral("status %1").arg(result_.status));
        return;
    }
    // The size is taken from the disk, not from result_.received, so bytes that arrived but were
    // never stored also count as missing.
    const qint64 onDisk = QFileInfo(part_).size();
    if (result_.announced < 0) {
        finish(DownloadEnd::WrongLength, QStringLiteral("the server announced no length"));
        return;
    }
    if (onDisk != result_.announced) {
        finish(DownloadEnd::WrongLength,
               QStringLiteral("%1 bytes arrived of %2 announced").arg(onDisk).arg(result_.announced));
        return;
    }
    if (onDisk == 0) {
        // an empty reply is no file: the old one is worth more
        finish(DownloadEnd::WrongLength, QStringLiteral("empty reply"));
        return;
    }
    // rename(2) puts the whole new file in place of the old one in one step
    if (std::rename(QFile::encodeName(part_).constData(), QFile::encodeName(fname_).constData()) != 0) {
        finish(DownloadEnd::WriteFailed, QStringLiteral("cannot rename onto ") + fname_);
        return;
    }
    finish(DownloadEnd::Complete, QString());
}

void Transfer::finish(DownloadEnd end, const QString &why)
{
    if (!busy_)
        return;
    // Cleared first, so a second call made while this one is still cleaning up returns at the top
    // and finished() is not emitted twice.
    busy_ = false;
    result_.end = end;
    result_.ok = end == DownloadEnd::Complete;
    result_.error = why;
    if (idle_) {
        idle_->stop();
        idle_->deleteLater();
        idle_ = nullptr;
    }
    if (reply_) {
        QNetworkReply *r = reply_;
        reply_ = nullptr;
        // Disconnecting comes before abort(), which makes the reply emit finished() at once and
        // would enter onFinished() again. The reply is deleted later because this code may be
        // running inside one of its own signals.
        r->disconnect(this);
        if (r->isRunning())
            r->abort();
        r->deleteLater();
    }
    if (file_) {
        if (result_.ok)
            file_->close();
        else
            file_->discard();
        file_.reset();
    }
    emit finished();
}

DownloadResult WaitFor(Transfer &transfer, Common::ProgramState &state)
{
    // A transfer that ended inside start() has already emitted finished(); waiting for it now
    // would never return.
    if (!transfer.isBusy())
        return transfer.result();
    QEventLoop loop;
    QObject::connect(&transfer, &Transfer::finished, &loop, &QEventLoop::quit);
    QTimer watch;
    watch.setInterval(50);
    // The flag is polled every 50 ms. abort() emits finished(), which quits the loop, so a cancel
    // returns the Aborted result by the normal path.
    QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
        if (state.DownloadCancelled)
            transfer.abort();
    });
    watch.start();
    if (transfer.isBusy())
        loop.exec();
    return transfer.result();
}

DownloadResult QuietDownload(const QString &url, const QString &fname, const Proxy &proxy, Common::ProgramState &state,
                             const DownloadLimits &limits)
{
    // A cancel left over from an earlier download would otherwise abort this one at the first
    // poll.
    state.DownloadCancelled = false;
    Transfer t;
    t.start(url, fname, proxy, limits);
    return WaitFor(t, state);
}

} // namespace Online
