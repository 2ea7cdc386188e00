/*
 * Turns the date box and a time of day into one text key, and uses that key to list, show, write
 * and delete memo rows through the host's shared recordset. Control runs from readDay through
 * keyOf to selectKey, and the row count then tells the caller whether there is a memo to work on.
 * A new select replaces the rows of the one before, so what is needed from a row must be copied
 * out first. Writing and deleting end in ListDay, which rebuilds the list and shows the day's
 * first memo.
 */
#include "calendar/memoeditor.h"

#include "core/database/database.h"
#include "core/database/memotable.h"
#include "core/helpers/dates.h"
#include "core/msgbox.h"

#include <QRegularExpression>
#include <QTime>

#include <algorithm>
#include <cstdlib>

namespace Calendar {

namespace {

// BETWEEN includes both ends, so the bounds given must be the first and the last second of the
// day.
const QString kListSql = QStringLiteral("SELECT * FROM Memos WHERE mDate BETWEEN ? AND ?");
const QString kKeySql = QStringLiteral("SELECT * FROM Memos WHERE mDate = ?");

bool flag(const QVariant &v) { return !v.isNull() && v.toInt() != 0; }

int minuteOfDay(const QTime &t) { return t.hour() * 60 + t.minute(); }

// An empty box is an empty text, never a null one: the text columns refuse null.
QString text(const QString &s) { return s.isNull() ? QString(QLatin1String("")) : s; }

} // namespace

// Returns an index into todayTimes, so the caller can use it both for the name and for the time.
int NearPrayer(const QTime &time, const std::array<QString, 6> &todayTimes)
{
    if (!time.isValid())
        return -1;
    for (int i = 0; i < 5; ++i) {
        if (todayTimes[i].trimmed().isEmpty())
            continue;
        const QTime prayer = Common::ParseTimeText(todayTimes[i]);
        if (!prayer.isValid())
            continue;
        // Around the clock: a memo at 23:50 lies 20 minutes before a Fajr at 00:10, and the
        // prayer comes again at much the same minute the next night.
        const int apart = std::abs(minuteOfDay(prayer) - minuteOfDay(time));
        // 23:50 is minute 1430 and 00:10 is minute 10: they are 1420 apart, and 1440 - 1420 = 20
        // counts as near. Exactly 30 minutes apart does not.
        if (std::min(apart, 24 * 60 - apart) < 30)
            return i;
    }
    return -1;
}

QString NearPrayerText(int prayer, bool arabic)
{
    static const char *const english[5] = {"Ruruz Fajr Time", "Ruruz Zuhtr Time", "Ruruz Asr Time",
                                           "Ruruz Maghrib Time", "Ruruz Isha Time"};
    static const char *const arabicText[5] = {"موعد صلاة الفجر", "موعد صلاة الظهر", "موعد صلاة العصر",
                                              "موعد صلاة المغرب", "موعد صلاة العشاء"};
    // NearPrayer's -1 is caught here, before it could index the tables.
    if (prayer < 0 || prayer > 4)
        return {};
    return QString::fromUtf8(arabic ? arabicText[prayer] : english[prayer]);
}

// The three results are written only once all checks have passed, so on false the caller's
// variables keep their values.
bool MemoEditor::readDay(int &year, int &month, int &day) const
{
    // Any single non-digit separates the numbers, and each may have up to four digits because the
    // year's place depends on the order.
    static const QRegularExpression form(QStringLiteral(R"(^\s*(\d{1,4})\D(\d{1,4})\D(\d{1,4})\s*$)"));
    const QRegularExpressionMatch m = form.match(txtDate);
    if (!m.hasMatch())
        return false;
    const int a = m.captured(1).toInt(), b = m.captured(2).toInt(), c = m.captured(3).toInt();
    const QString order = host_.dateOrder();
    int y = 0, mo = 0, d = 0;
    // With order "1", "15/09/1446" gives day 15, month 9, year 1446. The same day written
    // "1446/09/15" would give day 1446 and fail the range check below.
    if (order == QLatin1String("0")) {
        mo = a, d = b, y = c;
    } else if (order == QLatin1String("1")) {
        d = a, mo = b, y = c;
    } else if (order == QLatin1String("2")) {
        y = a, mo = b, d = c;
    } else {
        return false;
    }
    // the numbers as the calendar showed them: a Hijri 30th of a month is no Gregorian date,
    // so only their ranges are checked
    if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31)
        return false;
    year = y;
    month = mo;
    day = d;
    return true;
}

// An empty key stands for an unreadable time as well as an unreadable day; callers must test for
// it before they select.
QString MemoEditor::keyOf(const QString &time) const
{
    int y = 0, m = 0, d = 0;
    const QTime t = Common::ParseTimeText(time.trimmed());
    if (!t.isValid() || !readDay(y, m, d))
        return {};
    return MemoTable::DateText(y, m, d, t.hour(), t.minute());
}

