#include "core/msgbox.h"

#include "core/common.h"
#include "core/log.h"
#include "platform/system/timerhub.h"

#include <QList>

namespace Common {

namespace {
// the owner in use: ShowMsgBox is a free function that every library calls (96 places) with
// nothing of the program in hand, so the owner main made (or a test's own) is found here
MsgBoxes *g_boxes = nullptr;

int eventNesting() { return Platform::TimerHub::instance().eventNesting(); }
} // namespace

int DefaultMsgBoxAnswer(int style)
{
    const int buttons = style & 0x0F;
    const int def = (style & 0x300) >> 8; // 0 first, 1 second, 2 third button
    static const int sets[6][3] = {
        {1, 1, 1}, // OK
        {1, 2, 2}, // OK Cancel
        {3, 4, 5}, // Abort Retry Ignore
        {6, 7, 2}, // Yes No Cancel
        {6, 7, 7}, // Yes No
        {4, 2, 2}, // Retry Cancel
    };
    if (buttons > 5)
        return 1;
    return sets[buttons][def];
}

int ShowMsgBox(const QString &prompt, int style, const QString &title)
{
    MsgBoxes *const boxes = g_boxes;
    int answer;
    const bool note = NoteBoxes::active();
    const bool quiet = !boxes || boxes->quiet_ > 0;
    if (note) {
        answer = DefaultMsgBoxAnswer(style);
        if (!quiet && boxes->noteHandler_)
            boxes->noteHandler_(prompt, style, title);
    } else if (!quiet && boxes->handler_) {
        answer = boxes->handler_(prompt, style, title);
    } else {
        answer = DefaultMsgBoxAnswer(style);
    }
    WriteLog(QStringLiteral("MsgBox [%1] %2").arg(title, QString(prompt).replace(u'\n', u' ')));
    // the owner in use now: a handler may have ended the one it was called through
    if (MsgBoxes *const now = g_boxes) {
        now->recent_.append({prompt, style, title, answer, note});
        if (now->recent_.size() > 50)
            now->recent_.removeFirst();
    }
    return answer;
}

QString DatabaseWriteFailure(const QString &detail, bool arabic)
{
    const QString said = arabic ? QStringLiteral("لم يُحفظ التغيير: تعذّرت الكتابة في قاعدة البيانات")
                                : QStringLiteral("The change was not saved: the database could not be written");
    return detail.trimmed().isEmpty() ? said + u'.'
                                      : said + QStringLiteral(" (") + detail.trimmed() + QStringLiteral(").");
}

MsgBoxes::MsgBoxes() : before_(g_boxes) { g_boxes = this; }
MsgBoxes::MsgBoxes(MsgBoxHandler handler) : MsgBoxes() { handler_ = std::move(handler); }
MsgBoxes::~MsgBoxes() { g_boxes = before_; }
void MsgBoxes::setHandler(MsgBoxHandler handler) { handler_ = std::move(handler); }
void MsgBoxes::setNoteHandler(NoteHandler handler) { noteHandler_ = std::move(handler); }

QuietBoxes::QuietBoxes() : owner_(g_boxes)
{
    if (owner_)
        ++owner_->quiet_;
}
QuietBoxes::~QuietBoxes()
{
    if (owner_)
        --owner_->quiet_;
}
bool QuietBoxes::active() { return g_boxes && g_boxes->quiet_ > 0; }

NoteBoxes::NoteBoxes() : owner_(g_boxes)
{
    if (owner_)
        owner_->noteLevels_.append(eventNesting());
}
NoteBoxes::~NoteBoxes()
{
    if (owner_)
        owner_->noteLevels_.removeLast();
}
bool NoteBoxes::active() { return g_boxes && g_boxes->noteLevels_.contains(eventNesting()); }

} // namespace Common
