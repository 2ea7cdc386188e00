// The fixed-times table and its data files: writing days (one transaction), the year fill through
// the engine, the text file's tokenizer and line numbers, the workbook import of an Excel 97-2003
// file, and the timetable export that must read back as the same times.
#include "calendar/fixedtimes.h"
#include "calendar/timetableoutput.h"
#include "calendar/workbook.h"
#include "core/database/recordset.h"
#include "core/database/schema.h"
#include "core/helpers/dates.h"

#include "../filesizelimit.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlQuery>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <archive.h>
#include <archive_entry.h>

namespace {

// A scratch database for one test, with the main schema in a temporary directory. dir is declared
// before cn, so it is built first and destroyed last: the connection object is gone before the
// directory is removed. The constructor checks with EXPECT because the ASSERT macros return from
// the function and cannot be used in a constructor; a failed setup is therefore recorded and the
// test body still runs.
struct Db {
    QTemporaryDir dir;
    DataBase::Connection cn{QStringLiteral("fixedtimes_test")};
    Db()
    {
        EXPECT_TRUE(cn.Create(dir.filePath(QStringLiteral("Rovuzu.db"))));
        EXPECT_TRUE(DataBase::Schema::create(cn, DataBase::Schema::Kind::Main));
    }
    // The condition is pasted into the SQL as it stands, and the default 1 is true for every row.
    // A query that fails gives -1, so a misspelt condition cannot pass for an empty table's 0.
    int count(const QString &where = QStringLiteral("1"))
    {
        QSqlQuery q(cn.db());
        q.exec(QStringLiteral("SELECT COUNT(*) FROM Calendar WHERE ") + where);
        return q.next() ? q.value(0).toInt() : -1;
    }
    // Writes the bytes unchanged, so the tests choose their own line endings, and replaces a file
    // of the same name. The QFile closes when the function returns, so the content is on disk
    // before the caller opens the returned path.
    QString file(const QString &name, const QByteArray &content)
    {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return f.fileName();
    }
};

// The place is given as texts and goes through ReadCity, so the parsing of the fields is part of
// what is tested. The summer period is filled in as 1 January to 31 December in both cases; only
// chkSumEna decides whether it counts.
Common::CityParams makkah(bool hanafi = false, bool summer = false)
{
    Common::CityTexts t;
    t.txtLODeg = QStringLiteral("39"), t.txtLOMin = QStringLiteral("49"), t.txtLOSec = QStringLiteral("0");
    t.txtLADeg = QStringLiteral("21"), t.txtLAMin = QStringLiteral("25"), t.txtLASec = QStringLiteral("0");
    t.txtRefDeg = QStringLiteral("45"), t.txtRefMin = QStringLiteral("0");
    t.txtAltitude = QStringLiteral("0");
    t.txtGMT = QStringLiteral("3");
    t.txtTwilightDeg1 = QStringLiteral("18"), t.txtTwilightMin1 = QStringLiteral("30");
    t.txtTwilightDeg2 = QStringLiteral("0"), t.txtTwilightMin2 = QStringLiteral("90");
    t.txtTimeDiff = QStringLiteral("0");
    t.OpHanafi = hanafi;
    t.chkSumEna = summer;
    t.txtSumDay1 = QStringLiteral("1"), t.txtSUMMon1 = QStringLiteral("1");
    t.txtSUMDay2 = QStringLiteral("31"), t.txtSUMMon2 = QStringLiteral("12");
    return Common::ReadCity(t);
}

// The order is that of the table: Fajer, Zuhr, Asr, Maghrib, Isha and then Sunrise. Sunrise comes
// last here although the text files put it second, so index 5 is the sunrise and index 4 the Isha.
FixedTimes::Times times(const char *f, const char *z, const char *a, const char *m, const char *i, const char *s)
{
    return {QString::fromLatin1(f), QString::fromLatin1(z), QString::fromLatin1(a),
            QString::fromLatin1(m), QString::fromLatin1(i), QString::fromLatin1(s)};
}

} // namespace

TEST(FixedTimesTable, WritesFindOrAddAndShowsTheFirstRow)
{
    Db db;
    FixedTimes::Table table(db.cn);
    QString error;
    ASSERT_TRUE(table.Write(7, {{1, 5, times("04:30", "11:52", "14:50", "17:13", "18:33", "06:01")}}, error))
        << error.toStdString();
    // the same key again changes that row; another country is a row of its own
    ASSERT_TRUE(table.Write(7, {{1, 5, times("04:31", "11:53", "14:51", "17:14", "18:34", "06:02")}}, error));
    // The key is country, month and day together: the same 5 January under country 8 must neither
    // change nor replace the row of country 7, which the count and the times below check.
    ASSERT_TRUE(table.Write(8, {{1, 5, times("05:00", "12:00", "15:00", "18:00", "19:00", "06:30")}}, error));
    EXPECT_EQ(db.count(QStringLiteral("Country = 7")), 1);
    FixedTimes::Times shown;
    ASSERT_TRUE(table.Show(7, 1, 5, shown, error));
    EXPECT_EQ(shown, times("04:31", "11:53", "14:51", "17:14", "18:34", "06:02"));
    // a day without a row: false, and no error
    EXPECT_FALSE(table.Show(7, 1, 6, shown, error));
    EXPECT_TRUE(error.isEmpty());
}

