// Database.xls as an Excel 97-2003 workbook: whatever its bytes, the import ends in the sheet's
// rows or in a refusal with its reason, and never holds more than the import's limits.
#include "calendar/fixedtimes.h"
#include "calendar/workbook.h"
#include "fuzzhome.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::start();
    const QString path = Fuzz::home().filePath("home/Database.xls");
    Fuzz::put("Database.xls", data, size);
    Workbook::Sheet sheet;
    QString why;
    const bool read = Workbook::ReadSheet(path, QStringLiteral("Import"), sheet, why);
    if (!read && why.isEmpty()) // a refusal always says why
        std::abort();
    if (sheet.rows.size() > Workbook::MaxRows)
        std::abort();
    for (const Workbook::Row &row : std::as_const(sheet.rows)) {
        if (row.size() > Workbook::MaxColumns)
            std::abort();
        for (const QVariant &cell : row)
            Workbook::CellText(cell);
    }
    QList<FixedTimes::Day> days;
    FixedTimes::ImportError error;
    FixedTimes::ReadWorkbook(path, days, error);
    return 0;
}
