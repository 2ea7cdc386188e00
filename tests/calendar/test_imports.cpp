// Crafted imports of the fixed times: a sheet that names a row or a column far past any timetable,
// column letters that would overflow, and days the calendar has not. Each is refused with a clear
// reason before anything large is made for it.
#include "calendar/fixedtimes.h"
#include "calendar/workbook.h"

#include <QFile>
#include <QFileInfo>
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
    // Path and sheet text travel as JSON pairs over standard input, so the quotes in the XML need
    // no escaping for Python.
    QJsonArray list;
    QStringList paths;
    for (const auto &[name, rows] : books) {
        paths << dir.filePath(name);
        // Row 1 holds the headings, so the rows handed in start at row 2 or later.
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
    // json.load reads to the end of its input; without closing the channel Python would wait until
    // the time limit below.
    py.closeWriteChannel();
    // ASSERT cannot be used in a function that returns a value, so a failed run is recorded here
    // and the paths are returned all the same.
    EXPECT_TRUE(py.waitForFinished(60000) && py.exitCode() == 0) << py.readAllStandardError().toStdString();
    return paths;
}

// Peak resident memory of this process, which Linux gives in kilobytes. It is a high-water mark
// that does not fall when memory is freed, so the difference of two readings shows only growth
// past the earlier peak.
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
    // The limits are tried from far off and from one step away. Six letters Z name a column past
    // 321 million, fourteen of them overflow even 64 bits, and IW is 9 * 26 + 23 = 257, the first
    // column past the last one allowed.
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
    // Added after the refused books, so the index into paths still matches the cases and
    // paths.last() is this one. IV is 9 * 26 + 22 = 256, the last column taken.
    books.append({QStringLiteral("edge.xlsx"), "<row r=\"2\"><c r=\"IV2\"><v>7</v></c></row>"});
    const QStringList paths = craftedWorkbooks(dir, books);
    ASSERT_EQ(paths.size(), books.size());
    // Read once the workbooks exist, so that preparing them does not count against the import.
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
        // The importer must hand on the sheet reader's reason word for word, since that text names
        // the sheet and the limit.
        EXPECT_EQ(error.reason, why);
        EXPECT_TRUE(days.isEmpty());
    }
    // The bound is 64 MB. A list with a place for each of 300 million rows would take gigabytes,
    // so this fails if the row number is used as a size before it is checked.
    EXPECT_LT(peakKb() - before, 64 * 1024) << "an import may not take more than a few MB";

    // the last column an import takes is still read
    const QString edge = paths.last();
    Workbook::Sheet sheet;
    QString why;
    ASSERT_TRUE(Workbook::ReadSheet(edge, QStringLiteral("Import"), sheet, why)) << why.toStdString();
    ASSERT_EQ(sheet.rows.size(), 2);
    // The row holds one cell in the file but is filled up to its column, so IV stands at index 255
    // and the places before it exist.
    EXPECT_EQ(sheet.rows[1].size(), 256);
    EXPECT_EQ(sheet.rows[1][255].toDouble(), 7.0);
    // Columns count from 0: AB is 1 * 26 + 2 = 28, hence 27. A run of letters too long to count
    // stops at MaxColumns instead of wrapping round to a small, valid column, and a reference
    // without letters gives -1.
    EXPECT_EQ(Workbook::ColumnOf(u"A1"), 0);
    EXPECT_EQ(Workbook::ColumnOf(u"AB12"), 27);
    EXPECT_EQ(Workbook::ColumnOf(u"ZZZZZZZZZZZZZZZZZZZZZZZZZZ1"), Workbook::MaxColumns);
    EXPECT_EQ(Workbook::ColumnOf(u"12"), -1);
}

TEST(Imports, DaysTheCalendarHasNotAreRefusedWithTheirLineNamed)
{
    QTemporaryDir dir;
    // The bad days lie outside the general range (231, 0, month 13) or only outside their own
    // month (30 February, 31 April), so a check for 1 to 31 alone would not be enough.
    const struct {
        const char *line;
        int day, month;
    } cases[] = {
        {"231 1 4:30 6:01 11:52 14:50 17:13 18:33", 231, 1}, {"0 1 4:30 6:01 11:52 14:50 17:13 18:33", 0, 1},
        {"5 13 4:30 6:01 11:52 14:50 17:13 18:33", 5, 13},   {"5 0 4:30 6:01 11:52 14:50 17:13 18:33", 5, 0},
        {"30 2 4:30 6:01 11:52 14:50 17:13 18:33", 30, 2},   {"31 4 4:30 6:01 11:52 14:50 17:13 18:33", 31, 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        const QString path = dir.filePath(QStringLiteral("Database.txt"));
        QFile f(path);
        // The same file name serves all cases; Truncate keeps the rest of a longer earlier line
        // from staying behind.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(
            QByteArray("Day Month Fajer Sunrise Zuhr Asr Maghrib Isha\r\n29 2 4:30 6:01 11:52 14:50 17:13 18:33\r\n")
            + c.line + "\r\n");
        f.close();
        QList<FixedTimes::Day> days;
        FixedTimes::ImportError error;
        EXPECT_FALSE(FixedTimes::ReadTextFile(path, days, error));
        // Lines count from 1 with the heading included, so the number matches what the user sees
        // in an editor.
        EXPECT_EQ(error.line, 3);
        EXPECT_EQ(error.day, c.day);
        EXPECT_EQ(error.month, c.month);
        EXPECT_EQ(error.reason, QStringLiteral("Line 3: no such day"));
        EXPECT_TRUE(days.isEmpty());
    }
}

