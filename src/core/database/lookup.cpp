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
// the wiring's dictionary window and the automation's words waiting for it: Lookup is a free function
Dictionary *g_window = nullptr;
QStringList g_queue;
int g_waitLimit = 10000;

QString firstWord(const QString &text)
{
    const QString t = text.trimmed();
    const qsizetype blank = t.indexOf(u' ');
    return blank < 0 ? t : t.left(blank);
}

bool singleByte(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() > 255)
            return false;
    return true;
}

// One look-up at a time, in the order asked: a word that comes while another look-up runs or
// waits for its window waits for its turn instead of running inside it.
Platform::Lane &lookups()
{
    static Platform::Lane lane(QStringLiteral("look-ups"));
    return lane;
}

void finishLookUp(Dictionary &w, const QString &word)
{
    w.search(word, singleByte(word) ? 1 : 0);
    w.bringToFront();
}

void lookUp(const QString &word)
{
    lookups().runAsync([word](const Platform::Lane::Finish &finish) {
        Dictionary *w = g_window;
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
        const qint64 start = Platform::clock().monotonicMs();
        const qint64 limit = g_waitLimit;
        poll->setInterval(100);
        poll->onTick = [poll, w, word, start, limit, finish] {
            const bool gone = g_window != w || Platform::TimerHub::instance().waitsEnded();
            if (!gone && !w->ready() && Platform::clock().monotonicMs() - start < limit)
                return;
            poll->setEnabled(false);
            poll->deleteLater();
            if (!gone)
                finishLookUp(*w, word);
            finish();
        };
        poll->setEnabled(true);
    });
}
} // namespace

void setDictionary(Dictionary *dictionary)
{
    g_window = dictionary;
    if (!g_window)
        return;
    const QStringList waiting = g_queue;
    g_queue.clear();
    for (const QString &w : waiting)
        lookUp(w);
}

Dictionary *dictionary()
{
    return g_window;
}

void clearDictionary()
{
    g_window = nullptr;
    g_queue.clear();
    lookups().drop();
}

QStringList QueuedLookups()
{
    return g_queue;
}

void setLookupWaitLimit(int ms)
{
    g_waitLimit = ms;
}

void LookupWord(const QString &word)
{
    const QString w = firstWord(word);
    if (w.isEmpty())
        return;
    if (!g_window) {
        qsizetype held = 0;
        for (const QString &q : g_queue)
            held += q.size();
        if (g_queue.size() >= MaxQueuedLookups || held + w.size() > MaxQueuedLookupChars) {
            Common::WriteLog(QStringLiteral("LookupWord: queue full, a word of %1 characters dropped").arg(w.size()));
            return;
        }
        g_queue << w;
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
    QImage picture;
    if (!picture.loadFromData(img.toByteArray()))
        return fail(QStringLiteral("Invalid picture"));
    out.image = picture;
    out.arabicName = ar.toString();
    out.englishName = en.toString();
    return true;
}