void MemoEditor::setDate(const QString &dateText)
{
    if (dateText == txtDate)
        return; // the same day chosen again: the box does not change, nothing is listed
    // The text has to be stored first, since ListDay takes the day from txtDate. An unreadable
    // text is kept too, and leaves the list empty.
    txtDate = dateText;
    ListDay();
}

bool MemoEditor::ListDay()
{
    // Cleared before anything can fail, so lines of the former day never stay under a new date.
    mList.clear();
    mListIndex = -1;
    int y = 0, m = 0, d = 0;
    if (!readDay(y, m, d))
        return false;
    DataBase::Recordset &rs = host_.rsMemos();
    // The first ten characters are the date alone, for example "1446-09-15"; the two ends of the
    // day are then added to it.
    const QString day = MemoTable::DateText(y, m, d, 0, 0).left(10);
    DataBase::SQLSelect(rs, kListSql, true, {day + QStringLiteral(" 00:00:00"), day + QStringLiteral(" 23:59:59")});
    if (!rs.isOpen()) {
        Common::ShowMsgBox(rs.LastError().description, 0, QString());
        return false;
    }
    if (DataBase::GetRecordCount(rs) > 0) {
        for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) {
            MemoTable::DateParts p;
            // A row whose date cannot be read is left out and the listing goes on.
            if (!MemoTable::ReadDate(rs.Fields(MemoTable::mDate).toString(), p))
                continue;
            // The padding to two digits does two jobs: sorting as text gives the order of time
            // ("09:05" before "10:00"), and mList_Click can cut the time off as the first five
            // characters.
            mList
                << QStringLiteral("%1:%2 ").arg(p.hour, 2, 10, QLatin1Char('0')).arg(p.minute, 2, 10, QLatin1Char('0'))
                    + rs.Fields(MemoTable::Note).toString();
        }
    }
    mList.sort();
    if (!mList.isEmpty()) {
        mListIndex = 0;
        // This selects again on the same recordset, so it must come after the loop over the day's
        // rows has ended.
        mList_Click(0);
    }
    return true;
}

// True means that the query ran, not that a memo was found; callers check the record count
// themselves.
bool MemoEditor::selectKey(const QString &key, bool showErrors)
{
    DataBase::Recordset &rs = host_.rsMemos();
    DataBase::SQLSelect(rs, kKeySql, showErrors, {key});
    return rs.isOpen();
}

void MemoEditor::mList_Click(int index)
{
    if (index < 0 || index >= mList.size())
        return;
    // The line counts as selected even if its memo cannot be shown; the fields then keep what they
    // held.
    mListIndex = index;
    const QString time = mList[index].left(5);
    const QString key = keyOf(time);
    if (key.isEmpty())
        return;
    DataBase::Recordset &rs = host_.rsMemos();
    if (!selectKey(key, true)) {
        Common::ShowMsgBox(rs.LastError().description, 0, QStringLiteral("Get Memo List"));
        return;
    }
    // two memos on one minute (a repetition landed on another memo): neither is shown
    if (DataBase::GetRecordCount(rs) != 1)
        return;
    rs.MoveFirst();
    txtTime = time;
    txtMemo = rs.Fields(MemoTable::Note).toString();
    txtProgram = rs.Fields(MemoTable::Program).toString();
    const int occurring = rs.Fields(MemoTable::Occurring).isNull() ? 0 : rs.Fields(MemoTable::Occurring).toInt();
    // A null or a value outside 0 to 4 is shown as 0, one time.
    Occurring = occurring >= 0 && occurring <= 4 ? occurring : 0;
    chkNotify = flag(rs.Fields(MemoTable::Notify));
    chkSound = flag(rs.Fields(MemoTable::Sound));
    chkShutdown = flag(rs.Fields(MemoTable::Shutdown));
    chkSMS = flag(rs.Fields(MemoTable::SMS));
    chkEmail = flag(rs.Fields(MemoTable::Email));
    chkQuran = flag(rs.Fields(MemoTable::Quran));
    chkStrict = flag(rs.Fields(MemoTable::StrictDate));
    sMemo = flag(rs.Fields(MemoTable::Done)) ? MemoStatus::Done : MemoStatus::Pending;
}

// The date box and the list selection stay, so the new memo belongs to the day already listed.
void MemoEditor::cmdNew_Click()
{
    txtTime.clear();
    txtMemo.clear();
    txtProgram.clear();
    chkNotify = true;
    chkSound = chkShutdown = chkSMS = chkEmail = chkQuran = chkStrict = false;
    Occurring = 0;
    sMemo = MemoStatus::New;
}

void MemoEditor::report(const QString &english, const QString &arabic, const QString &title)
{
    Common::ShowMsgBox(host_.OpArabic() ? arabic : english, 0, title);
}