TEST(FixedTimesTable, AFailedWriteLeavesTheTableAsItWas)
{
    Db db;
    FixedTimes::Table table(db.cn);
    QString error;
    ASSERT_TRUE(table.Write(7, {{1, 1, times("04:30", "11:52", "14:50", "17:13", "18:33", "06:01")}}, error));
    // the database refuses the third day of the batch
    QSqlQuery(db.cn.db())
        .exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Calendar WHEN NEW.Day = 3 BEGIN SELECT "
                             "RAISE(ABORT, 'refused'); END"));
    // A batch entry is month, day, times. Day 1 is already in the table and day 2 is new, and the
    // trigger lets both pass before it refuses day 3. ABORT undoes just the failing statement in
    // SQLite and leaves the transaction open, so taking back days 1 and 2 is up to Write.
    const QList<FixedTimes::Day> days = {{1, 1, times("05:00", "12:00", "15:00", "18:00", "19:00", "06:30")},
                                         {1, 2, times("05:00", "12:00", "15:00", "18:00", "19:00", "06:30")},
                                         {1, 3, times("05:00", "12:00", "15:00", "18:00", "19:00", "06:30")}};
    EXPECT_FALSE(table.Write(7, days, error));
    EXPECT_TRUE(error.contains(QLatin1String("refused"))) << error.toStdString();
    // One row left shows that day 2 was taken back. The count cannot tell whether day 1 was
    // changed, so its Fajer is read as well: 04:30 is the time from before the failed batch, 05:00
    // would be the new one.
    EXPECT_EQ(db.count(), 1);
    FixedTimes::Times shown;
    ASSERT_TRUE(table.Show(7, 1, 1, shown, error));
    EXPECT_EQ(shown[0], QStringLiteral("04:30"));
}

TEST(FixedTimesTable, FillYearWritesTheLeapYearAsTheEngineComputesIt)
{
    Db db;
    FixedTimes::Table table(db.cn);
    QString error;
    // summer time on all year: the table holds winter time all the same
    ASSERT_TRUE(table.FillYear(7, makkah(true, true), QStringLiteral("0"), error)) << error.toStdString();
    EXPECT_EQ(db.count(QStringLiteral("Country = 7")), 366);
    EXPECT_EQ(db.count(QStringLiteral("Month = 2 AND Day = 29")), 1);
    // The leap day, a day near midsummer and the last day of the year. The year 2000 is a leap
    // year, so 29 February is a valid date for the engine too.
    for (const QDate d : {QDate(2000, 2, 29), QDate(2000, 6, 21), QDate(2000, 12, 31)}) {
        Common::DayTimes t{};
        std::int16_t status = 0;
        // The expected times come from the same city without summer time, while the table was
        // filled with it switched on. They agree only if FillYear leaves the summer hour out.
        Common::CalcTimes(makkah(true), d, false, QStringLiteral("0"), t, status);
        FixedTimes::Times shown;
        ASSERT_TRUE(table.Show(7, d.month(), d.day(), shown, error));
        // The format drops the seconds without rounding, so 04:30:59 is compared as 04:30.
        const auto hm = [](const QTime &x) { return x.toString(QStringLiteral("HH:mm")); };
        // Asr2 is the afternoon time to expect because the city was built with OpHanafi set. The
        // engine's results are put into the table's order by name, Sunrise last.
        EXPECT_EQ(shown,
                  (FixedTimes::Times{hm(t[Common::Prayer::Fajer]), hm(t[Common::Prayer::Zuhr]),
                                     hm(t[Common::Prayer::Asr2]), hm(t[Common::Prayer::Maghrib]),
                                     hm(t[Common::Prayer::Isha]), hm(t[Common::Prayer::Sunrise])}))
            << d.toString(Qt::ISODate).toStdString();
    }
    // a city without a place writes nothing
    Common::CityParams nowhere;
    nowhere.placeless = true;
    EXPECT_FALSE(table.FillYear(9, nowhere, QStringLiteral("0"), error));
    EXPECT_EQ(db.count(QStringLiteral("Country = 9")), 0);
}

TEST(FixedTimesText, ReadsDayLinesWhateverTheSeparators)
{
    const auto expected = times("04:30", "11:52", "14:50", "17:13", "18:33", "06:01");
    // The text order is day, month, Fajer, Sunrise, Zuhr, Asr, Maghrib, Isha, so 6:01 moves from
    // second place to index 5. Spaces, tabs, slashes and hyphens separate; a dot and a colon both
    // join hour and minute. Seconds are cut (4:30:15 gives 04:30), a one-digit hour is padded, and
    // text after the sixth time is ignored.
    for (const char *line : {"5 1 4.30 6:01 11.52 14:50 17:13 18:33", "5-1-04:30-06:01/11:52/14:50 17:13\t18:33",
                             "5/1  4:30:15 6.01 11:52 14:50 17:13 18:33 trailing"}) {
        FixedTimes::Day d;
        ASSERT_TRUE(FixedTimes::ReadDayLine(QString::fromLatin1(line), d)) << line;
        EXPECT_EQ(d.day, 5) << line;
        EXPECT_EQ(d.month, 1) << line;
        EXPECT_EQ(d.times, expected) << line;
    }
    FixedTimes::Day d;
    EXPECT_FALSE(FixedTimes::ReadDayLine(QStringLiteral("5 1 4:30 6:01 11:52 14:50 17:13"), d)); // one short
    // Six times are present here, but the hour 25 is outside the day, so the whole line is
    // refused.
    EXPECT_FALSE(FixedTimes::ReadDayLine(QStringLiteral("5 1 4:30 6:01 11:52 14:50 17:13 25:10"), d));
    // NextToken takes its token off the front of the string it is given. It skips the blanks and
    // letters before the first digit, returns 12:30 and leaves the x that ended it; with no digit
    // left it returns an empty string, which is how a caller can tell the end.
    QString rest = QStringLiteral("  ab12:30x");
    EXPECT_EQ(FixedTimes::NextToken(rest), QStringLiteral("12:30"));
    EXPECT_EQ(rest, QStringLiteral("x"));
    EXPECT_EQ(FixedTimes::NextToken(rest), QString());
}

