#include "calendar/workbook.h"

#include "platform/system/savefile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>
#include <QXmlStreamReader>

#include <archive.h>
#include <archive_entry.h>
#include <freexl.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace Workbook {

namespace {

QString tooLarge(const QString &sheetName, qint64 row, qint64 column)
{
    return QStringLiteral("The sheet %1 is larger than an import takes (row %2, column %3; at most %4 rows and %5 "
                          "columns)")
        .arg(sheetName)
        .arg(row)
        .arg(column)
        .arg(MaxRows)
        .arg(MaxColumns);
}

// An Excel 97-2003 workbook is an OLE2 compound file; an .xlsx one a zip archive.
enum class Kind { Unknown, Biff, Xlsx };

Kind kindOf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Kind::Unknown;
    const QByteArray head = f.read(8);
    if (head == QByteArray::fromHex("d0cf11e0a1b11ae1"))
        return Kind::Biff;
    if (head.startsWith("PK\x03\x04"))
        return Kind::Xlsx;
    return Kind::Unknown;
}

bool readBiff(const QString &path, const QString &sheetName, Sheet &out, QString &error)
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
        if (rows > unsigned(MaxRows) || columns > MaxColumns) {
            error = tooLarge(sheetName, rows, columns);
            return false;
        }
        for (unsigned int r = 0; r < rows; ++r) {
            Row row;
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

// The parts of an .xlsx archive that a sheet needs, read whole (they are small).
bool readZipParts(const QString &path, const QStringList &wanted, QHash<QString, QByteArray> &parts)
{
    archive *a = archive_read_new();
    archive_read_support_format_zip(a);
    const std::unique_ptr<archive, int (*)(archive *)> closer(a, archive_read_free);
    if (archive_read_open_filename(a, QFile::encodeName(path).constData(), 16384) != ARCHIVE_OK)
        return false;
    archive_entry *e = nullptr;
    int rc = ARCHIVE_OK;
    while ((rc = archive_read_next_header(a, &e)) == ARCHIVE_OK) {
        const QString name = QString::fromUtf8(archive_entry_pathname(e));
        if (!wanted.contains(name) && !name.startsWith(QLatin1String("xl/worksheets/"))) {
            archive_read_data_skip(a);
            continue;
        }
        QByteArray data;
        char buf[16384];
        la_ssize_t n = 0;
        while ((n = archive_read_data(a, buf, sizeof buf)) > 0) {
            data.append(buf, n);
            if (data.size() > 64 * 1024 * 1024) // no timetable is that large
                return false;
        }
        if (n < 0)
            return false;
        parts.insert(name, data);
    }
    return rc == ARCHIVE_EOF;
}


QString innerText(QXmlStreamReader &x, QStringView endTag)
{
    QString text;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("t"))
            text += x.readElementText(QXmlStreamReader::IncludeChildElements);
        else if (x.isEndElement() && x.name() == endTag)
            break;
    }
    return text;
}

bool readXlsx(const QString &path, const QString &sheetName, Sheet &out, QString &error)
{
    QHash<QString, QByteArray> parts;
    const QString wb = QStringLiteral("xl/workbook.xml"), rels = QStringLiteral("xl/_rels/workbook.xml.rels"),
                  sst = QStringLiteral("xl/sharedStrings.xml");
    if (!readZipParts(path, {wb, rels, sst}, parts) || !parts.contains(wb)) {
        error = QStringLiteral("The workbook cannot be read: ") + QFileInfo(path).fileName();
        return false;
    }
    // the sheet's relation id, then its part
    QString relId;
    for (QXmlStreamReader x(parts.value(wb)); !x.atEnd();) {
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("sheet")
            && x.attributes().value(QLatin1String("name")).compare(sheetName, Qt::CaseInsensitive) == 0) {
            for (const QXmlStreamAttribute &a : x.attributes())
                if (a.name() == QLatin1String("id"))
                    relId = a.value().toString();
        }
    }
    QString target;
    for (QXmlStreamReader x(parts.value(rels)); !relId.isEmpty() && !x.atEnd();) {
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("Relationship")
            && x.attributes().value(QLatin1String("Id")) == relId)
            target = x.attributes().value(QLatin1String("Target")).toString();
    }
    if (target.startsWith(u'/'))
        target = target.mid(1);
    else if (!target.isEmpty())
        target = QStringLiteral("xl/") + target;
    if (target.isEmpty() || !parts.contains(target)) {
        error = QStringLiteral("The workbook has no sheet ") + sheetName;
        return false;
    }
    QStringList shared;
    for (QXmlStreamReader x(parts.value(sst)); !x.atEnd();)
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("si"))
            shared << innerText(x, u"si");

    QXmlStreamReader x(parts.value(target));
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (x.name() == QLatin1String("row")) {
            // the row's own number, checked before any row is made for it
            bool numbered = false;
            const qint64 r = x.attributes().value(QLatin1String("r")).toLongLong(&numbered);
            const qint64 wanted = numbered && r >= 1 ? r : out.rows.size() + 1;
            if (wanted > MaxRows || (!numbered && !x.attributes().value(QLatin1String("r")).isEmpty())) {
                error = tooLarge(sheetName, numbered ? r : wanted, 0);
                return false;
            }
            while (out.rows.size() < wanted)
                out.rows << Row();
            continue;
        }
        if (x.name() != QLatin1String("c") || out.rows.isEmpty())
            continue;
        const QString type = x.attributes().value(QLatin1String("t")).toString();
        int col = ColumnOf(x.attributes().value(QLatin1String("r")));
        Row &row = out.rows.last();
        if (col < 0)
            col = int(row.size());
        if (col >= MaxColumns) {
            error = tooLarge(sheetName, out.rows.size(), qint64(col) + 1);
            return false;
        }
        QString value;
        bool inline_ = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("v"))
                value = x.readElementText();
            else if (x.isStartElement() && x.name() == QLatin1String("is")) {
                value = innerText(x, u"is");
                inline_ = true;
            } else if (x.isEndElement() && x.name() == QLatin1String("c"))
                break;
        }
        QVariant cell;
        if (type == QLatin1String("s"))
            cell = shared.value(value.toInt());
        else if (inline_ || type == QLatin1String("str"))
            cell = value;
        else if (!value.isEmpty()) {
            bool ok = false;
            const double d = value.toDouble(&ok);
            cell = ok ? QVariant(d) : QVariant(value);
        }
        while (row.size() <= col)
            row << QVariant();
        row[col] = cell;
    }
    if (x.hasError()) {
        error = QStringLiteral("The workbook cannot be read: ") + QFileInfo(path).fileName();
        return false;
    }
    return true;
}

} // namespace

