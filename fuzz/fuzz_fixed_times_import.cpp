// The fixed-times import as the user hands it over: Database.txt in any bytes, and a workbook
// (an .xlsx archive, or anything else named Database.xls) with the sheet "Import". A crafted file
// must end in a refusal with its reason, never in a crash or an unbounded allocation. Excel 97
// files are left out: they are read by the system's libfreexl, whose own faults the README names.
#include "calendar/fixedtimes.h"
#include "calendar/workbook.h"
#include "fuzzhome.h"

#include <algorithm>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::start();
    const QString home = Fuzz::home().filePath("home");
    QList<FixedTimes::Day> days;
    FixedTimes::ImportError error;
    Fuzz::put("Database.txt", data, size);
    FixedTimes::ReadTextFile(home + "/Database.txt", days, error);
    static const QByteArray ole2 = QByteArray::fromHex("d0cf11e0a1b11ae1");
    if (!QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)).startsWith(ole2)) {
        Fuzz::put("Database.xls", data, size);
        FixedTimes::ReadWorkbook(home + "/Database.xls", days, error);
    }
    Workbook::ColumnOf(
        QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(std::min<size_t>(size, 64))));
    return 0;
}