TEST(FixedTimesText, ReadsTheFileAndNamesTheLineThatStopsIt)
{
    Db db;
    QList<FixedTimes::Day> days;
    FixedTimes::ImportError error;
    // a comma cuts its line: the rest is the next day; a blank line and the end's empty line pass
    const QString good = db.file(QStringLiteral("good.txt"),
                                 "Day Month Fajer Sunrise Zuhr Asr Maghrib Isha\r\n"
                                 "1 1 4:30 6:01 11:52 14:50 17:13 18:33, 2 1 4:31 6:02 11:53 14:51 17:14 18:34\r\n"
                                 "\r\n"
                                 "\"3 1 4:32 6:03 11:53 14:52 17:15 18:35\"\r\n"
                                 "4 1 16:30 6:03 11:53 14:52 17:15 18:35\r\n");
    ASSERT_TRUE(FixedTimes::ReadTextFile(good, days, error)) << error.reason.toStdString();
    // The first line is a heading and gives no day. The second gives two because of its comma, the
    // quoted one and the last give one each: four days in all.
    ASSERT_EQ(days.size(), 4);
    EXPECT_EQ(days[1].day, 2);
    // Index 5 is the sunrise, the second time in the text, so this also checks the reordering for
    // a day that began after a comma.
    EXPECT_EQ(days[1].times[5], QStringLiteral("06:02"));
    EXPECT_EQ(days[2].times[0], QStringLiteral("04:32"));
    // the afternoon time as it stands
    EXPECT_EQ(days[3].times[0], QStringLiteral("16:30"));

    const QString bad = db.file(QStringLiteral("bad.txt"),
                                "heading\n1 1 4:30 6:01 11:52 14:50 17:13 18:33\n\n4 2 4:30 6:01 11:52\n"
                                "5 2 4:30 6:01 11:52 14:50 17:13 18:33\n");
    EXPECT_FALSE(FixedTimes::ReadTextFile(bad, days, error));
    EXPECT_EQ(error.line, 4);
    EXPECT_EQ(error.day, 4);
    EXPECT_EQ(error.month, 2);
    EXPECT_TRUE(days.isEmpty());

    // An empty file is a failure, not an import of no days, and so is a file that does not exist.
    EXPECT_FALSE(FixedTimes::ReadTextFile(db.file(QStringLiteral("empty.txt"), ""), days, error));
    EXPECT_FALSE(FixedTimes::ReadTextFile(db.dir.filePath(QStringLiteral("missing.txt")), days, error));
}

TEST(FixedTimesWorkbook, ImportsAnExcelFileByColumnName)
{
    QList<FixedTimes::Day> days;
    FixedTimes::ImportError error;
    // ROVUZU_TEST_FIXTURES must be defined as a string literal by the build, because it is joined
    // with the rest of the path at compile time.
    ASSERT_TRUE(FixedTimes::ReadWorkbook(QStringLiteral(ROVUZU_TEST_FIXTURES "/calendar/Database.xls"), days, error))
        << error.reason.toStdString();
    ASSERT_EQ(days.size(), 3); // the blank rows below end it quietly
    EXPECT_EQ(days[0].times, times("04:30", "11:52", "14:50", "17:13", "18:33", "06:01"));
    EXPECT_EQ(days[1].times, times("04:05", "11:53", "14:51", "17:14", "18:34", "06:02"));
    EXPECT_EQ(days[2].times[0], QStringLiteral("12:50"));
    EXPECT_EQ(days[2].day, 3);
    EXPECT_EQ(days[2].month, 1);
}