namespace {

// .xlsx archives of any parts (name -> Python expression for the part's text), made by Python's
// zipfile. The parts are described, not sent, so that a bomb of hundreds of MB costs nothing to
// hand over.
QString craftedArchive(const QTemporaryDir &dir, const QString &name, const QList<QPair<QString, QString>> &parts)
{
    const QString path = dir.filePath(name);
    // With -c, Python puts the first argument after the script in sys.argv[1], so the path needs
    // no quoting inside the script.
    QString script =
        QStringLiteral("import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n");
    script += QStringLiteral("z.writestr('xl/workbook.xml', '<workbook xmlns:r=\"http://schemas.openxmlformats.org/"
                             "officeDocument/2006/relationships\"><sheets><sheet name=\"Import\" sheetId=\"1\" "
                             "r:id=\"rId1\"/></sheets></workbook>')\n"
                             "z.writestr('xl/_rels/workbook.xml.rels', '<Relationships><Relationship Id=\"rId1\" "
                             "Target=\"worksheets/sheet1.xml\"/></Relationships>')\n");
    // The expression is pasted in as Python source and worked out there. Both values are filled in
    // by one call, so a percent sign inside an expression is not taken for a place marker.
    for (const auto &[part, expression] : parts)
        script += QStringLiteral("z.writestr('%1', %2)\n").arg(part, expression);
    script += QStringLiteral("z.close()\n");
    QProcess py;
    py.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, path});
    EXPECT_TRUE(py.waitForFinished(120000) && py.exitCode() == 0) << py.readAllStandardError().toStdString();
    return path;
}

// Python source, not XML: a quoted string with a plus after it. An expression for the rows goes
// between this and kSheetTail, which brings its own plus in front.
const QString kSheetHead =
    QStringLiteral("'<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>' + ");
const QString kSheetTail = QStringLiteral(" + '</sheetData></worksheet>'");
// A1 points at shared string 0, so it reads as Day only when the archive also has a sharedStrings
// part. It is built from the two constants above and must stay below them, as they are initialised
// in this order.
const QString kSmallSheet = kSheetHead
    + QStringLiteral("'<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\"><v>7</v></c></row>'") + kSheetTail;

} // namespace

