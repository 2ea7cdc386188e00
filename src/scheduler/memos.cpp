#include "scheduler/memos.h"

#include "core/msgbox.h"
#include "platform/system/clock.h"
#include "scheduler/dates.h"

#include <QLocale>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Year, month and day numbers as a date; a day the month lacks (a Hijri 30th kept in a month of
// Gregorian length) becomes the month's last day.
QDate numbersToDate(int year, int month, int day)
{
    const QDate first(year, month, 1);
    if (!first.isValid())
        return {};
    return QDate(year, month, std::min(day, first.daysInMonth()));
}

QDateTime minuteOf(const QDateTime &t) { return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute())); }

// The yes/no columns: null (an old row) and 0 are no.
bool yes(const QVariant &v) { return !v.isNull() && v.toInt() != 0; }

// The Hijri date of today with the time of day: the Hijri pass's "now".
bool hijriNow(const QDateTime &now, QDateTime &out, int &year, int &month, int &day)
{
    std::int16_t d = 0, m = 0, y = 0;
    if (!Sched::GetHijriDate(now.date(), d, m, y))
        return false;
    year = y;
    month = m;
    day = d;
    out = QDateTime(numbersToDate(y, m, d), QTime(now.time().hour(), now.time().minute()));
    return out.isValid();
}

} // namespace

MemoScheduler::MemoScheduler(QString connectionName, Outbox::Store &outbox, MemoActions &actions)
    : connection_(std::move(connectionName)), outbox_(outbox), actions_(actions)
{
    const QDateTime now = Platform::clock().now();
    startGregorian_ = minuteOf(now);
    int y = 0, m = 0, d = 0;
    hijriNow(now, startHijri_, y, m, d);
}

QDateTime MemoScheduler::NextOccurrence(const QDateTime &from, int occurring)
{
    const QDate d = from.date();
    switch (occurring) {
    case MemoTable::Daily:
        return QDateTime(d.addDays(1), from.time());
    case MemoTable::Weekly:
        return QDateTime(d.addDays(7), from.time());
    case MemoTable::Monthly:
        return QDateTime(d.addMonths(1), from.time()); // the 31st steps to the month's last day
    case MemoTable::Yearly:
        return QDateTime(d.addYears(1), from.time()); // 29 February steps to 28 February
    default:
        return {};
    }
}

void MemoScheduler::CheckMemos()
{
    if (actions_.cityPromptsRunning())
        return;
    const QDateTime now = Platform::clock().now();
    const QTime t = now.time();
    shutdownRequested_ = false;

    // Gregorian memos: from 1900 on, which leaves the Hijri-numbered ones out
    const QDate today = now.date();
    pass(QStringLiteral("1900-01-01 00:00:00"),
         MemoTable::DateText(today.year(), today.month(), today.day(), t.hour(), t.minute()), minuteOf(now),
         startGregorian_, true);

    // Hijri memos: up to today's Hijri date, whose year lies far below 1900
    QDateTime hNow;
    int hy = 0, hm = 0, hd = 0;
    if (hijriNow(now, hNow, hy, hm, hd))
        pass(QStringLiteral("0000-00-00 00:00:00"), MemoTable::DateText(hy, hm, hd, t.hour(), t.minute()), hNow,
             startHijri_, false);

    if (shutdownRequested_) {
        shutdownRequested_ = false;
        if (powerOffWaiting_)
            return;
        powerOffWaiting_ = true;
        actions_.powerOff([this, alive = std::weak_ptr<int>(alive_)](bool accepted, const QString &why) {
            if (alive.expired())
                return;
            powerOffWaiting_ = false;
            if (accepted) {
                actions_.endProgram();
                return;
            }
            const QString reason = why.isEmpty() ? QString() : QStringLiteral(" (") + why + QStringLiteral(")");
            failed(QStringLiteral("Memo shutdown: the power-off was refused") + reason,
                   QStringLiteral("تذكير إيقاف التشغيل: رُفض طلب إطفاء الحاسوب") + reason);
        });
    }
}

bool MemoScheduler::pass(const QString &lower, const QString &upper, const QDateTime &now, const QDateTime &start,
                         bool showErrors)
{
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    const QString sql = QStringLiteral(
        "SELECT rowid, mDate, Notify, Sound, Note, Program, Shutdown, SMS, Email, Occurring, Quran, StrictDate "
        "FROM Memos WHERE mDate >= ? AND mDate <= ? AND Done = 0");
    QList<Memo> due;
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        const bool ok = db.isOpen() && q.prepare(sql) && (q.addBindValue(lower), q.addBindValue(upper), q.exec());
        if (!ok) {
            if (showErrors)
                Common::ShowMsgBox((db.isOpen() ? q.lastError().text() : QStringLiteral("Database not open"))
                                       + QStringLiteral("\r\n") + sql,
                                   0, QStringLiteral("SQL Select"));
            return false;
        }
        // read whole before any write, so that a next occurrence written now is not met again
        // in this pass
        while (q.next()) {
            Memo m;
            m.rowid = q.value(0).toLongLong();
            m.mDate = q.value(1).toString();
            m.Notify = q.value(2);
            m.Sound = q.value(3);
            m.Note = q.value(4);
            m.Program = q.value(5);
            m.Shutdown = q.value(6);
            m.SMS = q.value(7);
            m.Email = q.value(8);
            m.Occurring = q.value(9);
            m.Quran = q.value(10);
            m.StrictDate = q.value(11);
            due.append(m);
        }
    }
    for (const Memo &m : std::as_const(due))
        runMemo(m, now, start, !showErrors);
    return true;
}