TEST(FixedTimesWorkbook, AnExportedMonthReadsBackAsTheSameTimes)
{
    // A time is exported as a number with the hour before the point and the minutes as hundredths:
    // 06:10 pm is 18 + 10/100 = 18.10, not 18 and a sixth of an hour. 12 pm stays 12 and 12 am
    // becomes 0. The X marks around a listed time are dropped, and a text without am or pm is read
    // as 24-hour time.
    EXPECT_DOUBLE_EQ(TimetableOutput::ExportNumber(QStringLiteral("06:10 pm")), 18.10);
    EXPECT_DOUBLE_EQ(TimetableOutput::ExportNumber(QStringLiteral("04:05 am")), 4.05);
    EXPECT_DOUBLE_EQ(TimetableOutput::ExportNumber(QStringLiteral("12:05 pm")), 12.05);
    EXPECT_DOUBLE_EQ(TimetableOutput::ExportNumber(QStringLiteral("12:30 am")), 0.30);
    EXPECT_DOUBLE_EQ(TimetableOutput::ExportNumber(QStringLiteral("X 04:35 am X")), 4.35);
    EXPECT_DOUBLE_EQ(TimetableOutput::ExportNumber(QStringLiteral("00:00:00")), 0);

    Db db;
    // a template with the columns in its own order, a note column, and more rows than the month
    Workbook::Sheet tpl;
    // The columns stand in an order unlike the export's own, so the export has to find each by its
    // heading. Note is a column it does not know and has to leave alone.
    tpl.rows << Workbook::Row{QStringLiteral("Isha"),  QStringLiteral("Note"),    QStringLiteral("Day"),
                              QStringLiteral("month"), QStringLiteral("Fajer"),   QStringLiteral("Zuhr"),
                              QStringLiteral("Asr"),   QStringLiteral("Maghrib"), QStringLiteral("Sunrise")};
    // Rows 31 to 40 carry day numbers of their own. If the export left them, the import would find
    // days beyond the month, and from 32 on days that do not exist. The whole-hour times differ
    // from the exported ones, so a cell that was not overwritten shows up.
    for (int r = 1; r <= 40; ++r)
        tpl.rows << Workbook::Row{19.0, QStringLiteral("kept"), double(r), 1.0, 5.0, 12.0, 15.0, 18.0, 6.0};
    QString why;
    const QString templ = db.dir.filePath(QStringLiteral("Database.xls"));
    ASSERT_TRUE(Workbook::WriteSheet(templ, QStringLiteral("Import"), tpl, {}, why)) << why.toStdString();

    QList<TimetableRow> rows;
    // SubItems runs backwards through the day: index 1 is Isha, then Maghrib, Asr, Zuhr, Sunrise
    // and Fajer at 6, with index 0 empty. The Isha minute is the day number, so day 10 has 07:10
    // pm and a row shifted by one would be noticed. Day 2 carries the X marks.
    for (int d = 1; d <= 30; ++d) {
        TimetableRow r;
        r.Text = QString::number(d);
        r.SubItems = {QString(),
                      QStringLiteral("07:%1 pm").arg(d, 2, 10, QLatin1Char('0')),
                      QStringLiteral("06:10 pm"),
                      QStringLiteral("03:20 pm"),
                      QStringLiteral("12:05 pm"),
                      QStringLiteral("06:01 am"),
                      d == 2 ? QStringLiteral("X 04:35 am X") : QStringLiteral("04:05 am")};
        rows << r;
    }
    const QString out = db.dir.filePath(QStringLiteral("Times.xls"));
    ASSERT_TRUE(TimetableOutput::ExportWorkbook(templ, out, rows, 4, why)) << why.toStdString();

    Workbook::Sheet written;
    ASSERT_TRUE(Workbook::ReadSheet(out, QStringLiteral("Import"), written, why));
    // The heading and the template's 40 rows: the export fills the sheet it was given and does not
    // shorten it to the 30 days. Row 35 below is thus the template's day 35, five rows past the
    // last exported one.
    ASSERT_EQ(written.rows.size(), 41);
    EXPECT_EQ(written.rows[35].value(2).toDouble(), 0); // past the month: Day and month 0,
    EXPECT_EQ(written.rows[35].value(3).toDouble(), 0);
    EXPECT_EQ(written.rows[35].value(0).toDouble(), 19.0); // the template's times and notes stay
    EXPECT_EQ(written.rows[35].value(1).toString(), QStringLiteral("kept"));

    QList<FixedTimes::Day> days;
    FixedTimes::ImportError error;
    ASSERT_TRUE(FixedTimes::ReadWorkbook(out, days, error)) << error.reason.toStdString();
    ASSERT_EQ(days.size(), 30);
    // The month is 4 from the call, not the template's 1. The cell for 18:10 holds the number
    // 18.1, so the reader must take the decimal as ten minutes and not as one; the same goes for
    // 19.1, which is 19:10.
    EXPECT_EQ(days[9].day, 10);
    EXPECT_EQ(days[9].month, 4);
    EXPECT_EQ(days[9].times, times("04:05", "12:05", "15:20", "18:10", "19:10", "06:01"));
    EXPECT_EQ(days[1].times[0], QStringLiteral("04:35"));

    // a template without the sheet is refused, and the earlier Times.xls stays
    const QString noSheet = db.dir.filePath(QStringLiteral("other.xls"));
    // The same rows under another sheet name, so the missing Import sheet is the only reason for
    // the refusal. The call passes month 5; reading month 4 from Times.xls afterwards shows that
    // the refused export did not touch it.
    ASSERT_TRUE(Workbook::WriteSheet(noSheet, QStringLiteral("Sheet1"), tpl, {}, why));
    EXPECT_FALSE(TimetableOutput::ExportWorkbook(noSheet, out, rows, 5, why));
    ASSERT_TRUE(FixedTimes::ReadWorkbook(out, days, error));
    EXPECT_EQ(days[0].month, 4);

    // ... and so does it when the disk fills while the new one is written, with nothing left beside
    {
        // The limit object lives for this block alone, so just the one export runs under it and
        // the checks after it do not. Month 6 marks this attempt, as 5 marked the one before.
        FileSizeLimit full(1000);
        EXPECT_FALSE(TimetableOutput::ExportWorkbook(templ, out, rows, 6, why));
    }
    EXPECT_TRUE(why.startsWith(QStringLiteral("Cannot write Times.xls"))) << why.toStdString();
    ASSERT_TRUE(FixedTimes::ReadWorkbook(out, days, error));
    EXPECT_EQ(days[0].month, 4);
    // The pattern needs a dot after the full name, so it matches a leftover such as Times.xls.tmp
    // but not Times.xls itself.
    EXPECT_EQ(QDir(db.dir.path()).entryList({QStringLiteral("Times.xls.*")}, QDir::Files), QStringList{});
}

