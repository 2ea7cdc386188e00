// Statements reach the dialect rewriter with outside text spliced in (quoted names, filters).
#include "core/database/dialect.h"

#include <QString>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString sql = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    QString why;
    DataBase::Dialect::translate(sql, &why);
    DataBase::Dialect::isoDate(sql);
    return 0;
}