TEST(Imports, AWorkbookPastItsBudgetIsRefusedWithTheLimitNamed)
{
    QTemporaryDir dir;
    // Limits far below the real ones let small archives pass them. The cases go just over one
    // limit at a time: 2 MB of blanks against 1 MB, 101 strings against 100, 10001 characters
    // against 10000.
    Workbook::ImportBudget small;
    small.bytes = 1 << 20;
    small.strings = 100;
    small.characters = 10000;
    small.cells = 500;
    small.parts = 50;
    const QString oneString = QStringLiteral("'<sst><si><t>Day</t></si></sst>'");
    // Sums are tested as well as single items: three inline texts of 4000 characters are each
    // within 10000 but make 12000 together, and three rows of 200 cells make 600 against 500.
    const struct {
        const char *name;
        QList<QPair<QString, QString>> parts;
        const char *limit; // empty: read
    } cases[] = {
        {"a sheet that unpacks past the bytes",
         {{"xl/worksheets/sheet1.xml", kSheetHead + "' ' * (2 << 20)" + kSheetTail}},
         "bytes unpacked"},
        {"shared strings that unpack past the bytes",
         {{"xl/sharedStrings.xml", "'<sst>' + ' ' * (2 << 20) + '</sst>'"}, {"xl/worksheets/sheet1.xml", kSmallSheet}},
         "bytes unpacked"},
        {"too many shared strings",
         {{"xl/sharedStrings.xml", "'<sst>' + '<si><t>a</t></si>' * 101 + '</sst>'"},
          {"xl/worksheets/sheet1.xml", kSmallSheet}},
         "shared strings"},
        {"one shared string too long",
         {{"xl/sharedStrings.xml", "'<sst><si><t>' + 'a' * 10001 + '</t></si></sst>'"},
          {"xl/worksheets/sheet1.xml", kSmallSheet}},
         "characters of text"},
        {"inline texts too long",
         {{"xl/worksheets/sheet1.xml",
           kSheetHead + "'<row r=\"1\">' + ('<c t=\"inlineStr\"><is><t>' + 'a' * 4000 + '</t></is></c>') * 3 + '</row>'"
               + kSheetTail}},
         "characters of text"},
        {"too many cells",
         {{"xl/worksheets/sheet1.xml",
           kSheetHead + "''.join('<row r=\"%d\">' % r + '<c><v>1</v></c>' * 200 + '</row>' for r in range(1, 4))"
               + kSheetTail}},
         "cells"},
        {"too many parts", {{"xl/worksheets/sheet1.xml", kSmallSheet}, {"xl/sharedStrings.xml", oneString}}, ""},
        {"other sheets of any size are never unpacked",
         {{"xl/worksheets/sheet1.xml", kSmallSheet}, {"xl/sharedStrings.xml", oneString}},
         ""},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QList<QPair<QString, QString>> parts = c.parts;
        if (QLatin1String(c.name) == QLatin1String("too many parts")) {
            // Sixty tiny parts pass the limit of 50 by number alone, since their bytes are next to
            // nothing.
            for (int i = 0; i < 60; ++i)
                parts.append({QStringLiteral("docProps/p%1.xml").arg(i), QStringLiteral("'x'")});
        } else if (QLatin1String(c.name).startsWith(QLatin1String("other sheets"))) {
            // Ten more sheets of 2 MB each, which the workbook does not name. Unpacking even one
            // of them would pass the 1 MB budget, so a successful read shows that they were left
            // alone.
            for (int i = 2; i < 12; ++i)
                parts.append(
                    {QStringLiteral("xl/worksheets/sheet%1.xml").arg(i), kSheetHead + "' ' * (2 << 20)" + kSheetTail});
        }
        const QString path = craftedArchive(dir, QStringLiteral("b%1.xlsx").arg(n++), parts);
        // This case has an empty limit in the table like the readable one, so it is told apart by
        // name and its expected text is given below.
        const bool refused = QLatin1String(c.name) == QLatin1String("too many parts");
        Workbook::Sheet sheet;
        QString why;
        const bool read = Workbook::ReadSheet(path, QStringLiteral("Import"), sheet, why, small);
        if (*c.limit || refused) {
            EXPECT_FALSE(read);
            EXPECT_TRUE(why.contains(QLatin1String(*c.limit ? c.limit : "parts in its archive"))) << why.toStdString();
            EXPECT_TRUE(why.contains(QFileInfo(path).fileName())) << why.toStdString();
            // Rows taken before the limit was reached must not be left in the sheet, or a caller
            // could use half a table.
            EXPECT_TRUE(sheet.rows.isEmpty());
        } else {
            ASSERT_TRUE(read) << why.toStdString();
            ASSERT_EQ(sheet.rows.size(), 1);
            // The text comes through shared string 0 and the 7 straight from the cell, so both
            // ways of storing a value are covered.
            EXPECT_EQ(sheet.rows[0].value(0).toString(), QStringLiteral("Day"));
            EXPECT_EQ(sheet.rows[0].value(1).toDouble(), 7.0);
        }
    }
}

TEST(Imports, AZipBombStopsAtTheRealBudgetInBoundedMemory)
{
    // six sheets of 40 MB of blanks each, a few hundred KB packed: the import's own sheet alone
    // passes the budget, and none of it is kept
    QTemporaryDir dir;
    QList<QPair<QString, QString>> parts;
    // The blanks are written as a Python expression, so the 40 MB strings arise in the Python
    // process and do not raise this one's peak.
    for (int i = 1; i <= 6; ++i)
        parts.append(
            {QStringLiteral("xl/worksheets/sheet%1.xml").arg(i), kSheetHead + "' ' * (40 << 20)" + kSheetTail});
    const QString path = craftedArchive(dir, QStringLiteral("bomb.xlsx"), parts);
    const long before = peakKb();
    QList<FixedTimes::Day> days;
    FixedTimes::ImportError error;
    // No budget is passed here, so the import runs under its default limits, unlike the test
    // above.
    EXPECT_FALSE(FixedTimes::ReadWorkbook(path, days, error));
    EXPECT_TRUE(error.reason.contains(QLatin1String("more than an import takes"))) << error.reason.toStdString();
    EXPECT_TRUE(error.reason.contains(QLatin1String("bytes unpacked"))) << error.reason.toStdString();
    EXPECT_TRUE(days.isEmpty());
    // 100 MB is well under the 240 MB that the six sheets unpack to, so unpacking the whole
    // archive into memory would fail here.
    EXPECT_LT(peakKb() - before, 100 * 1024) << "the import held more than its budget";
    // Holds the default itself to 64 MB, so raising it further has to be a deliberate change here
    // too.
    EXPECT_LE(Workbook::ImportBudget{}.bytes, 64LL << 20)
        << "the real budget stays far below what troubles the program";
}
