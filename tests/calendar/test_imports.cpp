// Crafted imports of the fixed times: a sheet that names a row or a column far past any timetable,
// column letters that would overflow, and days the calendar has not. Each is refused with a clear
// reason before anything large is made for it.
#include "calendar/fixedtimes.h"
#include "calendar/workbook.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

namespace {

// .xlsx archives whose only sheet, "Import", holds the given rows, by file name (made with
// Python's zipfile, a writer apart from the one under test, all in one run).
QStringList craftedWorkbooks(const QTemporaryDir &dir, const QList<QPair<QString, QByteArray>> &books)
{
    QJsonArray list;
    QStringList paths;
    for (const auto &[name, rows] : books) {
        paths << dir.filePath(name);
        const QByteArray sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                 "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                                 "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Day</t></is></c>"
                                 "<c r=\"B1\" t=\"inlineStr\"><is><t>month</t></is></c></row>"
                                 + rows + "</sheetData></worksheet>";
        list.append(QJsonArray{paths.last(), QString::fromUtf8(sheet)});
    }
    QProcess py;
    py.start(QStringLiteral("python3"),
             {QStringLiteral("-c"),
              QStringLiteral(
                  "import json, sys, zipfile\n"
                  "for path, sheet in json.load(sys.stdin):\n"
                  "    z = zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED)\n"
                  "    z.writestr('xl/workbook.xml', '<workbook xmlns:r=\"http://schemas.openxmlformats.org/"
                  "officeDocument/2006/relationships\"><sheets><sheet name=\"Import\" sheetId=\"1\" r:id=\"rId1\"/>"
                  "</sheets></workbook>')\n"
                  "    z.writestr('xl/_rels/workbook.xml.rels', '<Relationships><Relationship Id=\"rId1\" "
                  "Target=\"worksheets/sheet1.xml\"/></Relationships>')\n"
                  "    z.writestr('xl/worksheets/sheet1.xml', sheet)\n"
                  "    z.close()\n")});
    py.waitForStarted();
    py.write(QJsonDocument(list).toJson());
    py.closeWriteChannel();
    EXPECT_TRUE(py.waitForFinished(60000) && py.exitCode() == 0) << py.readAllStandardError().toStdString();
    return paths;
}

long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

} // namespace

TEST(Imports, CraftedSheetsAreRefusedWithAReasonAndWithinBoundedMemory)
{
    QTemporaryDir dir;
    const struct {
        const char *name;
        QByteArray rows;
        const char *reason;
    } cases[] = {
        {"row bomb", "<row r=\"300000000\"><c r=\"A300000000\"><v>1</v></c></row>", "row 300000000"},
        {"row number past any integer", "<row r=\"99999999999999999999999\"><c><v>1</v></c></row>",
         "larger than an import takes"},
        {"column bomb", "<row r=\"2\"><c r=\"ZZZZZZ2\"><v>1</v></c></row>", "larger than an import takes"},
        {"column letters past any integer", "<row r=\"2\"><c r=\"ZZZZZZZZZZZZZZ2\"><v>1</v></c></row>",
         "larger than an import takes"},
        {"one column too many", "<row r=\"2\"><c r=\"IW2\"><v>1</v></c></row>", "column 257"},
    };
    QList<QPair<QString, QByteArray>> books;
    for (const auto &c : cases)
        books.append({QStringLiteral("crafted%1.xlsx").arg(books.size()), c.rows});
    books.append({QStringLiteral("edge.xlsx"), "<row r=\"2\"><c r=\"IV2\"><v>7</v></c></row>"});
    const QStringList paths = craftedWorkbooks(dir, books);
    ASSERT_EQ(paths.size(), books.size());
    const long before = peakKb();
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = paths[n++];
        Workbook::Sheet sheet;
        QString why;
        EXPECT_FALSE(Workbook::ReadSheet(path, QStringLiteral("Import"), sheet, why));
        EXPECT_TRUE(why.contains(QLatin1String(c.reason))) << why.toStdString();
        EXPECT_TRUE(why.contains(QLatin1String("Import"))) << why.toStdString();
        // the importer says the same and keeps nothing
        QList<FixedTimes::Day> days;
        FixedTimes::ImportError error;
        EXPECT_FALSE(FixedTimes::ReadWorkbook(path, days, error));
        EXPECT_EQ(error.reason, why);
        EXPECT_TRUE(days.isEmpty());
    }
    EXPECT_LT(peakKb() - before, 64 * 1024) << "an import may not take more than a few MB";

    // the last column an import takes is still read
    const QString edge = paths.last();
    Workbook::Sheet sheet;
    QString why;
    ASSERT_TRUE(Workbook::ReadSheet(edge, QStringLiteral("Import"), sheet, why)) << why.toStdString();
    ASSERT_EQ(sheet.rows.size(), 2);
    EXPECT_EQ(sheet.rows[1].size(), 256);
    EXPECT_EQ(sheet.rows[1][255].toDouble(), 7.0);
    EXPECT_EQ(Workbook::ColumnOf(u"A1"), 0);
    EXPECT_EQ(Workbook::ColumnOf(u"AB12"), 27);
    EXPECT_EQ(Workbook::ColumnOf(u"ZZZZZZZZZZZZZZZZZZZZZZZZZZ1"), Workbook::MaxColumns);
    EXPECT_EQ(Workbook::ColumnOf(u"12"), -1);
}

TEST(Imports, DaysTheCalendarHasNotAreRefusedWithTheirLineNamed)
{
    QTemporaryDir dir;
    const struct {
        const char *line;
        int day, month;
    } cases[] = {
        {"231 1 4:30 6:01 11:52 14:50 17:13 18:33", 231, 1},
        {"0 1 4:30 6:01 11:52 14:50 17:13 18:33", 0, 1},
        {"5 13 4:30 6:01 11:52 14:50 17:13 18:33", 5, 13},
        {"5 0 4:30 6:01 11:52 14:50 17:13 18:33", 5, 0},
        {"30 2 4:30 6:01 11:52 14:50 17:13 18:33", 30, 2},
        {"31 4 4:30 6:01 11:52 14:50 17:13 18:33", 31, 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        const QString path = dir.filePath(QStringLiteral("Database.txt"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("Day Month Fajer Sunrise Zuhr Asr Maghrib Isha\r\n29 2 4:30 6:01 11:52 14:50 17:13 18:33\r\n")
                + c.line + "\r\n");
        f.close();
        QList<FixedTimes::Day> days;
        FixedTimes::ImportError error;
        EXPECT_FALSE(FixedTimes::ReadTextFile(path, days, error));
        EXPECT_EQ(error.line, 3);
        EXPECT_EQ(error.day, c.day);
        EXPECT_EQ(error.month, c.month);
        EXPECT_EQ(error.reason, QStringLiteral("Line 3: no such day"));
        EXPECT_TRUE(days.isEmpty());
    }
}