bool MemoScheduler::markDone(const Memo &m, const QDateTime &next)
{
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.transaction())
        return false;
    QSqlQuery done(db);
    bool ok = done.prepare(QStringLiteral("UPDATE Memos SET Done = 1 WHERE rowid = ?"));
    done.addBindValue(m.rowid);
    ok = ok && done.exec();
    if (ok && next.isValid()) {
        QSqlQuery add(db);
        ok = add.prepare(QStringLiteral(
            "INSERT INTO Memos (mDate, Notify, Sound, Done, Note, Program, Shutdown, SMS, Email, Occurring, Quran, "
            "StrictDate) VALUES (?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (const QVariant &v : {QVariant(MemoTable::DateText(next)), m.Notify, m.Sound, m.Note, m.Program, m.Shutdown,
                                  m.SMS, m.Email, m.Occurring, m.Quran, m.StrictDate})
            add.addBindValue(v);
        ok = ok && add.exec();
        if (!ok)
            actions_.log(QStringLiteral("Memo next occurrence: ") + add.lastError().text());
    } else if (!ok) {
        actions_.log(QStringLiteral("Memo done: ") + done.lastError().text());
    }
    if (!ok) {
        db.rollback();
        return false;
    }
    return db.commit();
}

void MemoScheduler::failed(const QString &english, const QString &arabic)
{
    actions_.log(english);
    try {
        actions_.actionFailed(actions_.arabic() ? arabic : english);
    } catch (...) {
        // the note is a courtesy; the memo's other actions still run
    }
}

void MemoScheduler::runMemo(const Memo &m, const QDateTime &now, const QDateTime &start, bool hijri)
{
    MemoTable::DateParts p;
    QDateTime due;
    if (MemoTable::ReadDate(m.mDate, p))
        due = QDateTime(numbersToDate(p.year, p.month, p.day), QTime(p.hour, p.minute));
    const int occurring = m.Occurring.isNull() ? 0 : m.Occurring.toInt();

    // A repeating memo found late: its latest occurrence up to now is the one that acts, the
    // next is the first still to come.
    QDateTime acting = due;
    QDateTime next;
    if (due.isValid()) {
        next = NextOccurrence(due, occurring);
        for (int guard = 0; next.isValid() && next <= now && guard < 200000; ++guard) {
            acting = next;
            next = NextOccurrence(acting, occurring);
        }
    }

    // done first: whatever happens below, the memo does not act again
    if (!markDone(m, next)) {
        actions_.log(QStringLiteral("Memo of ") + m.mDate + QStringLiteral(" could not be marked done; not run"));
        return;
    }
    if (!due.isValid()) {
        actions_.log(QStringLiteral("Memo with an unreadable date passed over: ") + m.mDate);
        return;
    }

    // a strict memo acts only on its own day; an old row without the column counts as strict
    const bool strict = m.StrictDate.isNull() || m.StrictDate.toInt() != 0;
    if (strict && acting.date() != now.date())
        return;
    const bool late = (start.isValid() && acting < start) || acting.secsTo(now) > LateAfterSeconds;
    const QString note = m.Note.toString();

    if (yes(m.Notify)) {
        try {
            // a Hijri memo's date holds Hijri numbers: its month is named in the Hijri calendar
            const QString day = hijri ? QString::number(acting.date().day()) + QLatin1Char(' ')
                    + Sched::HijriMonthName(acting.date().month(), actions_.arabic()) + QLatin1Char(' ')
                    + QString::number(acting.date().year())
                                      : QLocale::system().toString(acting.date(), QLocale::ShortFormat);
            actions_.showBalloon(day + QLatin1Char(' ') + acting.time().toString(QStringLiteral("HH:mm:ss")), note);
            if (yes(m.Sound))
                actions_.beep();
        } catch (const std::exception &e) {
            failed(QStringLiteral("Memo balloon: ") + QString::fromUtf8(e.what()),
                   QStringLiteral("تعذر عرض نافذة التذكير: ") + QString::fromUtf8(e.what()));
        }
    }
    const QDateTime queued = Platform::clock().now();
    if (yes(m.SMS) && !outbox_.add(Outbox::Kind::SMS, note, queued))
        failed(QStringLiteral("Memo SMS not queued: ") + outbox_.error(),
               QStringLiteral("لم تُحفظ رسالة التذكير القصيرة للإرسال: ") + outbox_.error());
    if (yes(m.Email) && !outbox_.add(Outbox::Kind::Email, note, queued))
        failed(QStringLiteral("Memo e-mail not queued: ") + outbox_.error(),
               QStringLiteral("لم تُحفظ رسالة التذكير بالبريد الإلكتروني للإرسال: ") + outbox_.error());
    const QString program = m.Program.toString().trimmed();
    if (!program.isEmpty()) {
        // the command line is split into the program and its arguments; no shell reads it
        QStringList words = QProcess::splitCommand(program);
        const QString file = words.isEmpty() ? QString() : words.takeFirst();
        if (file.isEmpty() || !actions_.startProgram(file, words))
            failed(QStringLiteral("Memo program could not be started: ") + program,
                   QStringLiteral("تعذر تشغيل برنامج التذكير: ") + program);
    }
    if (yes(m.Shutdown)) {
        if (late)
            actions_.log(QStringLiteral("Memo shutdown of ") + m.mDate
                         + QStringLiteral(" came due while the program was not running; not carried out"));
        else
            shutdownRequested_ = true;
    }
    if (yes(m.Quran))
        actions_.readQuran();
}