// The xlsx's cell styles of one row, by column letter ("" for the general format).
namespace {
// Reads the xlsx as the zip archive it is, finds the first sheet's XML and notes the style
// attribute of the cells in the wanted row. A file that cannot be opened gives an empty map, which
// a caller can tell from unstyled cells because those are present with an empty value.
QMap<QString, QString> cellStyles(const QString &xlsx, int row)
{
    QMap<QString, QString> out;
    archive *a = archive_read_new();
    archive_read_support_format_zip(a);
    if (archive_read_open_filename(a, QFile::encodeName(xlsx).constData(), 10240) != ARCHIVE_OK) {
        archive_read_free(a);
        return out;
    }
    archive_entry *e = nullptr;
    while (archive_read_next_header(a, &e) == ARCHIVE_OK) {
        if (QString::fromUtf8(archive_entry_pathname(e)) != QLatin1String("xl/worksheets/sheet1.xml")) {
            archive_read_data_skip(a);
            continue;
        }
        QByteArray xml;
        char buf[8192];
        // The entry comes in pieces of up to 8192 bytes. archive_read_data returns 0 at its end
        // and a negative number on an error, and the loop stops on both.
        for (la_ssize_t n; (n = archive_read_data(a, buf, sizeof buf)) > 0;)
            xml.append(buf, n);
        QXmlStreamReader r(xml);
        while (!r.atEnd()) {
            if (r.readNext() != QXmlStreamReader::StartElement || r.name() != QLatin1String("c"))
                continue;
            // Splits a reference into column and row: C2 gives C and 2. The row is compared as a
            // number, so row 2 does not match C12 or C20. The expression is static so that it is
            // compiled once and not for each cell.
            static const QRegularExpression cellRef(QStringLiteral("^([A-Z]+)(\\d+)$"));
            const auto m = cellRef.match(r.attributes().value(QLatin1String("r")).toString());
            // A cell without the s attribute yields an empty string here and still gets its entry,
            // so the map's size is the number of cells in the row.
            if (m.hasMatch() && m.captured(2).toInt() == row)
                out[m.captured(1)] = r.attributes().value(QLatin1String("s")).toString();
        }
    }
    archive_read_free(a);
    return out;
}
} // namespace

TEST(FixedTimesWorkbook, EveryMinuteOfTheDayReadsBackAfterTheExport)
{
    Db db;
    const QString out = db.dir.filePath(QStringLiteral("Times.xls"));
    // the listed cells as the timetable window shows them: 12-hour texts, the first hour after
    // midnight in its 24-hour form; each export carries 30 days of six times
    QStringList all;
    for (int m = 0; m < 24 * 60; ++m)
        all << QTime(m / 60, m % 60).toString(QStringLiteral("HH:mm"));
    // the minutes that went wrong first, then the whole day
    const QStringList first = {"00:00", "00:05", "00:30", "00:59", "12:00", "23:59"};
    all = first + all;
    // Index i is the place in FixedTimes::Times and the value is the place in SubItems, where the
    // times run from Isha back to Fajer. A wrong number would swap two prayers on the way out and
    // fail the comparison after the import.
    static constexpr int cellOf[6] = {6, 4, 3, 2, 1, 5}; // Fajer, Zuhr, Asr, Maghrib, Isha, Sunrise
    // The list has 6 + 1440 = 1446 entries and each export takes 180, which makes nine rounds. The
    // last starts at 1440 with only six minutes left, 23:54 to 23:59, and the modulo below fills
    // the rest of its 30 days from the front of the list.
    for (int from = 0; from < all.size(); from += 30 * 6) {
        QList<TimetableRow> rows;
        QList<FixedTimes::Times> want;
        for (int d = 0; d < 30; ++d) {
            TimetableRow r;
            r.Text = QString::number(d + 1);
            FixedTimes::Times t;
            for (int i = 0; i < 6; ++i) {
                // In the second round (from 180), day index 1 and time index 2 give entry 188,
                // which is minute 182 of the day after the six put first: 03:02. The six times of
                // a day are thus not in their natural order, so neither the export nor the import
                // may insist on it.
                const QString hhmm = all[(from + d * 6 + i) % all.size()];
                bool ok = false;
                r.SubItems[cellOf[i]] = Common::FormatTime12(hhmm, false, &ok);
                ASSERT_TRUE(ok);
                t[i] = hhmm;
            }
            rows << r;
            want << t;
        }
        QString why;
        // An empty template path makes the export build the sheet itself. Each round writes over
        // the same file, so a day left from the round before would fail the comparison.
        ASSERT_TRUE(TimetableOutput::ExportWorkbook(QString(), out, rows, 7, why)) << why.toStdString();
        QList<FixedTimes::Day> days;
        FixedTimes::ImportError error;
        ASSERT_TRUE(FixedTimes::ReadWorkbook(out, days, error)) << error.reason.toStdString();
        ASSERT_EQ(days.size(), 30);
        for (int d = 0; d < 30; ++d) {
            EXPECT_EQ(days[d].day, d + 1);
            EXPECT_EQ(days[d].month, 7);
            EXPECT_EQ(days[d].times, want[d]) << "day " << d + 1 << " from " << all[from].toStdString();
        }
    }

    // Day, month and the Offset are shown as whole numbers, the times with their two decimals
    const QMap<QString, QString> styles = cellStyles(out, 2);
    ASSERT_EQ(styles.size(), 9) << QStringList(styles.keys()).join(u' ').toStdString();
    EXPECT_EQ(styles.value(QStringLiteral("A")), QString()); // Day
    EXPECT_EQ(styles.value(QStringLiteral("B")), QString()); // month
    EXPECT_EQ(styles.value(QStringLiteral("I")), QString()); // Offset
    for (const char *c : {"C", "D", "E", "F", "G", "H"})
        EXPECT_NE(styles.value(QString::fromLatin1(c)), QString()) << c;
}

