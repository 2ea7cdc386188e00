#include "calendar/timetableoutput.h"

#include "calendar/workbook.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace TimetableOutput {

double ExportNumber(const QString &cell)
{
    static const QRegularExpression form(QStringLiteral("(\\d{1,2}):(\\d{2})\\s*(am|pm)?"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (cell.trimmed().startsWith(QLatin1String("00")))
        return 0;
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

bool ExportWorkbook(const QString &templatePath, const QString &outPath, const QList<TimetableRow> &rows,
                    int month, QString &error)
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
    }
    for (int r = int(rows.size()) + 1; r < sheet.rows.size(); ++r) {
        set(r, col[0], 0);
        set(r, col[1], 0);
    }
    return Workbook::WriteSheet(outPath, QStringLiteral("Import"), sheet, QStringLiteral("0.00"), error);
}

namespace {

QString padRight(const QString &text, int width)
{
    return text.size() >= width ? text : text + QString(width - text.size(), u' ');
}

} // namespace

QStringList PrintLines(const QStringList &headers, const QList<TimetableRow> &rows, bool arabic,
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
    QString header = QStringLiteral("  ") + padRight(headers.value(0), w.value(0)) + QStringLiteral("  ");
    for (int d = 1; d < n; ++d) {
        if (w[d] == 0)
            continue;
        if (arabic)
            header = padRight(headers[d], w[d]) + QString(5, u' ') + header + u' ';
        else
            header = header + QString(4, u' ') + padRight(headers[d], w[d]) + u' ';
    }
    QStringList lines{header, QString()};
    for (int r = 0; r < rows.size(); ++r) {
        QString line = padRight(cell(r, 0), w.value(0));
        for (int d = 1; d < n; ++d)
            if (w[d] != 0)
                line += QString(5, u' ') + padRight(cell(r, d), w[d]);
        lines << line;
    }
    lines << QString() << QString();
    lines << QString(26, u' ') + country + QStringLiteral("   /   ") + city + QStringLiteral("    -    ") + monthName
                 + QStringLiteral(" / ") + year;
    return lines;
}

} // namespace TimetableOutput
