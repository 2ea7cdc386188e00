/*
 * Passes looked-up words to the dictionary window and reads one picture row from a result set. A
 * word goes straight to the lane when a dictionary is set; otherwise it waits in the queue until
 * one is given. Each lane job shows the window, searches at once or polls until it is ready, and
 * must call finish on every path, because the next look-up waits for that.
 */
#include "core/database/lookup.h"

#include "core/common.h"
#include "core/database/recordset.h"
#include "core/log.h"
#include "core/msgbox.h"
#include "platform/system/clock.h"
#include "platform/system/lane.h"
#include "platform/system/timerhub.h"

namespace DataBase {

namespace {
QString firstWord(const QString &text)
{
    const QString t = text.trimmed();
    const qsizetype blank = t.indexOf(u' ');
    return blank < 0 ? t : t.left(blank);
}

// Picks the search direction: "book" stays within 255 and searches English to Arabic, while a
// single Arabic letter anywhere makes it Arabic to English.
bool singleByte(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() > 255)
            return false;
    return true;
}

void finishLookUp(Dictionary &w, const QString &word)
{
    w.search(word, singleByte(word) ? 1 : 0);
    w.bringToFront();
}
} // namespace

Lookups::Lookups() : lane_(std::make_unique<Platform::Lane>(QStringLiteral("look-ups"))) {}

// The timer's callback holds this object's address, so a wait still running must end here. The
// pointer is null once the timer has deleted itself.
Lookups::~Lookups() { delete poll_.data(); }

void Lookups::lookUp(const QString &word)
{
    lane_->runAsync([this, word](const Platform::Lane::Finish &finish) {
        // The window is read when the job runs, not when it was asked for, since it may have
        // changed in between.
        Dictionary *w = window_;
        if (!w) {
            finish(); // the dictionary was taken away meanwhile, and its waiting words with it
            return;
        }
        w->show();
        if (w->ready()) {
            finishLookUp(*w, word);
            finish();
            return;
        }
        // The window is still loading: the look-up goes on once it is ready, or after the
        // limit anyway, from a timer of its own rather than a wait that would let the next
        // look-up (or any other request) run inside this one.
        auto *poll = new Platform::HubTimer(QStringLiteral("look-up wait"));
        poll_ = poll;
        const qint64 start = Platform::clock().monotonicMs();
        const qint64 limit = waitLimit_;
        poll->setInterval(100);
        poll->onTick = [this, poll, w, word, start, limit, finish] {
            // If the window was removed or replaced, the word is not searched, but finish is still
            // called. Otherwise the tick returns until the window is ready or the limit is
            // reached, with the default after 10000 ms.
            const bool gone = window_ != w || Platform::TimerHub::instance().waitsEnded();
            if (!gone && !w->ready() && Platform::clock().monotonicMs() - start < limit)
                return;
            poll->setEnabled(false);
            // Deletion is deferred because this callback belongs to the timer: deleting it now
            // would destroy the captured word and finish before their use below.
            poll->deleteLater();
            if (!gone)
                finishLookUp(*w, word);
            finish();
        };
        poll->setEnabled(true);
    });
}

void Lookups::setDictionary(Dictionary *dictionary)
{
    window_ = dictionary;
    if (!window_)
        return;
    // The queue is copied and emptied before the words are handed on, so none can be replayed
    // twice.
    const QStringList waiting = queue_;
    queue_.clear();
    for (const QString &w : waiting)
        lookUp(w);
}

void Lookups::clearDictionary()
{
    // A wait already under way sees the null window at its next tick and ends without searching.
    window_ = nullptr;
    queue_.clear();
    lane_->drop();
}

void Lookups::LookupWord(const QString &word)
{
    const QString w = firstWord(word);
    if (w.isEmpty())
        return;
    if (!window_) {
        qsizetype held = 0;
        for (const QString &q : queue_)
            held += q.size();
        // The 33rd word is refused, and so is one that would take the total past 65536 characters;
        // words already held stay.
        if (queue_.size() >= MaxQueuedLookups || held + w.size() > MaxQueuedLookupChars) {
            Common::WriteLog(QStringLiteral("LookupWord: queue full, a word of %1 characters dropped").arg(w.size()));
            return;
        }
        queue_ << w;
        return;
    }
    lookUp(w);
}

} // namespace DataBase

bool Common::ReadImage(DataBase::Recordset &rs, PictureRow &out)
{
    const auto fail = [](const QString &why) {
        Common::ShowMsgBox(why, 0, QStringLiteral("read Image"));
        return false;
    };
    if (rs.isEOF() || rs.isBOF())
        return fail(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    const QVariant img = rs.Fields(QStringLiteral("img"));
    if (img.isNull())
        return fail(QStringLiteral("Invalid use of Null"));
    const QVariant ar = rs.Fields(QStringLiteral("ArabicName"));
    const QVariant en = rs.Fields(QStringLiteral("EnglishName"));
    // Decoding goes into a local image, so out is written only after everything has succeeded.
    // Null names do not fail the row; they become empty strings.
    QImage picture;
    if (!picture.loadFromData(img.toByteArray()))
        return fail(QStringLiteral("Invalid picture"));
    out.image = picture;
    out.arabicName = ar.toString();
    out.englishName = en.toString();
    return true;
}
