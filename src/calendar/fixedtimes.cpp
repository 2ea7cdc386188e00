/*
 * Keeps the per-country table of six daily prayer times and turns two kinds of import file into
 * lists of days. Table::Write does all the changing of the table: FillYear computes a leap year
 * day by day with ComputeDay and hands it the whole list, and ReadTextFile and ReadWorkbook
 * produce lists of the same type. Both readers empty the list when they fail, so a caller gets a
 * whole file or nothing. A Day holds its times in the shown-times index, to which each source is
 * mapped from its own order. Range checks on day and month stand in the two readers; Write stores
 * the keys as they come.
 */
#include "calendar/fixedtimes.h"

#include "calendar/workbook.h"
#include "core/database/recordset.h"
#include "platform/system/files.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>

#include <cmath>
#include <cstdlib>

namespace FixedTimes {

// A month outside 1 to 12 gives 0, a length that leaves no valid day in it. February is 29, so 29
// February passes the import checks whatever the year.
int FillMonthLength(int month)
{
    static constexpr int lengths[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month >= 1 && month <= 12 ? lengths[month - 1] : 0;
}

// Single digits are padded, so "4:5" and "4.05" both become "04:05". An hour above 23 or a minute
// above 59 gives an empty string, so "24:00" is no time here.
QString TimeText(const QString &text)
{
    // The expression is compiled once and kept. The seconds are matched but not captured, and the
    // anchors refuse a time that has other text around it.
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,2})\\s*[:.]\\s*(\\d{1,2})(?:[:.]\\d{1,2})?\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return {};
    const int h = m.captured(1).toInt(), mm = m.captured(2).toInt();
    if (h > 23 || mm > 59)
        return {};
    return QStringLiteral("%1:%2").arg(h, 2, 10, QLatin1Char('0')).arg(mm, 2, 10, QLatin1Char('0'));
}

namespace {

// A stored cell as "HH:mm", whatever the column holds (a text, or a time an older file kept).
QString storedText(const QVariant &v)
{
    // Typed values are formatted directly, because their default text form may carry seconds or a
    // date.
    if (v.typeId() == QMetaType::QTime)
        return v.toTime().toString(QStringLiteral("HH:mm"));
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().time().toString(QStringLiteral("HH:mm"));
    const QString t = v.toString().trimmed();
    // A text that is no time is returned trimmed but otherwise unchanged, so whoever reads the row
    // sees what the cell really holds and not a blank.
    const QString normal = TimeText(t);
    return normal.isEmpty() ? t : normal;
}

QString dbError(const QSqlQuery &q) { return q.lastError().text(); }

} // namespace

// Should a key have several rows, the one with the lowest rowid is read, which is also the row
// Write updates, so an edit shows up on the next read.
bool Table::Show(qint64 country, int month, int day, Times &out, QString &error)
{
    error.clear();
    QSqlQuery q(cn_.db());
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT T1, t2, t3, T4, T5, Sunrise FROM Calendar "
                                  "WHERE Country = ? AND Month = ? AND Day = ? ORDER BY rowid"))) {
        error = dbError(q);
        return false;
    }
    q.addBindValue(country);
    q.addBindValue(month);
    q.addBindValue(day);
    if (!q.exec()) {
        error = dbError(q);
        return false;
    }
    if (!q.next())
        return false;
    // The SELECT names its columns in the shown-times order, so column i goes straight into
    // out[i]; changing one order means changing the other.
    for (int i = 0; i < 6; ++i)
        out[i] = storedText(q.value(i));
    return true;
}

