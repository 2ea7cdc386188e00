#pragma once
// The memo scheduler: once a minute it carries out the user's memos that have fallen due (table
// `Memos`, shaped in core/database/memotable.h), first the memos kept in the Gregorian calendar,
// then those kept in the Hijri calendar against today's Hijri date (the user's adjustment
// included). A due memo shows its balloon (with a beep), queues its note as an SMS and as an
// e-mail for the notifier (the outbox), starts its program, switches continuous Quran reading on
// and asks for the computer's power-off after the passes; it is then done, and a repeating memo
// gets its next occurrence as a new row.
//
// Every memo is handled at most once: it is marked done (and its next occurrence written) in one
// transaction before it acts, so neither a failing action nor a failing write makes it act again
// at the next minute. A failing action is logged and the memo's other actions still run.
// A repeating memo found late (the program was not running) acts once, for its latest occurrence,
// and its next occurrence is the first one still to come. A shutdown found late is not carried
// out: the computer is switched off only by a memo that comes due while the program runs.
#include "core/database/memotable.h"
#include "core/database/outbox.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class MemoActions {
public:
    virtual ~MemoActions() = default;
    // A balloon of its own at the bottom right of the screen (caller "Notes").
    virtual void showBalloon(const QString &title, const QString &body) = 0;
    virtual void beep() = 0;
    // Starts the program with its arguments (no shell) and does not wait; false when it could
    // not be started.
    virtual bool startProgram(const QString &program, const QStringList &arguments) = 0;
    // Continuous Quran reading on (the settings' check box, with its reaction).
    virtual void readQuran() = 0;
    // Asks the system to power the computer off, never forced. The answer comes later through
    // `done` (false with the reason when refused or unanswered); the program goes on meanwhile.
    virtual void powerOff(std::function<void(bool accepted, const QString &why)> done) = 0;
    // The program ends (after an accepted power-off).
    virtual void endProgram() = 0;
    // The start-up's city checks are running: no memo pass meanwhile.
    virtual bool cityPromptsRunning() const { return false; }
    virtual void log(const QString &text) { (void)text; }
    // A memo's action failed: shown to the user as a note that does not wait (the text in the
    // interface language), after the log line.
    virtual void actionFailed(const QString &text) { (void)text; }
    // The interface language is Arabic (balloon titles and failure notes).
    virtual bool arabic() const { return false; }
};

class MemoScheduler {
public:
    // connectionName: the open QSqlDatabase connection of the main database. The memos that
    // fall due before this moment came due while the program was not running.
    MemoScheduler(QString connectionName, Outbox::Store &outbox, MemoActions &actions);

    // The minute's passes.
    void CheckMemos();

    // The next occurrence by calendar arithmetic, the time of day kept: one day, seven days, one
    // calendar month or one calendar year; a day the target month lacks becomes its last day.
    // Invalid for a memo that does not repeat (0, or a kind outside 1 to 4).
    static QDateTime NextOccurrence(const QDateTime &from, int occurring);

    // A due memo found this much after its time counts as late (the computer slept).
    static constexpr int LateAfterSeconds = 10 * 60;

private:
    struct Memo {
        qint64 rowid = 0;
        QString mDate;
        QVariant Notify, Sound, Note, Program, Shutdown, SMS, Email, Occurring, Quran, StrictDate;
    };
    // One pass over the rows due at `upper` (mDate text) from `lower` on; `now` and `start` are
    // in the pass's own calendar. False when the rows could not be read.
    bool pass(const QString &lower, const QString &upper, const QDateTime &now, const QDateTime &start,
              bool showErrors);
    void runMemo(const Memo &m, const QDateTime &now, const QDateTime &start, bool hijri);
    // Logs a failed action and shows it to the user.
    void failed(const QString &english, const QString &arabic);
    bool markDone(const Memo &m, const QDateTime &next);

    QString connection_;
    Outbox::Store &outbox_;
    MemoActions &actions_;
    QDateTime startGregorian_;
    QDateTime startHijri_;
    bool shutdownRequested_ = false;
    // a power-off asked and not yet answered: a second shutdown memo meanwhile asks nothing more
    bool powerOffWaiting_ = false;
    // gone with the scheduler, so that a late answer finds nothing to touch
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
