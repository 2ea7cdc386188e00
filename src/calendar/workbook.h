#pragma once
// Worksheets of the fixed-times workbooks: Database.xls as the user keeps it (an Excel 97-2003
// file, or a workbook this program wrote) is read into cell texts, and Times.xls is written.
// Only one sheet matters, "Import"; its first row names the columns.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace Workbook {

// One sheet as rows of cells; a number cell holds a double, a text cell a QString, an empty cell
// nothing.
using Row = QList<QVariant>;
struct Sheet {
    QList<Row> rows;
};

// The most an import takes: a year of days is 366 rows, and Excel 97 sheets end at column IV.
// A sheet that reaches past them (a row 300000000, a cell ZZZZZZ1) is refused before anything is
// made for it.
inline constexpr int MaxRows = 5000;
inline constexpr int MaxColumns = 256;

// What one import may take of a workbook, whatever its archive announces: the bytes unpacked from
// all its parts together, the shared strings, the characters of all its texts, and the cells.
// A year of times is a few hundred rows of a dozen cells; the budget is far above that and far
// below what would trouble the program. Past any of them the file is refused, the limit named.
struct ImportBudget {
    qint64 bytes = 32LL * 1024 * 1024;
    qint64 strings = 100000;
    qint64 characters = 8LL * 1024 * 1024;
    qint64 cells = 200000;
    // parts of the archive looked at (an archive of a million empty parts is no workbook)
    qint64 parts = 10000;
};

// An Excel 97-2003 workbook is read by a process of its own (rovuzu-xls-reader) that may take at
// most this much time and memory; past them it is stopped and the file refused.
inline constexpr int BiffReaderSeconds = 10;
inline constexpr long BiffReaderMemory = 512L * 1024 * 1024;
// The reader to run in place of rovuzu-xls-reader (tests); empty: the usual one.
void SetBiffReader(const QString &program);

// Reads the named sheet of an .xls (BIFF) or .xlsx workbook, told apart by their contents, not
// their names. False with a reason when the file is missing, unreadable, has no such sheet or a
// sheet larger than MaxRows by MaxColumns, or when it holds more than the budget.
bool ReadSheet(const QString &path, const QString &sheetName, Sheet &out, QString &error,
               const ImportBudget &budget = {});

// "AB12" -> 27 (zero-based); -1 without letters; a column past MaxColumns gives MaxColumns,
// however many letters follow.
int ColumnOf(QStringView ref);

// The text of a cell as the importers read it: a whole number without decimals, any other number
// with the fewest digits that give it back (4.3, 16.05), a text as it stands.
QString CellText(const QVariant &cell);

// Writes one sheet as an .xlsx workbook to path, replacing the file only once it is complete:
// a failed write leaves the old file as it was. Number cells get the format numberFormat (the
// workbook's own syntax, e.g. "0.00"; empty: general), except those of the columns listed in
// wholeColumns (0-based), which keep the general format and show a whole number as one.
bool WriteSheet(const QString &path, const QString &sheetName, const Sheet &sheet, const QString &numberFormat,
                QString &error, const QList<int> &wholeColumns = {});

} // namespace Workbook
