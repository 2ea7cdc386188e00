#pragma once
// The monthly timetable's two outputs, without the window: the workbook Times.xls, filled from
// the listed month in the layout of the fixed-times template Database.xls, and the lines of the
// printed page.
#include "calendar/timetable.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace TimetableOutput {

// A listed time as the workbook holds it: the 24-hour HH.mm number, so that the workbook reads
// back as the same times ("06:10 pm" is 18.1, "12:05 am" and the listed "00:05" 0.05). A marked
// time counts as the time it shows; a text that is no time is 0.
double ExportNumber(const QString &cell);

// Writes Times.xls (outPath) from the listed rows: the template's sheet "Import" with its columns
// in its order, row i the listed day i with the month number, and the template's later rows
// with Day and month 0. Without a template the named columns stand alone. False with the reason.
bool ExportWorkbook(const QString &templatePath, const QString &outPath, const QList<TimetableRow> &rows, int month,
                    QString &error);

// One text of the printed page, placed on the grid of a fixed-width font: its line, its first
// character and the characters it spans. A right-aligned text ends at the span's last character
// (Arabic headers and cells stand at their column's right edge).
struct PrintCell {
    int line = 0;
    int start = 0;
    int width = 0;
    QString text;
    bool alignRight = false;
};

// The printed page: the header line, an empty line, a line per row, two empty lines and the
// footer. headers: the list's 7 column headers in the window's language; the columns are padded
// to their widest text, never cut, and every header stands over its own column. English: the
// date first, each header from the second on three characters right of its column's cells.
// Arabic: the columns from right to left (the date at the right edge), each text right-aligned
// in its column. The texts are drawn one by one, so that no line's bidirectional reordering can
// move a header off its column.
QList<PrintCell> PrintCells(const QStringList &headers, const QList<TimetableRow> &rows, bool arabic,
                            const QString &country, const QString &city, const QString &monthName, const QString &year);

// The same page as plain lines of text, each cell at its place (for a fixed-width reading).
QStringList PrintLines(const QStringList &headers, const QList<TimetableRow> &rows, bool arabic, const QString &country,
                       const QString &city, const QString &monthName, const QString &year);

} // namespace TimetableOutput