// All input is checked before the recordset is touched, so a refused entry leaves no edit begun.
bool MemoEditor::cmdApply_Click()
{
    const QString title = QStringLiteral("Add Memo");
    int y = 0, m = 0, d = 0;
    if (!readDay(y, m, d)) {
        report(QStringLiteral("No day is chosen: pick a day in the calendar."),
               QStringLiteral("لم يتم اختيار يوم: اختر يوما من التقويم."), title);
        return false;
    }
    const QString key = keyOf(txtTime);
    if (key.isEmpty()) {
        report(QStringLiteral("\"%1\" is not a time of day; write it as HH:mm, for example 08:30.").arg(txtTime),
               QStringLiteral("\"%1\" ليس وقتا صحيحا، اكتبه بالشكل HH:mm مثل 08:30").arg(txtTime), title);
        return false;
    }
    const QString program = txtProgram.trimmed();
    if (program.size() > MemoTable::ProgramLength) {
        report(QStringLiteral("The program's command line is longer than %1 characters.").arg(MemoTable::ProgramLength),
               QStringLiteral("سطر تشغيل البرنامج اطول من %1 حرفا.").arg(MemoTable::ProgramLength), title);
        return false;
    }
    if (Occurring < 0 || Occurring > 4)
        Occurring = 0;

    DataBase::Recordset &rs = host_.rsMemos();
    // From here on ok carries the result: after the first failure no further field is set and no
    // Update is tried, so LastError still describes the step that failed.
    bool ok = selectKey(key, true);
    if (ok) {
        // No row on this minute means a new one; otherwise the row found is overwritten.
        if (DataBase::GetRecordCount(rs) == 0)
            ok = rs.AddNew();
        else
            rs.MoveFirst();
    }
    const auto yn = [](bool b) { return QVariant(b ? 1 : 0); };
    // Done is written as 0 with every apply, so changing a memo that was already processed makes
    // it pending again.
    const std::pair<const QString &, QVariant> values[] = {
        {MemoTable::mDate, key},
        {MemoTable::Note, text(txtMemo)},
        {MemoTable::Notify, yn(chkNotify)},
        {MemoTable::Sound, yn(chkSound)},
        {MemoTable::Quran, yn(chkQuran)},
        {MemoTable::StrictDate, yn(chkStrict)},
        {MemoTable::Program, text(program)},
        {MemoTable::Occurring, Occurring},
        {MemoTable::Shutdown, yn(chkShutdown)},
        {MemoTable::SMS, yn(chkSMS)},
        {MemoTable::Email, yn(chkEmail)},
        {MemoTable::Done, yn(false)},
    };
    for (const auto &[name, value] : values)
        ok = ok && rs.setField(name, value);
    ok = ok && rs.Update();
    if (!ok) {
        // The error text is read before the edit is cancelled, while the recordset still holds it.
        Common::ShowMsgBox(Common::DatabaseWriteFailure(rs.LastError().description, host_.OpArabic()), 0, title);
        Common::CancelRSUpdate(rs);
        return false;
    }
    // The list starts again at its first line, so the fields may afterwards show an earlier memo
    // of the day than the one just written.
    ListDay();
    return true;
}

bool MemoEditor::cmdDel_Click()
{
    bool deleted = false;
    const QString key = keyOf(txtTime);
    DataBase::Recordset &rs = host_.rsMemos();
    // The memo is found by the time box, not by the selected line. With no match, or more than
    // one, no question is asked.
    if (!key.isEmpty() && selectKey(key, true) && DataBase::GetRecordCount(rs) == 1) {
        const bool arabic = host_.OpArabic();
        if (host_.askYesNo(arabic ? QStringLiteral("هل تريد الالغاء؟") : QStringLiteral("Do You Want To Delete?"),
                           QStringLiteral("Delete"))) {
            // the scheduler may have read the table while the question was open: the memo of
            // the key is looked up again, never whatever row the recordset then holds
            if (selectKey(key, true) && DataBase::GetRecordCount(rs) == 1) {
                rs.MoveFirst();
                deleted = rs.Delete();
                if (!deleted) {
                    Common::ShowMsgBox(Common::DatabaseWriteFailure(rs.LastError().description, host_.OpArabic()), 0,
                                       QStringLiteral("Delete Memo"));
                    Common::CancelRSUpdate(rs);
                }
            }
        }
    }
    ListDay();
    return deleted;
}

// The comparison is with today's prayer times, whatever day the date box holds.
int MemoEditor::txtTime_LostFocus()
{
    const QTime t = Common::ParseTimeText(txtTime.trimmed());
    if (!t.isValid())
        return -1; // stays as typed; no warning
    txtTime = t.toString(QStringLiteral("HH:mm"));
    // One copy serves both the comparison and the message, so the time shown is the one that was
    // compared.
    const std::array<QString, 6> times = host_.todayTimes();
    const int prayer = NearPrayer(t, times);
    if (prayer < 0)
        return -1;
    host_.tell(NearPrayerText(prayer, host_.OpArabic()) + QStringLiteral("\r\n\r\n") + times[prayer],
               QStringLiteral("Ruruz Times"));
    return prayer;
}

} // namespace Calendar
