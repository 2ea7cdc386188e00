#pragma once
// Shared date helpers of the core module: a date in the user's short-date form, the Hijri date
// with the user's adjustment, Ramadan and Eid tests, month names in the interface language, a
// twelve-hour time text and a difference of two dates in whole units.
//
// The interface language is the settings window's choice (Common::CurrentInterface().OpArabic);
// the Arabic Gregorian month-name style and the Hijri adjustment are read by the calendar
// arithmetic from the sources the settings install there.
#include <QDateTime>
#include <QString>

namespace Common {

// The three numbers joined with "/" in the order of a short-date order ("0" month/day/year,
// "1" day/month/year, "2" year/month/day); empty for any other order.
QString JoinDateParts(qint16 day, qint16 month, qint16 year, const QString &order);
// The date in the user's short-date form; empty text when the date order is unknown or the
// numbers do not make a date (reported in the box titled "MakeDate").
QString MakeDate(qint16 day, qint16 month, qint16 year);

// The Hijri day, month and year of the date, the user's adjustment applied. Outputs stay as
// they were when the date is not valid.
void GetHijriDate(const QDateTime &date, qint16 &day, qint16 &month, qint16 &year);
bool IsRamadan();
bool IsEidDay();
// True on Hijri 1 of month 10 (or below) and 10, 11, 12 of month 12.
bool IsEidDate(qint16 day, qint16 month);

// Month names in the interface language; empty outside 1 to 12.
QString HijriMonthName(qint16 month);
QString GregorianMonthName(qint16 month);
// The same names in a language of the caller's choice.
QString HijriMonthName(qint16 month, bool arabic);
QString GregorianMonthName(qint16 month, bool arabic);

qint16 GetDay(const QDateTime &date);
qint16 GetMonth(const QDateTime &date);
qint16 GetYear(const QDateTime &date);
QDateTime GetNow();

// A time of day read from "H:mm", "HH:mm:ss", "hh:mm am/pm", or a date and time text such as
// "1899-12-31 00:20:00" (its time part); invalid when the text is none of these.
QTime ParseTimeText(const QString &text);

// A time text in the twelve-hour form "hh:mm am/pm" ("X hh:mm am/pm X" when marked); a text that
// begins with "00" comes back unchanged. The text is read by ParseTimeText; one that is no time
// of day gives the empty text and *ok false.
QString FormatTime12(const QString &time, bool marked, bool *ok = nullptr);

// The number of whole units from date1 to date2 for the interval code ("yyyy", "q", "m", "y",
// "d", "w", "ww", "h", "n", "s"): the calendar difference, less one unit when the last one has
// not been completed. firstDayOfWeek: 1 Sunday .. 7 Saturday (0: the locale's first day).
// An unknown code or an invalid date gives 0 and *ok false.
qint32 ExactDateDiff(const QString &interval, const QDateTime &date1, const QDateTime &date2, int firstDayOfWeek = 1,
                     int firstWeekOfYear = 1, bool *ok = nullptr);
// The plain calendar difference (the count of unit boundaries passed).
qint64 CalendarDateDiff(const QString &interval, const QDateTime &date1, const QDateTime &date2, int firstDayOfWeek = 1,
                        bool *ok = nullptr);

} // namespace Common
