#include "calendar/timetableoutput.h"

#include "calendar/fixedtimes.h"
#include "calendar/workbook.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace TimetableOutput {

double ExportNumber(const QString &cell)
{
    static const QRegularExpression form(QStringLiteral("(\\d{1,2}):(\\d{2})\\s*(am|pm)?"),
                                         QRegularExpression::CaseInsensitiveOption);
    // the first hour after midnight is listed in its 24-hour form ("00:30"): 0.3, not 0
    const QRegularExpressionMatch m = form.match(cell);
    if (!m.hasMatch())
        return 0;
    int h = m.captured(1).toInt();
    const int mm = m.captured(2).toInt();
    const QString half = m.captured(3).toLower();
    if (half == QLatin1String("pm") && h < 12)
        h += 12;
    else if (half == QLatin1String("am") && h == 12)
        h = 0;
    if (h > 23 || mm > 59)
        return 0;
    return h + mm / 100.0;
}

bool ExportWorkbook(const QString &templatePath, const QString &outPath, const QList<TimetableRow> &rows, int month,
                    QString &error)
{
    static const char *const names[8] = {"Day", "month", "Fajer", "Zuhr", "Asr", "Maghrib", "Isha", "Sunrise"};
    // the list's cells of the six times: Fajer 6, Zuhr 4, Asr 3, Maghrib 2, Isha 1, Sunrise 5
    static constexpr int cellOf[6] = {6, 4, 3, 2, 1, 5};

    Workbook::Sheet sheet;
    if (QFileInfo::exists(templatePath)) {
        if (!Workbook::ReadSheet(templatePath, QStringLiteral("Import"), sheet, error))
            return false;
    }
    if (sheet.rows.isEmpty()) {
        Workbook::Row header;
        for (const char *n : names)
            header << QString::fromLatin1(n);
        sheet.rows << header;
    }
    int col[8];
    for (int n = 0; n < 8; ++n) {
        col[n] = -1;
        const Workbook::Row &header = sheet.rows.first();
        for (int c = 0; c < header.size(); ++c)
            if (Workbook::CellText(header[c]).trimmed().compare(QLatin1String(names[n]), Qt::CaseInsensitive) == 0)
                col[n] = c;
        if (col[n] < 0) {
            error = QStringLiteral("The template's sheet Import has no column ") + QLatin1String(names[n]);
            return false;
        }
    }
    // how far each day's times stand ahead of the table's winter times (the summer hour, the
    // city's minute offset), so that the import takes the sheet back as the table it came from
    int offsetCol = -1;
    for (int c = 0; c < sheet.rows.first().size(); ++c)
        if (Workbook::CellText(sheet.rows.first()[c])
                .trimmed()
                .compare(QLatin1String(FixedTimes::OffsetColumn), Qt::CaseInsensitive)
            == 0)
            offsetCol = c;
    if (offsetCol < 0) {
        offsetCol = int(sheet.rows.first().size());
        sheet.rows.first() << QString::fromLatin1(FixedTimes::OffsetColumn);
    }
    const auto set = [&sheet](int r, int c, double v) {
        while (sheet.rows.size() <= r)
            sheet.rows << Workbook::Row();
        Workbook::Row &row = sheet.rows[r];
        while (row.size() <= c)
            row << QVariant();
        row[c] = v;
    };
    for (int i = 0; i < rows.size(); ++i) {
        set(i + 1, col[0], i + 1);
        set(i + 1, col[1], month);
        for (int t = 0; t < 6; ++t)
            set(i + 1, col[2 + t], ExportNumber(rows[i].SubItems[cellOf[t]]));
        set(i + 1, offsetCol, rows[i].Offset);
    }
    for (int r = int(rows.size()) + 1; r < sheet.rows.size(); ++r) {
        set(r, col[0], 0);
        set(r, col[1], 0);
    }
    // the times as HH.mm with two decimals; Day and month as the whole numbers they are
    return Workbook::WriteSheet(outPath, QStringLiteral("Import"), sheet, QStringLiteral("0.00"), error,
                                {col[0], col[1], offsetCol});
}

QList<PrintCell> PrintCells(const QStringList &headers, const QList<TimetableRow> &rows, bool arabic,
                            const QString &country, const QString &city, const QString &monthName, const QString &year)
{
    const int n = int(headers.size());
    const auto cell = [&rows](int row, int d) { return d == 0 ? rows[row].Text : rows[row].SubItems.at(d); };
    QList<int> w(n, 0);
    for (int d = 0; d < n; ++d) {
        w[d] = int(headers[d].size());
        for (int r = 0; r < rows.size(); ++r)
            w[d] = std::max(w[d], int(cell(r, d).size()));
    }
    // the first character of each column's cells, five blanks apart; Arabic from the right
    QList<int> order;
    for (int d = 0; d < n; ++d)
        if (d == 0 || w[d] != 0)
            order << d;
    if (arabic)
        std::reverse(order.begin(), order.end());
    QList<int> at(n, 0);
    int x = 0;
    for (int d : std::as_const(order)) {
        at[d] = x;
        x += w[d] + 5;
    }
    const int tableWidth = std::max(0, x - 5);

    QList<PrintCell> out;
    for (int d : std::as_const(order)) {
        if (arabic)
            out << PrintCell{0, at[d], w[d], headers[d], true};
        else // the date's header two characters in, the others three right of their cells
            out << PrintCell{0, d == 0 ? 2 : at[d] + 3, w[d], headers[d], false};
        for (int r = 0; r < rows.size(); ++r)
            out << PrintCell{2 + r, at[d], w[d], cell(r, d), arabic};
    }
    const int footerLine = 2 + int(rows.size()) + 2;
    const QString footer = country + QStringLiteral("   /   ") + city + QStringLiteral("    -    ") + monthName
        + QStringLiteral(" / ") + year;
    if (arabic) // read from the right: country, city, month, year, whatever the script of each
        out << PrintCell{footerLine, 0, std::max(tableWidth, int(footer.size())),
                         QChar(0x202B) + footer + QChar(0x202C), true};
    else
        out << PrintCell{footerLine, 26, int(footer.size()), footer, false};
    return out;
}

QStringList PrintLines(const QStringList &headers, const QList<TimetableRow> &rows, bool arabic, const QString &country,
                       const QString &city, const QString &monthName, const QString &year)
{
    const QList<PrintCell> cells = PrintCells(headers, rows, arabic, country, city, monthName, year);
    QStringList lines;
    for (const PrintCell &c : cells) {
        while (lines.size() <= c.line)
            lines << QString();
        QString &line = lines[c.line];
        const int from = c.alignRight ? c.start + c.width - int(c.text.size()) : c.start;
        if (line.size() < from)
            line += QString(from - line.size(), u' ');
        line = line.left(from) + c.text + line.mid(from + c.text.size());
    }
    // the English header line is padded through its last column, as the rows are
    if (!arabic && !lines.isEmpty()) {
        int end = 0;
        for (const PrintCell &c : cells)
            if (c.line == 0)
                end = std::max(end, c.start + c.width + 1);
        if (lines[0].size() < end)
            lines[0] += QString(end - lines[0].size(), u' ');
    }
    return lines;
}

} // namespace TimetableOutput
