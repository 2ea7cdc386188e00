#pragma once
// The memo editor's rules: the memos of one day of table `Memos` (its shape in
// core/database/memotable.h), listed by time, shown one at a time, written, replaced and deleted,
// and the check that points out a memo time lying near one of today's prayers.
//
// The members carry the names of the window's controls, which only show them. A memo is found by
// its day and minute (its key): the editor keeps at most one memo per day and minute. Every
// operation reads the table afresh; nothing of a memo is held between operations.
//
// The date box holds the day as the month calendar writes it: the day, month and year numbers in
// the user's short-date order. In Hijri mode these are the Hijri numbers, stored as they are
// (1446/09/15 is kept as "1446-09-15"), so no Gregorian date check is made of them.
#include "core/database/recordset.h"

#include <QString>
#include <QStringList>

#include <array>

namespace Calendar {

// What the memo editor needs from the rest of the program.
class MemoHost {
public:
    virtual ~MemoHost() = default;
    virtual bool OpArabic() const = 0;
    // The short-date order of the date box ("0" month/day/year, "1" day/month/year, "2"
    // year/month/day).
    virtual QString dateOrder() const = 0;
    // The main database's shared memo recordset.
    virtual DataBase::Recordset &rsMemos() = 0;
    // Today's times of the current city as the main window has them, "HH:mm" in the shown
    // order 0 Fajr, 1 Zuhr, 2 Asr, 3 Maghrib, 4 Isha, 5 Sunrise; empty for a time there is none.
    virtual std::array<QString, 6> todayTimes() = 0;
    // A question with "Yes" and "No" (true for "Yes"), and a notice with one button.
    virtual bool askYesNo(const QString &prompt, const QString &title) = 0;
    virtual void tell(const QString &prompt, const QString &title) = 0;
};

// The status square: nothing shown yet, a new memo not yet applied, a shown memo still to
// come, a shown memo the scheduler has processed.
enum class MemoStatus { None, New, Pending, Done };

// The prayer a time lies near: less than 30 minutes from it, in either direction, across midnight
// too (23:50 and 00:10 are 20 minutes apart). Prayers 0 to 4 in order, the first near one wins;
// Sunrise (5) and empty times are never compared. -1 when none.
int NearPrayer(const QTime &time, const std::array<QString, 6> &todayTimes);
// The warning's text for prayer 0 to 4.
QString NearPrayerText(int prayer, bool arabic);

class MemoEditor {
public:
    explicit MemoEditor(MemoHost &host) : host_(host) {}

    // ---- the fields, named after their controls ------------------------------------------------
    QString txtDate;    // the day, as the calendar wrote it
    QString txtTime;    // the memo's time of day
    QString txtMemo;    // the memo's text
    QString txtProgram; // the command line started when the memo falls due
    bool chkNotify = true, chkSound = false, chkSMS = false, chkEmail = false, chkShutdown = false, chkQuran = false,
         chkStrict = false;
    int Occurring = 0; // 0 one time .. 4 yearly
    MemoStatus sMemo = MemoStatus::None;
    QStringList mList;   // "HH:mm " + note, sorted
    int mListIndex = -1; // the selected line

    // ---- operations -------------------------------------------------------------------------------
    // The calendar writes a day into the date box: the day is listed when the text changed.
    void setDate(const QString &dateText);
    // Lists the day of the date box and shows its first memo; a day without memos leaves the
    // fields as they were. False when the day could not be read.
    bool ListDay();
    // Shows the memo of the list line; nothing when no line or not exactly one memo matches.
    void mList_Click(int index);
    // Empty fields for a new memo; nothing is written.
    void cmdNew_Click();
    // Writes the fields as the memo of the date box's day at the time box's minute, replacing
    // the memo already there, then lists the day again. False (reported under "Add Memo", the
    // table unchanged) for a time that is no time of day, a day that cannot be read, a program
    // longer than the column holds, or a failed write.
    bool cmdApply_Click();
    // Deletes the memo of the day and minute after asking; lists the day again in any case.
    // True when a memo was deleted.
    bool cmdDel_Click();
    // Leaving the time box: the time is written "HH:mm" and, when it lies near one of today's
    // prayers, the warning names that prayer and its time. Returns the prayer warned of, or -1.
    int txtTime_LostFocus();

    // The day of the date box as stored numbers; false when the box holds no day.
    bool readDay(int &year, int &month, int &day) const;
    // The key of a time on the date box's day ("yyyy-MM-dd HH:mm:00"); empty when either cannot
    // be read.
    QString keyOf(const QString &time) const;

private:
    bool selectKey(const QString &key, bool showErrors);
    void report(const QString &english, const QString &arabic, const QString &title);

    MemoHost &host_;
};

} // namespace Calendar
