#pragma once
// Common.ShowMsgBox: the plain report box through which error handlers show what failed, under
// the operation's short name. Style and result codes are the classic message-box ones
// (buttons 0-5, icons 16/32/48/64, default button 0/256/512; results 1 OK, 2 Cancel, 3 Abort,
// 4 Retry, 5 Ignore, 6 Yes, 7 No).
//
// Without a box owner (MsgBoxes), before the window layer gives it its box, and whenever no box
// may block (headless runs, requests of the automation service), the report is logged and
// answered with the box's default button.
#include <QList>
#include <QString>

#include <functional>

namespace Common {

int ShowMsgBox(const QString &prompt, int style = 0, const QString &title = QString());

// The answer a box of this style gives without a user: its default button.
int DefaultMsgBoxAnswer(int style);

using MsgBoxHandler = std::function<int(const QString &prompt, int style, const QString &title)>;
using NoteHandler = std::function<void(const QString &prompt, int style, const QString &title)>;

// A change the database did not take, said in the interface language; SQLite's own words follow
// in brackets for whoever looks into it.
QString DatabaseWriteFailure(const QString &detail, bool arabic);

class MsgBoxes;

// While a silencer is alive, the boxes of the owner in use when it began do not show (automation requests, batch work).
class QuietBoxes {
public:
    QuietBoxes();
    ~QuietBoxes();
    QuietBoxes(const QuietBoxes &) = delete;
    QuietBoxes &operator=(const QuietBoxes &) = delete;
    static bool active();

private:
    MsgBoxes *owner_;
};

// While a scope of this kind is alive (the scheduler's once-a-minute pass), no box may wait for
// the user: each is logged, put up as a note that does not block (through the note handler) and
// answered at once with its default button, so that the pass goes on to the next memo, the azkar
// and the athan. A box raised by an event that a wait inside the pass lets through (the user's
// own click while the athan sounds) is not the pass's and asks as usual.
class NoteBoxes {
public:
    NoteBoxes();
    ~NoteBoxes();
    NoteBoxes(const NoteBoxes &) = delete;
    NoteBoxes &operator=(const NoteBoxes &) = delete;
    static bool active();

private:
    MsgBoxes *owner_;
};

// A box shown or answered.
struct ShownBox {
    QString prompt;
    int style;
    QString title;
    int answer;
    bool note = false; // shown as a note that did not wait
};

// The owner of the report box: what answers it (the window kit's box, or nobody: the default
// button), the note handler, the scopes that silence it and the record of the boxes shown. main
// makes one that lives for the whole run; a test makes its own. While it lives it is the one the
// boxes use; when it ends, the one it replaced is used again.
class MsgBoxes {
public:
    MsgBoxes();
    explicit MsgBoxes(MsgBoxHandler handler);
    ~MsgBoxes();
    MsgBoxes(const MsgBoxes &) = delete;
    MsgBoxes &operator=(const MsgBoxes &) = delete;

    void setHandler(MsgBoxHandler handler);
    void setNoteHandler(NoteHandler handler);
    // Every box shown or answered while this owner was in use, newest last (the last 50).
    const QList<ShownBox> &recent() const { return recent_; }
    void clearRecent() { recent_.clear(); }

private:
    friend int ShowMsgBox(const QString &, int, const QString &);
    friend class QuietBoxes;
    friend class NoteBoxes;

    MsgBoxHandler handler_;
    NoteHandler noteHandler_;
    int quiet_ = 0;
    // the hub's event nesting at which each live NoteBoxes scope began: a box raised by an event
    // that a wait inside the scope let through (the user's own click during the athan) still asks
    QList<int> noteLevels_;
    QList<ShownBox> recent_;
    MsgBoxes *before_;
};

} // namespace Common