// The export writes the times the timetable lists, the summer hour and the city's minute offset
// included, and each day's Offset beside them; the import takes it off, so the table gets its
// winter times back, an Isha after midnight included. A hand-made sheet has no Offset.
TEST(FixedTimesWorkbook, EachDaysOffsetIsTakenOffAtTheImport)
{
    Db db;
    // offset is in minutes and is what the listed time is ahead of the table's time; a negative
    // one means the listed time is behind it.
    struct Case {
        const char *isha, *fajer; // as listed
        int offset;
        const char *tableIsha, *tableFajer;
    };
    // The table time is the listed time less the offset, wrapped at midnight. 00:09 less 60
    // minutes is 51 minutes before midnight, so 23:09; 00:14 less 65 is the same. With -30 the
    // time moves forward: 12:05 am is 00:05 and becomes 00:35.
    const Case cases[] = {
        {"00:09", "03:01 am", 60, "23:09", "02:01"},   // a summer day, its Isha past midnight
        {"11:09 pm", "04:01 am", 0, "23:09", "04:01"}, // a winter day
        {"00:14", "03:06 am", 65, "23:09", "02:01"},   // summer and five minutes for the city
        {"12:05 am", "00:30", -30, "00:35", "01:00"},
    };
    QList<TimetableRow> rows;
    // Text stays empty in these rows and four days are still read back, so the export does not
    // depend on it for the day numbers.
    for (const Case &c : cases) {
        TimetableRow r;
        r.SubItems = {QString(),
                      QString::fromLatin1(c.isha),
                      QStringLiteral("09:37 pm"),
                      QStringLiteral("05:20 pm"),
                      QStringLiteral("01:05 pm"),
                      QStringLiteral("05:40 am"),
                      QString::fromLatin1(c.fajer)};
        r.Offset = c.offset;
        rows << r;
    }
    QString why;
    const QString out = db.dir.filePath(QStringLiteral("Times.xls"));
    ASSERT_TRUE(TimetableOutput::ExportWorkbook(QString(), out, rows, 12, why)) << why.toStdString();
    Workbook::Sheet written;
    ASSERT_TRUE(Workbook::ReadSheet(out, QStringLiteral("Import"), written, why));
    // Offset is the ninth column, after Day, month and the six times; index 6 is Isha. The numbers
    // below are compared exactly, so the cell for 00:09 must hold the same double as the literal
    // 0.09.
    ASSERT_EQ(written.rows.value(0).value(8).toString(), QStringLiteral("Offset"));
    EXPECT_EQ(written.rows.value(1).value(6).toDouble(), 0.09); // the listed time, as shown
    EXPECT_EQ(written.rows.value(1).value(8).toDouble(), 60);

    QList<FixedTimes::Day> days;
    FixedTimes::ImportError error;
    ASSERT_TRUE(FixedTimes::ReadWorkbook(out, days, error)) << error.reason.toStdString();
    ASSERT_EQ(days.size(), int(std::size(cases)));
    for (int i = 0; i < days.size(); ++i) {
        // Adds the case's index to the message of a failed check inside the loop, which otherwise
        // would not tell which row it was.
        SCOPED_TRACE(i);
        EXPECT_EQ(days[i].times[4], QString::fromLatin1(cases[i].tableIsha));
        EXPECT_EQ(days[i].times[0], QString::fromLatin1(cases[i].tableFajer));
    }
    // The Maghrib was listed as 09:37 pm, 21:37, and also loses its 60 minutes: the offset applies
    // to the other times of the day too, not just to the one that passes midnight.
    EXPECT_EQ(days[0].times[3], QStringLiteral("20:37"));

    // exported again over a template that has the column: it is filled, not added twice
    ASSERT_TRUE(TimetableOutput::ExportWorkbook(out, db.dir.filePath(QStringLiteral("again.xlsx")), rows, 12, why));
    ASSERT_TRUE(
        Workbook::ReadSheet(db.dir.filePath(QStringLiteral("again.xlsx")), QStringLiteral("Import"), written, why));
    // The earlier export serves as the template, so it already has nine columns. A tenth would
    // mean that the export had not recognised its own Offset heading.
    EXPECT_EQ(written.rows.value(0).size(), 9);

    // an empty Offset is none; one that is no number stops the import at its row
    Workbook::Sheet s;
    // The heading is written offset in lower case this time. That the text in the second row stops
    // the import shows that the column is found regardless of case.
    s.rows << Workbook::Row{QStringLiteral("Day"),  QStringLiteral("month"),   QStringLiteral("Fajer"),
                            QStringLiteral("Zuhr"), QStringLiteral("Asr"),     QStringLiteral("Maghrib"),
                            QStringLiteral("Isha"), QStringLiteral("Sunrise"), QStringLiteral("offset")};
    s.rows << Workbook::Row{1.0, 1.0, 4.3, 11.52, 14.5, 17.13, 18.33, 6.01, QVariant()};
    s.rows << Workbook::Row{2.0, 1.0, 4.3, 11.52, 14.5, 17.13, 18.33, 6.01, QStringLiteral("an hour")};
    const QString path = db.dir.filePath(QStringLiteral("offset.xlsx"));
    ASSERT_TRUE(Workbook::WriteSheet(path, QStringLiteral("Import"), s, {}, why));
    EXPECT_FALSE(FixedTimes::ReadWorkbook(path, days, error));
    // The error carries the value of the row's Day cell, not its position in the sheet, which
    // would be 3 with the heading.
    EXPECT_EQ(error.day, 2);
    // Without the bad row the file is written again to the same path. The empty Offset counts as
    // 0, so 4.3 comes back as 04:30, unshifted.
    s.rows.removeLast();
    ASSERT_TRUE(Workbook::WriteSheet(path, QStringLiteral("Import"), s, {}, why));
    ASSERT_TRUE(FixedTimes::ReadWorkbook(path, days, error)) << error.reason.toStdString();
    EXPECT_EQ(days.value(0).times[0], QStringLiteral("04:30"));
}

