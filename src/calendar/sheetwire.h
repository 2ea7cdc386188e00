#pragma once
// A sheet as it travels from the Excel 97 reader, a process of its own, back to the program:
// counted rows of counted cells, each empty, a number or a text. Reading it back checks every
// count against the import's limits, so that nothing the reader sends can make the program
// allocate more than a sheet of MaxRows by MaxColumns.
#include "calendar/workbook.h"

#include <QByteArray>

namespace Workbook {

QByteArray EncodeSheet(const Sheet &sheet);
// False when the bytes are no whole sheet within the limits (out is then empty).
bool DecodeSheet(const QByteArray &bytes, Sheet &out);

// The longest text a cell may bring (an Excel 97 cell holds at most 32767 characters), and so the
// most a whole sheet can be on the way.
inline constexpr int MaxCellText = 32767;

// The message for a sheet past the import's limits, at the row and column where it was found;
// the reader and the program say it in the same words.
QString SheetTooLarge(const QString &sheetName, qint64 row, qint64 column);

} // namespace Workbook
