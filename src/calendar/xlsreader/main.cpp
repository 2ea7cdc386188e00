// rovuzu-xls-reader: reads one sheet of an Excel 97-2003 workbook for the program, in a process
// of its own, so that a workbook that trips the file library up ends this process and not the
// program.
//
//     rovuzu-xls-reader WORKBOOK SHEET
//
// Standard output: "OK\n" and the sheet (calendar/sheetwire.h), or "NO\n" and the reason in
// UTF-8. The exit code is 0 either way; anything else is a reader that failed.
#include "calendar/sheetwire.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <freexl.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

bool readBiff(const QString &path, const QString &sheetName, Workbook::Sheet &out, QString &error)
{
    const void *handle = nullptr;
    if (freexl_open(QFile::encodeName(path).constData(), &handle) != FREEXL_OK) {
        if (handle)
            freexl_close(handle);
        error = QStringLiteral("The workbook cannot be read: ") + QFileInfo(path).fileName();
        return false;
    }
    const std::unique_ptr<const void, int (*)(const void *)> closer(handle, freexl_close);
    unsigned int sheets = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK)
        sheets = 0;
    for (unsigned short i = 0; i < sheets; ++i) {
        const char *name = nullptr;
        if (freexl_get_worksheet_name(handle, i, &name) != FREEXL_OK || !name
            || QString::fromUtf8(name).compare(sheetName, Qt::CaseInsensitive) != 0)
            continue;
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_select_active_worksheet(handle, i) != FREEXL_OK
            || freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK) {
            error = QStringLiteral("The sheet cannot be read: ") + sheetName;
            return false;
        }
        if (rows > unsigned(Workbook::MaxRows) || columns > Workbook::MaxColumns) {
            error = Workbook::SheetTooLarge(sheetName, rows, columns);
            return false;
        }
        for (unsigned int r = 0; r < rows; ++r) {
            Workbook::Row row;
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue v;
                QVariant cell;
                if (freexl_get_cell_value(handle, r, c, &v) == FREEXL_OK) {
                    switch (v.type) {
                    case FREEXL_CELL_INT:
                        cell = double(v.value.int_value);
                        break;
                    case FREEXL_CELL_DOUBLE:
                        cell = v.value.double_value;
                        break;
                    case FREEXL_CELL_TEXT:
                    case FREEXL_CELL_SST_TEXT:
                    case FREEXL_CELL_DATE:
                    case FREEXL_CELL_DATETIME:
                    case FREEXL_CELL_TIME:
                        cell = QString::fromUtf8(v.value.text_value);
                        break;
                    default:
                        break;
                    }
                }
                row << cell;
            }
            out.rows << row;
        }
        return true;
    }
    error = QStringLiteral("The workbook has no sheet ") + sheetName;
    return false;
}

// The whole answer down the pipe; false when the program stopped listening.
bool put(const QByteArray &bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: rovuzu-xls-reader WORKBOOK SHEET\n");
        return 2;
    }
    Workbook::Sheet sheet;
    QString error;
    const bool read = readBiff(args.at(1), args.at(2), sheet, error);
    return put(read ? "OK\n" + Workbook::EncodeSheet(sheet) : "NO\n" + error.toUtf8()) ? 0 : 3;
}