int ColumnOf(QStringView ref)
{
    int col = 0;
    for (QChar ch : ref) {
        const char16_t u = ch.toUpper().unicode();
        if (u < u'A' || u > u'Z')
            break;
        // past the limit the count stops: no number of letters can overflow it
        col = std::min(col * 26 + (u - u'A' + 1), MaxColumns + 1);
    }
    return col - 1;
}

bool ReadSheet(const QString &path, const QString &sheetName, Sheet &out, QString &error)
{
    out = Sheet{};
    switch (kindOf(path)) {
    case Kind::Biff:
        return readBiff(path, sheetName, out, error);
    case Kind::Xlsx:
        return readXlsx(path, sheetName, out, error);
    case Kind::Unknown:
        break;
    }
    error = QFileInfo::exists(path) ? QStringLiteral("Not an Excel workbook: ") + QFileInfo(path).fileName()
                                    : QStringLiteral("File not found: ") + QFileInfo(path).fileName();
    return false;
}

QString CellText(const QVariant &cell)
{
    if (cell.typeId() == QMetaType::Double) {
        const double d = cell.toDouble();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    return cell.toString();
}

bool WriteSheet(const QString &path, const QString &sheetName, const Sheet &sheet, const QString &numberFormat,
                QString &error, const QList<int> &wholeColumns)
{
    const QFileInfo info(path);
    // the library writes a scratch copy; the target is replaced by the checked save once the
    // copy is known whole
    QTemporaryFile temp(QDir::tempPath() + QStringLiteral("/rovuzu-sheet-XXXXXX.xlsx"));
    if (!temp.open()) {
        error = QStringLiteral("Cannot write in the folder of ") + info.fileName();
        return false;
    }
    const QByteArray tempName = QFile::encodeName(temp.fileName());
    temp.close();

    lxw_workbook *wb = workbook_new(tempName.constData());
    if (!wb) {
        error = QStringLiteral("Cannot write ") + info.fileName();
        return false;
    }
    lxw_worksheet *ws = workbook_add_worksheet(wb, sheetName.toUtf8().constData());
    lxw_format *numbers = nullptr;
    if (!numberFormat.isEmpty()) {
        numbers = workbook_add_format(wb);
        format_set_num_format(numbers, numberFormat.toUtf8().constData());
    }
    bool ok = ws != nullptr;
    for (int r = 0; ok && r < sheet.rows.size(); ++r) {
        const Row &row = sheet.rows[r];
        for (int c = 0; ok && c < row.size(); ++c) {
            const QVariant &cell = row[c];
            if (cell.typeId() == QMetaType::Double)
                ok = worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), cell.toDouble(),
                                            wholeColumns.contains(c) ? nullptr : numbers) == LXW_NO_ERROR;
            else if (!cell.isNull() && !cell.toString().isEmpty())
                ok = worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), cell.toString().toUtf8().constData(),
                                            nullptr) == LXW_NO_ERROR;
        }
    }
    const lxw_error closed = workbook_close(wb);
    if (!ok || closed != LXW_NO_ERROR) {
        QFile::remove(temp.fileName());
        error = QStringLiteral("Cannot write ") + info.fileName() + QStringLiteral(": ")
                + QString::fromUtf8(lxw_strerror(closed));
        return false;
    }
    QFile scratch(temp.fileName());
    const QByteArray bytes = scratch.open(QIODevice::ReadOnly) ? scratch.readAll() : QByteArray();
    // a zip archive ends with its directory's last record (22 bytes, no comment written)
    if (bytes.size() < 22 || !bytes.right(22).startsWith("PK\x05\x06")) {
        error = QStringLiteral("Cannot write ") + info.fileName() + QStringLiteral(": the workbook is incomplete");
        return false;
    }
    QString why;
    if (!Platform::saveWhole(info.absoluteFilePath(), bytes, &why)) {
        error = QStringLiteral("Cannot write ") + info.fileName() + QStringLiteral(": ") + why;
        return false;
    }
    return true;
}

} // namespace Workbook