// Each day is looked up first and then updated or inserted. The lookup runs inside the same
// transaction, so when the list names a day twice the second entry finds the row the first one
// added, and the last entry wins.
bool Table::Write(qint64 country, const QList<Day> &days, QString &error)
{
    error.clear();
    QSqlDatabase db = cn_.db();
    if (!db.isOpen()) {
        error = QStringLiteral("The main database is not open");
        return false;
    }
    // The transaction starts before the statements are prepared, so a failed prepare takes the
    // same rollback path as a failed row.
    if (!db.transaction()) {
        error = db.lastError().text();
        return false;
    }
    QSqlQuery find(db), update(db), insert(db);
    bool ok = find.prepare(QStringLiteral("SELECT rowid FROM Calendar WHERE Country = ? AND Month = ? AND Day = ? "
                                          "ORDER BY rowid LIMIT 1"))
        && update.prepare(QStringLiteral("UPDATE Calendar SET T1 = ?, t2 = ?, t3 = ?, T4 = ?, T5 = ?, "
                                         "Sunrise = ? WHERE rowid = ?"))
        && insert.prepare(QStringLiteral("INSERT INTO Calendar (Country, Month, Day, T1, t2, t3, T4, T5, "
                                         "Sunrise) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // The && chain stops at the first prepare that fails and leaves the later queries untouched.
    // The first query with a valid error is therefore the one to report.
    QSqlQuery *failed = !ok ? (find.lastError().isValid()         ? &find
                                   : update.lastError().isValid() ? &update
                                                                  : &insert)
                            : nullptr;
    for (const Day &d : days) {
        if (!ok)
            break;
        find.addBindValue(country);
        find.addBindValue(d.month);
        find.addBindValue(d.day);
        if (!find.exec()) {
            ok = false, failed = &find;
            break;
        }
        const bool found = find.next();
        const qint64 rowid = found ? find.value(0).toLongLong() : 0;
        // Ends the SELECT before the same table is written, so no open result is held on it and
        // the query is ready for the next day.
        find.finish();
        // Both statements take the six times in the same order but the key in different places:
        // the INSERT wants country, month and day before them, the UPDATE wants the rowid after
        // them. The two conditional binds around the loop must keep to that order, since the
        // placeholders are positional.
        QSqlQuery &q = found ? update : insert;
        if (!found) {
            q.addBindValue(country);
            q.addBindValue(d.month);
            q.addBindValue(d.day);
        }
        for (const QString &t : d.times)
            q.addBindValue(t);
        if (found)
            q.addBindValue(rowid);
        if (!q.exec()) {
            ok = false, failed = &q;
            break;
        }
    }
    // Reached from a failed prepare, lookup or write alike. The error text is taken before the
    // rollback, which could replace the connection's last error.
    if (!ok) {
        error = failed ? dbError(*failed) : db.lastError().text();
        db.rollback();
        return false;
    }
    // A failed commit can leave the transaction open; rolling back frees the connection for the
    // next one.
    if (!db.commit()) {
        error = db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}

// The date is placed in the year 2000 because 29 February must be a valid date for the engine.
// Only month and day go into the result.
Day Table::ComputeDay(const Common::CityParams &city, const QString &ishaDelay, int month, int day)
{
    Common::DayTimes t{};
    std::int16_t status = 0;
    Common::CalcTimes(city, QDate(2000, month, day), false, ishaDelay, t, status);
    // A prayer for which the engine gives no valid time is stored as "00:00", so all six cells
    // hold a text of the same form.
    const auto hm = [](const QTime &time) {
        return time.isValid() ? time.toString(QStringLiteral("HH:mm")) : QStringLiteral("00:00");
    };
    Day d;
    d.month = month;
    d.day = day;
    // The engine delivers both Asr times, and city.hanafi picks the one to keep. Sunrise goes
    // last, as the shown-times index has it.
    d.times = {hm(t[Common::Prayer::Fajer]),
               hm(t[Common::Prayer::Zuhr]),
               hm(t[city.hanafi ? Common::Prayer::Asr2 : Common::Prayer::Asr1]),
               hm(t[Common::Prayer::Maghrib]),
               hm(t[Common::Prayer::Isha]),
               hm(t[Common::Prayer::Sunrise])};
    return d;
}

// Both refusals come before any computing or writing, so a city that cannot be used leaves the
// existing rows as they are.
bool Table::FillYear(qint64 country, const Common::CityParams &city, const QString &ishaDelay, QString &error)
{
    if (city.placeless) {
        error = QStringLiteral("The current city has no location");
        return false;
    }
    if (!city.unreadable.isEmpty()) {
        error = QStringLiteral("Not a number: ") + city.unreadable;
        return false;
    }
    // The whole year is computed before Write opens its transaction, which then lasts only as long
    // as the writing does.
    QList<Day> days;
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= FillMonthLength(m); ++d)
            days << ComputeDay(city, ishaDelay, m, d);
    return Write(country, days, error);
}

// ---- Database.txt ---------------------------------------------------------------------------------

QString NextToken(QString &text)
{
    // Taking from "12, 1, 05:30" returns "12" and leaves ", 1, 05:30". A colon counts only after a
    // digit, so one that stands before the value is skipped with the other separators.
    int i = 0;
    while (i < text.size() && !text[i].isDigit())
        ++i;
    int j = i;
    while (j < text.size() && (text[j].isDigit() || text[j] == u':'))
        ++j;
    const QString token = text.mid(i, j - i);
    text.remove(0, j);
    return token;
}

namespace {

// Narrower than QChar::isDigit, which NextToken uses and which also accepts the digits of other
// scripts.
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The leading whole number of a value (an empty value counts as 0).
int leadingNumber(const QString &token)
{
    // Reading stops at the first other character, so "12:30" gives 12. At most six digits are
    // converted, which keeps the number within an int; "1234567" becomes 123456, still far outside
    // the range of a day or month.
    int i = 0;
    while (i < token.size() && isAsciiDigit(token[i]))
        ++i;
    return i == 0 ? 0 : token.left(qMin(i, 6)).toInt();
}

} // namespace

bool ReadDayLine(const QString &line, Day &out)
{
    QString rest = line;
    // Without this "4.30" would fall apart into the values "4" and "30", as NextToken ends a value
    // at a dot.
    rest.replace(u'.', u':');
    // Fajer, Sunrise, Zuhr, Asr, Maghrib, Isha in the file; stored by the shown-times index
    static constexpr int slot[6] = {0, 5, 1, 2, 3, 4};
    // Day and month are taken as they come, without a range check; ReadTextFile makes it.
    Day d;
    d.day = leadingNumber(NextToken(rest));
    d.month = leadingNumber(NextToken(rest));
    // The values "1 2 5:10 6:35 12:05 ..." are day 1, month 2, then times[0] = "05:10", times[5] =
    // "06:35" and times[1] = "12:05".
    for (int i = 0; i < 6; ++i) {
        const QString t = TimeText(NextToken(rest));
        if (t.isEmpty())
            return false;
        d.times[slot[i]] = t;
    }
    out = d;
    return true;
}

// Walks the text once with pos at the start of the next field. An import that succeeds can still
// give an empty list, for a file that holds only its heading.
bool ReadTextFile(const QString &path, QList<Day> &days, ImportError &error)
{
    days.clear();
    error = ImportError{};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error.reason = QStringLiteral("File not found: ") + QFileInfo(path).fileName();
        return false;
    }
    // Checked before the read, since readAll would bring the whole file into memory.
    if (f.size() > 4 * 1024 * 1024) {
        error.reason = QStringLiteral("The file is too large: ") + QFileInfo(path).fileName();
        return false;
    }
    // digits and separators are the same in every single-byte code page
    const QString text = QString::fromLatin1(f.readAll());
    if (text.trimmed().isEmpty()) {
        error.reason = QStringLiteral("The file is empty: ") + QFileInfo(path).fileName();
        return false;
    }
    qsizetype pos = text.indexOf(u'\n');
    pos = pos < 0 ? text.size() : pos + 1; // the heading
    int lineNo = 2;                        // the line pos stands on
    qsizetype counted = pos;
    // Counts the line ends between the last position asked for and this one, so the whole file is
    // counted only once. Positions must be asked for in rising order.
    const auto lineAt = [&](qsizetype at) {
        for (; counted < at; ++counted)
            if (text[counted] == u'\n')
                ++lineNo;
        return lineNo;
    };
    while (pos < text.size()) {
        QString field;
        // one delimited field: up to a comma or the end of the line, a quoted one to its quote
        qsizetype p = pos;
        while (p < text.size() && (text[p] == u' ' || text[p] == u'\t'))
            ++p;
        // Taken before the field is read, so a quoted field that spans several lines is reported
        // by the line it begins on.
        const int fieldLine = lineAt(p);
        if (p < text.size() && text[p] == u'"') {
            // Commas and line ends inside the quotes belong to the field, so a day whose values
            // are separated by commas has to be quoted. A quote that is never closed takes the
            // rest of the file.
            const qsizetype close = text.indexOf(u'"', p + 1);
            const qsizetype end = close < 0 ? text.size() : close;
            field = text.mid(p + 1, end - p - 1);
            // After an unclosed quote p lies one past the end of the text; the bounds tests that
            // follow allow for it, and the outer loop then ends.
            p = end + 1;
            // what follows the quote up to the next comma or line end belongs to no value
            while (p < text.size() && text[p] != u',' && text[p] != u'\n')
                ++p;
        } else {
            qsizetype end = p;
            while (end < text.size() && text[end] != u',' && text[end] != u'\n')
                ++end;
            field = text.mid(p, end - p);
            p = end;
        }
        pos = p < text.size() ? p + 1 : p;
        // Files with CR LF line ends leave a CR at the end of the field. An empty field, as after
        // a trailing comma, is passed over.
        field.remove(u'\r');
        if (field.trimmed().isEmpty())
            continue;
        Day d;
        const bool read = ReadDayLine(field, d);
        // a day the calendar has not (0, 231, 30 February) is refused as a line that cannot be read
        if (!read || d.month < 1 || d.month > 12 || d.day < 1 || d.day > FillMonthLength(d.month)) {
            // ReadDayLine leaves its result alone when it fails, so day and month are read again
            // from the field for the error report.
            QString rest = field;
            rest.replace(u'.', u':');
            error.line = fieldLine;
            error.day = leadingNumber(NextToken(rest));
            error.month = leadingNumber(NextToken(rest));
            error.reason = read ? QStringLiteral("Line %1: no such day").arg(fieldLine)
                                : QStringLiteral("Line %1 cannot be read").arg(fieldLine);
            days.clear();
            return false;
        }
        days << d;
    }
    return true;
}

// ---- Database.xls ---------------------------------------------------------------------------------

namespace {

// A Day or month cell as a whole number; false when it is empty or not a number.
bool wholeNumber(const QVariant &cell, int &out)
{
    // The limit of 32767 is tested before the conversion, because converting a double that does
    // not fit an int is undefined. Fractions go to the nearest whole number, so 2.9 counts as 3.
    if (cell.typeId() == QMetaType::Double) {
        const double v = cell.toDouble();
        if (!std::isfinite(v) || std::fabs(v) > 32767)
            return false;
        out = int(std::nearbyint(v));
        return true;
    }
    bool ok = false;
    const double v = cell.toString().trimmed().toDouble(&ok);
    if (!ok || std::fabs(v) > 32767)
        return false;
    out = int(std::nearbyint(v));
    return true;
}

} // namespace

// Finds the columns from the first row, then reads days until a row ends the data. Error positions
// count the header as row 1.
bool ReadWorkbook(const QString &path, QList<Day> &days, ImportError &error)
{
    days.clear();
    error = ImportError{};
    Workbook::Sheet sheet;
    if (!Workbook::ReadSheet(path, QStringLiteral("Import"), sheet, error.reason))
        return false;
    if (sheet.rows.isEmpty()) {
        error.reason = QStringLiteral("The sheet Import is empty");
        return false;
    }
    // Day and month come first and the six times follow in the shown-times order, so col[2 + i] is
    // the column of times[i]. Reordering the names would put times in the wrong slots.
    static const char *const names[8] = {"Day", "month", "Fajer", "Zuhr", "Asr", "Maghrib", "Isha", "Sunrise"};
    int col[8];
    const Workbook::Row &header = sheet.rows.first();
    for (int n = 0; n < 8; ++n) {
        col[n] = -1;
        // The search runs through the whole header, so of two columns with the same name the last
        // one is read.
        for (int c = 0; c < header.size(); ++c)
            if (Workbook::CellText(header[c]).trimmed().compare(QLatin1String(names[n]), Qt::CaseInsensitive) == 0)
                col[n] = c;
        if (col[n] < 0) {
            error.reason = QStringLiteral("The sheet Import has no column ") + QLatin1String(names[n]);
            return false;
        }
    }
    int offsetCol = -1;
    for (int c = 0; c < header.size(); ++c)
        if (Workbook::CellText(header[c]).trimmed().compare(QLatin1String(OffsetColumn), Qt::CaseInsensitive) == 0)
            offsetCol = c;
    for (int r = 1; r < sheet.rows.size(); ++r) {
        const Workbook::Row &row = sheet.rows[r];
        Day d;
        // This ends the data and is no error: the days before it are kept and the import succeeds,
        // even when this is the first row after the header.
        if (!wholeNumber(row.value(col[0]), d.day) || !wholeNumber(row.value(col[1]), d.month))
            break;
        // the rows past an exported month carry Day and month 0: the days end there
        if (d.day == 0 && d.month == 0)
            break;
        // The position is filled in ahead of the checks, so every refusal below already carries
        // it. The successful end resets it.
        error.line = r + 1;
        error.day = d.day;
        error.month = d.month;
        if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > FillMonthLength(d.month)) {
            error.reason = QStringLiteral("Row %1: no such day").arg(r + 1);
            days.clear();
            return false;
        }
        // the times the timetable showed, the summer hour and the city's offset included: the
        // table holds them without
        int offset = 0;
        // A missing column or an empty cell leaves the offset at 0. Anything else has to be a
        // number of at most 1440 minutes, one day, in either direction.
        if (offsetCol >= 0 && !Workbook::CellText(row.value(offsetCol)).trimmed().isEmpty()
            && (!wholeNumber(row.value(offsetCol), offset) || std::abs(offset) > 24 * 60)) {
            error.reason =
                QStringLiteral("Row %1: %2 is no number of minutes").arg(r + 1).arg(QLatin1String(OffsetColumn));
            days.clear();
            return false;
        }
        // Fajer, Zuhr, Asr, Maghrib, Isha, Sunrise: the shown-times index
        for (int i = 0; i < 6; ++i) {
            const QString cell = Workbook::CellText(row.value(col[2 + i])).trimmed();
            QString t = cell.isEmpty() ? QString() : CommonMethods::NormalizeTime(cell);
            if (t.isEmpty()) {
                error.reason = QStringLiteral("Row %1: %2 is no time").arg(r + 1).arg(QLatin1String(names[2 + i]));
                days.clear();
                return false;
            }
            // A shown "05:30" with Offset 60 is stored as "04:30". The subtraction wraps at
            // midnight, so "00:20" becomes "23:20" while the row keeps its day.
            if (offset != 0) {
                const QTime shown = QTime::fromString(t, QStringLiteral("HH:mm"));
                if (shown.isValid())
                    t = shown.addSecs(-offset * 60).toString(QStringLiteral("HH:mm"));
            }
            d.times[i] = t;
        }
        days << d;
    }
    error = ImportError{};
    return true;
}

} // namespace FixedTimes
