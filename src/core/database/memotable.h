#pragma once
// The shape of the memo table `Memos` of the main database, kept here once for everything that
// reads or writes it: the schema upgrade that creates it, the memo scheduler and the memo editor.
//
// `mDate` is text: "yyyy-MM-dd HH:mm:ss", every field zero-padded, seconds written as 00. As
// zero-padded text the dates sort and compare as text in time order, which the scheduler's
// selections rely on. A memo kept in the Hijri calendar holds its Hijri year, month and day in
// the same form ("1446-09-15 08:30:00"); its years lie far below 1900, so the Gregorian and the
// Hijri memos never meet in one selection. Yes/no columns hold 0 or 1; the columns after `Note`
// were added later and may be null on old rows (null reads as no, a null `StrictDate` as yes).
// The table has no key of its own: a row is addressed by SQLite's rowid.
#include <QDateTime>
#include <QString>

#include <array>

namespace MemoTable {

inline const QString Table = QStringLiteral("Memos");

// The columns in their stored order.
inline const QString mDate = QStringLiteral("mDate");
inline const QString Notify = QStringLiteral("Notify");
inline const QString Sound = QStringLiteral("Sound");
inline const QString Done = QStringLiteral("Done");
inline const QString Note = QStringLiteral("Note");
inline const QString Program = QStringLiteral("Program");
inline const QString Shutdown = QStringLiteral("Shutdown");
inline const QString SMS = QStringLiteral("SMS");
inline const QString Email = QStringLiteral("Email");
inline const QString Occurring = QStringLiteral("Occurring");
inline const QString Quran = QStringLiteral("Quran");
inline const QString StrictDate = QStringLiteral("StrictDate");

// The longest command line `Program` holds.
inline constexpr int ProgramLength = 128;

// Repetition kinds of `Occurring`.
enum Repeat { OneTime = 0, Daily = 1, Weekly = 2, Monthly = 3, Yearly = 4 };

// The first five columns, as the table is first made.
QString CreateStatement();
struct AddedColumn {
    const char *name;
    const char *type;
};
// The seven columns added later, in the order they were added.
inline constexpr std::array<AddedColumn, 7> AddedColumns{{
    {"Program", "TEXT"},
    {"Shutdown", "INTEGER"},
    {"SMS", "INTEGER"},
    {"Email", "INTEGER"},
    {"Occurring", "INTEGER"},
    {"Quran", "INTEGER"},
    {"StrictDate", "INTEGER"},
}};

// A date and minute as `mDate` holds it (seconds 00). The numbers are written as they are, so a
// Hijri year, month and day go through unchanged.
QString DateText(int year, int month, int day, int hour, int minute);
QString DateText(const QDateTime &when);

// The numbers of an `mDate` text. False when the text is not of that form. The older
// "yyyy/MM/dd" separators and a missing time (midnight) are read too.
struct DateParts {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
bool ReadDate(const QString &text, DateParts &out);

} // namespace MemoTable
