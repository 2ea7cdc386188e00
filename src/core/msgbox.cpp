#include "core/msgbox.h"

#include "core/common.h"
#include "core/log.h"
#include "platform/system/timerhub.h"

#include <QList>

namespace Common {

namespace {
// the report box's window and note handlers and its quiet scopes: ShowMsgBox is a free function
MsgBoxHandler g_handler;
NoteHandler g_noteHandler;
int g_quiet = 0;
// the hub's event nesting at which each live NoteBoxes scope began: a box raised by an event that
// a wait inside the scope let through (the user's own click during the athan) still asks
QList<int> g_noteLevels;

int eventNesting() { return Platform::TimerHub::instance().eventNesting(); }
QList<ShownBox> g_recent;
} // namespace

int DefaultMsgBoxAnswer(int style)
{
    const int buttons = style & 0x0F;
    const int def = (style & 0x300) >> 8; // 0 first, 1 second, 2 third button
    static const int sets[6][3] = {
        {1, 1, 1},  // OK
        {1, 2, 2},  // OK Cancel
        {3, 4, 5},  // Abort Retry Ignore
        {6, 7, 2},  // Yes No Cancel
        {6, 7, 7},  // Yes No
        {4, 2, 2},  // Retry Cancel
    };
    if (buttons > 5)
        return 1;
    return sets[buttons][def];
}

int ShowMsgBox(const QString &prompt, int style, const QString &title)
{
    int answer;
    const bool note = NoteBoxes::active();
    if (note) {
        answer = DefaultMsgBoxAnswer(style);
        if (g_noteHandler && g_quiet == 0)
            g_noteHandler(prompt, style, title);
    } else if (g_handler && g_quiet == 0) {
        answer = g_handler(prompt, style, title);
    } else {
        answer = DefaultMsgBoxAnswer(style);
    }
    WriteLog(QStringLiteral("MsgBox [%1] %2").arg(title, QString(prompt).replace(u'\n', u' ')));
    g_recent.append({prompt, style, title, answer, note});
    if (g_recent.size() > 50)
        g_recent.removeFirst();
    return answer;
}

QString DatabaseWriteFailure(const QString &detail, bool arabic)
{
    const QString said = arabic ? QStringLiteral("لم يُحفظ التغيير: تعذّرت الكتابة في قاعدة البيانات")
                                : QStringLiteral("The change was not saved: the database could not be written");
    return detail.trimmed().isEmpty() ? said + u'.' : said + QStringLiteral(" (") + detail.trimmed() + QStringLiteral(").");
}

void setMsgBoxHandler(MsgBoxHandler handler)
{
    g_handler = std::move(handler);
}

QuietBoxes::QuietBoxes() { ++g_quiet; }
QuietBoxes::~QuietBoxes() { --g_quiet; }
bool QuietBoxes::active() { return g_quiet > 0; }

NoteBoxes::NoteBoxes() { g_noteLevels.append(eventNesting()); }
NoteBoxes::~NoteBoxes() { g_noteLevels.removeLast(); }
bool NoteBoxes::active() { return g_noteLevels.contains(eventNesting()); }

void setNoteHandler(NoteHandler handler)
{
    g_noteHandler = std::move(handler);
}

const QList<ShownBox> &RecentBoxes() { return g_recent; }
void ClearRecentBoxes() { g_recent.clear(); }

} // namespace Common
