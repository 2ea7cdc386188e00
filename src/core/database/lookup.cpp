#include "core/database/lookup.h"

#include "core/common.h"
#include "core/database/recordset.h"
#include "core/log.h"
#include "core/msgbox.h"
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

void lookUp(Dictionary &w, const QString &word)
{
    w.show();
    if (!w.ready())
        Platform::TimerHub::instance().waitUntil([&w] { return w.ready(); }, g_waitLimit, 100);
    w.search(word, singleByte(word) ? 1 : 0);
    w.bringToFront();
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
        lookUp(*g_window, w);
}

Dictionary *dictionary()
{
    return g_window;
}

void clearDictionary()
{
    g_window = nullptr;
    g_queue.clear();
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
    lookUp(*g_window, w);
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