TEST(FixedTimesWorkbook, ABadRowNamesItsDayAndStopsTheImport)
{
    Db db;
    QString why;
    Workbook::Sheet s;
    s.rows << Workbook::Row{QStringLiteral("Day"),  QStringLiteral("month"),  QStringLiteral("Fajer"),
                            QStringLiteral("Zuhr"), QStringLiteral("Asr"),    QStringLiteral("Maghrib"),
                            QStringLiteral("Isha"), QStringLiteral("Sunrise")};
    s.rows << Workbook::Row{1.0, 1.0, 4.3, 11.52, 14.5, 17.13, 18.33, 6.01};
    // The times are the valid ones of the row above, so the day 32 alone is what stops the import.
    // It is reported as it was read, although it is no valid day.
    s.rows << Workbook::Row{32.0, 1.0, 4.3, 11.52, 14.5, 17.13, 18.33, 6.01};
    const QString path = db.dir.filePath(QStringLiteral("bad.xlsx"));
    ASSERT_TRUE(Workbook::WriteSheet(path, QStringLiteral("Import"), s, {}, why));
    QList<FixedTimes::Day> days;
    FixedTimes::ImportError error;
    EXPECT_FALSE(FixedTimes::ReadWorkbook(path, days, error));
    EXPECT_EQ(error.day, 32);
    EXPECT_EQ(error.month, 1);
    // The first row was valid, but it is not handed out either: a workbook is imported whole or
    // not at all, as the text file is.
    EXPECT_TRUE(days.isEmpty());
    // an empty time cell
    s.rows[2] = Workbook::Row{2.0, 1.0, QVariant(), 11.52, 14.5, 17.13, 18.33, 6.01};
    ASSERT_TRUE(Workbook::WriteSheet(path, QStringLiteral("Import"), s, {}, why));
    EXPECT_FALSE(FixedTimes::ReadWorkbook(path, days, error));
    EXPECT_EQ(error.day, 2);
    // The ending does not make a workbook: plain text named .xls has to end in a refusal.
    EXPECT_FALSE(FixedTimes::ReadWorkbook(db.file(QStringLiteral("junk.xls"), "not a workbook"), days, error));
}

