/*
 * Turns a sheet into a byte stream and back: a row count, then for each row a cell count and its
 * cells, each led by a byte for its kind. The decoder follows the encoder's layout step by step,
 * checks each count before using it, and hands the sheet over only once the whole stream has been
 * read.
 */
#include "calendar/sheetwire.h"

#include <QDataStream>
#include <QIODevice>

namespace Workbook {

namespace {
// These values are written into the stream, so both sides must agree on them.
enum : quint8 { Empty = 0, Number = 1, Text = 2 };
}

QByteArray EncodeSheet(const Sheet &sheet)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Has to match the version set in DecodeSheet, as it fixes how numbers and strings are laid
    // out.
    out.setVersion(QDataStream::Qt_6_4);
    out << quint32(sheet.rows.size());
    for (const Row &row : sheet.rows) {
        out << quint32(row.size());
        for (const QVariant &cell : row) {
            // Only a double travels as a number; another valid value, such as an int, arrives as
            // its text.
            if (cell.typeId() == QMetaType::Double)
                out << quint8(Number) << cell.toDouble();
            else if (cell.isValid())
                out << quint8(Text) << cell.toString().left(MaxCellText);
            else
                out << quint8(Empty);
        }
    }
    return bytes;
}

bool DecodeSheet(const QByteArray &bytes, Sheet &out)
{
    // Emptied first, so that each early return leaves no old or half-read sheet behind.
    out = Sheet{};
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 rows = 0;
    in >> rows;
    if (in.status() != QDataStream::Ok || rows > quint32(MaxRows))
        return false;
    Sheet sheet;
    for (quint32 r = 0; r < rows; ++r) {
        quint32 cells = 0;
        in >> cells;
        if (in.status() != QDataStream::Ok || cells > quint32(MaxColumns))
            return false;
        Row row;
        row.reserve(qsizetype(cells));
        for (quint32 c = 0; c < cells; ++c) {
            quint8 kind = Empty;
            in >> kind;
            if (kind == Number) {
                double d = 0;
                in >> d;
                row << d;
            } else if (kind == Text) {
                // the length comes first: one past the limit is refused before it is read
                quint32 size = 0;
                in >> size;
                // The size counts bytes, two per character, so the limit is 65534 and an odd size
                // is refused. 0xFFFFFFFF is how QDataStream marks a null string; it is read as an
                // empty text.
                if (size != 0xFFFFFFFFu && (size > quint32(MaxCellText) * 2 || size % 2 != 0))
                    return false;
                QByteArray utf16(qsizetype(size == 0xFFFFFFFFu ? 0 : size), Qt::Uninitialized);
                if (in.readRawData(utf16.data(), int(utf16.size())) != utf16.size())
                    return false;
                QString text(qsizetype(utf16.size() / 2), Qt::Uninitialized);
                // QDataStream writes the high byte first by default: bytes 06 and 27 make the
                // character 0627.
                for (qsizetype i = 0; i < text.size(); ++i)
                    text[i] = QChar(char16_t((uchar(utf16[2 * i]) << 8) | uchar(utf16[2 * i + 1])));
                row << text;
            } else if (kind == Empty) {
                row << QVariant();
            } else {
                return false;
            }
            if (in.status() != QDataStream::Ok)
                return false;
        }
        sheet.rows << row;
    }
    // Bytes left over after the last row mean that the counts and the content disagree.
    if (!in.atEnd())
        return false;
    out = sheet;
    return true;
}

QString SheetTooLarge(const QString &sheetName, qint64 row, qint64 column)
{
    return QStringLiteral("The sheet %1 is larger than an import takes (row %2, column %3; at most %4 rows and %5 "
                          "columns)")
        .arg(sheetName)
        .arg(row)
        .arg(column)
        .arg(MaxRows)
        .arg(MaxColumns);
}

} // namespace Workbook