TEST(TimetablePrint, LinesPadEveryColumnAndPutEveryHeaderOverItsColumn)
{
    TimetableRow r1, r2;
    r1.Text = QStringLiteral("1 Mon");
    r1.SubItems = {QString(),
                   QStringLiteral("07:10 pm"),
                   QStringLiteral("05:40 pm"),
                   QStringLiteral("X 03:20 pm X"),
                   QStringLiteral("12:05 pm"),
                   QStringLiteral("06:01 am"),
                   QStringLiteral("04:35 am")};
    // The second row differs only in its longer date text. Its nine characters set the width of
    // the date column, so 1 Mon is padded with four blanks.
    r2 = r1;
    r2.Text = QStringLiteral("2 Tuesday");
    const QStringList headers = {QStringLiteral("Date"), QStringLiteral("Isha"), QStringLiteral("Maghrib"),
                                 QStringLiteral("Asr"),  QStringLiteral("Zuhr"), QStringLiteral("Sunrise"),
                                 QStringLiteral("Fajer")};
    const QStringList en =
        TimetableOutput::PrintLines(headers, {r1, r2}, false, QStringLiteral("Egypt"), QStringLiteral("Cairo"),
                                    QStringLiteral("April"), QStringLiteral("2026"));
    ASSERT_EQ(en.size(), 7);
    // The date header takes 13 characters, four more than its column of nine. Each later header
    // has four blanks before it and then fills its column's width, which is 8 for a plain time and
    // 12 for Asr because of the X marks.
    EXPECT_EQ(en[0],
              QStringLiteral("  Date       ") + QStringLiteral("    Isha     ") + QStringLiteral("    Maghrib  ")
                  + QStringLiteral("    Asr          ") + QStringLiteral("    Zuhr     ")
                  + QStringLiteral("    Sunrise  ") + QStringLiteral("    Fajer    "));
    EXPECT_EQ(en[1], QString());
    // Each time cell has five blanks before it and is as wide as the longest text in its column.
    // Isha's cells therefore start at 9 + 5 = 14 and its header at 13 + 4 = 17, which is the three
    // characters checked below.
    EXPECT_EQ(en[2],
              QStringLiteral("1 Mon    ") + QStringLiteral("     07:10 pm") + QStringLiteral("     05:40 pm")
                  + QStringLiteral("     X 03:20 pm X") + QStringLiteral("     12:05 pm")
                  + QStringLiteral("     06:01 am") + QStringLiteral("     04:35 am"));
    // each header from the second on stands three characters right of its column's cells
    EXPECT_EQ(en[0].indexOf(QStringLiteral("Isha")) - en[2].indexOf(QStringLiteral("07:10")), 3);
    // A row is 91 characters wide and this text 38, so the 26 blanks put it about in the middle.
    EXPECT_EQ(en[6], QString(26, u' ') + QStringLiteral("Egypt   /   Cairo    -    April / 2026"));

    // Arabic: the columns from the right, the date at the right edge, each header over its own
    // column and right-aligned in it, as the cells are
    const QStringList arHeaders = {QStringLiteral("التاريخ"), QStringLiteral("العشاء"), QStringLiteral("المغرب"),
                                   QStringLiteral("العصر"),   QStringLiteral("الظهر"),  QStringLiteral("الشروق"),
                                   QStringLiteral("الفجر")};
    const QList<TimetableOutput::PrintCell> cells =
        TimetableOutput::PrintCells(arHeaders, {r1, r2}, true, QStringLiteral("مصر"), QStringLiteral("القاهرة"),
                                    QStringLiteral("أبريل"), QStringLiteral("2026"));
    QMap<int, QList<TimetableOutput::PrintCell>> byStart;
    for (const TimetableOutput::PrintCell &c : cells)
        if (c.line != 6)
            byStart[c.start] << c;
    ASSERT_EQ(byStart.size(), 7);
    // The headers in reverse: the last one given, Fajer, stands at the left edge and the date at
    // the right. firstRow is in the same order, so one index serves both lists.
    const QStringList leftToRight = {QStringLiteral("الفجر"),  QStringLiteral("الشروق"), QStringLiteral("الظهر"),
                                     QStringLiteral("العصر"),  QStringLiteral("المغرب"), QStringLiteral("العشاء"),
                                     QStringLiteral("التاريخ")};
    const QStringList firstRow = {QStringLiteral("04:35 am"), QStringLiteral("06:01 am"),
                                  QStringLiteral("12:05 pm"), QStringLiteral("X 03:20 pm X"),
                                  QStringLiteral("05:40 pm"), QStringLiteral("07:10 pm"),
                                  QStringLiteral("1 Mon")};
    int i = 0;
    for (const QList<TimetableOutput::PrintCell> &column : std::as_const(byStart)) {
        ASSERT_EQ(column.size(), 3); // the header and the two rows, one span
        // The cells of a column keep the order in which PrintCells returned them, so index 0 must
        // be the header and index 1 the first row.
        EXPECT_EQ(column[0].line, 0);
        EXPECT_EQ(column[0].text, leftToRight[i]);
        EXPECT_EQ(column[1].text, firstRow[i]);
        for (const TimetableOutput::PrintCell &c : column) {
            EXPECT_TRUE(c.alignRight);
            EXPECT_EQ(c.width, column[0].width);
        }
        ++i;
    }
    // The same input as text lines. The leftmost column has no blanks before it, so the line
    // starts with the Fajer time. Before 1 Mon there are nine blanks: five between the columns and
    // four that push it to the right in its width of nine.
    const QStringList ar =
        TimetableOutput::PrintLines(arHeaders, {r1, r2}, true, QStringLiteral("مصر"), QStringLiteral("القاهرة"),
                                    QStringLiteral("أبريل"), QStringLiteral("2026"));
    ASSERT_EQ(ar.size(), 7);
    EXPECT_TRUE(ar[2].startsWith(QStringLiteral("04:35 am     06:01 am"))) << ar[2].toStdString();
    EXPECT_TRUE(ar[2].endsWith(QStringLiteral("07:10 pm         1 Mon"))) << ar[2].toStdString();
    // each header ends where its column's cells end
    EXPECT_EQ(ar[0].indexOf(QStringLiteral("الفجر")) + 5, ar[2].indexOf(QStringLiteral("04:35 am")) + 8);
    // The header has seven letters, so its start plus 7 is its end, and that must be the end of
    // the row. The check before it does the same with five letters against the eight characters of
    // 04:35 am.
    EXPECT_EQ(ar[0].indexOf(QStringLiteral("التاريخ")) + 7, ar[2].size());
}
