// Excel 97 workbooks are read by a process of their own. Whatever that reader does on a crafted
// file (crash, hang, flood, eat memory, answer rubbish), the import ends in a clear refusal
// within its time, and the program goes on.
#include "calendar/fixedtimes.h"
#include "calendar/sheetwire.h"
#include "calendar/workbook.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A reader in place of the real one: a script that misbehaves.
QString script(const QTemporaryDir &dir, const QString &name, const QByteArray &body)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\n" + body + "\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    return path;
}

struct ReaderReset {
    ~ReaderReset() { Workbook::SetBiffReader(QString()); }
};

} // namespace

TEST(ExcelReader, AReaderThatFailsOnAFileEndsInARefusalNotInACrash)
{
    QTemporaryDir dir;
    ReaderReset reset;
    const QString workbook = QStringLiteral(ROVUZU_TEST_FIXTURES "/calendar/Database.xls");
    // a sheet of 0 rows, as the reader hands it back
    const QByteArray emptySheet = R"(printf 'OK\n\000\000\000\000')";
    struct Case {
        const char *name;
        QByteArray body;
        const char *says; // in the refusal
    };
    const QList<Case> cases{
        {"crashes", "kill -SEGV $$", "its reader failed on it"},
        {"hangs", "exec sleep 600", "took longer than 10 seconds"},
        {"floods its output", "exec yes", "answered too much"},
        // a runaway allocation fails under the reader's memory bound; without it the empty sheet
        // would come back
        {"eats memory", "dd if=/dev/zero of=/dev/null bs=768M count=1 2>/dev/null && " + emptySheet,
         "its reader failed on it"},
        {"answers rubbish", R"(printf 'OK\nrubbish')", "its reader answered nonsense"},
        {"claims a row bomb", R"(printf 'OK\n\377\377\377\377')", "its reader answered nonsense"},
        {"claims a cell of 4 GB", R"(printf 'OK\n\000\000\000\001\000\000\000\001\002\177\377\377\376')",
         "its reader answered nonsense"},
    };
    for (const Case &c : cases) {
        Workbook::SetBiffReader(script(dir, QString::fromLatin1(c.name).replace(u' ', u'_'), c.body));
        Workbook::Sheet sheet;
        QString why;
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(Workbook::ReadSheet(workbook, QStringLiteral("Import"), sheet, why)) << c.name;
        EXPECT_LT(clock.elapsed(), (Workbook::BiffReaderSeconds + 4) * 1000) << c.name;
        EXPECT_TRUE(why.startsWith(QStringLiteral("The workbook cannot be read: Database.xls")))
            << c.name << ": " << why.toStdString();
        EXPECT_TRUE(why.contains(QString::fromLatin1(c.says))) << c.name << ": " << why.toStdString();
        EXPECT_TRUE(sheet.rows.isEmpty()) << c.name;

        // the import names the refusal too, and keeps nothing
        QList<FixedTimes::Day> days;
        FixedTimes::ImportError error;
        if (QByteArray(c.name) == "crashes") {
            EXPECT_FALSE(FixedTimes::ReadWorkbook(workbook, days, error));
            EXPECT_TRUE(error.reason.contains(QStringLiteral("its reader failed on it"))) << error.reason.toStdString();
            EXPECT_TRUE(days.isEmpty());
        }
    }

    // the same fake answering a whole sheet is believed: the refusals above came from the faults
    Workbook::SetBiffReader(script(dir, QStringLiteral("fine"), emptySheet));
    Workbook::Sheet sheet;
    QString why;
    EXPECT_TRUE(Workbook::ReadSheet(workbook, QStringLiteral("Import"), sheet, why)) << why.toStdString();
    EXPECT_TRUE(sheet.rows.isEmpty());
}

TEST(ExcelReader, TheRealReaderReadsTheSheetAndRefusesWhatItCannotRead)
{
    QTemporaryDir dir;
    const QByteArray whole = [] {
        QFile f(QStringLiteral(ROVUZU_TEST_FIXTURES "/calendar/Database.xls"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    ASSERT_FALSE(whole.isEmpty());
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *sheet;
        bool read;
        const char *says;
    };
    const QList<Case> cases{
        {"the template", whole, "Import", true, ""},
        {"a sheet it has not", whole, "Times", false, "The workbook has no sheet Times"},
        {"cut in half", whole.left(whole.size() / 2), "Import", false, "The workbook cannot be read: case.xls"},
        {"only the header", whole.left(512), "Import", false, "The workbook cannot be read: case.xls"},
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath(QStringLiteral("case.xls"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        Workbook::Sheet sheet;
        QString why;
        EXPECT_EQ(Workbook::ReadSheet(path, QString::fromLatin1(c.sheet), sheet, why), c.read) << c.name;
        EXPECT_TRUE(c.read ? why.isEmpty() : why.startsWith(QString::fromLatin1(c.says)))
            << c.name << ": " << why.toStdString();
        if (c.read) {
            ASSERT_GE(sheet.rows.size(), 4) << c.name;
            // the template's columns: Sunrise, month, DAY, Fajer ...; its first day is 1 January
            EXPECT_EQ(sheet.rows[0].value(2).toString(), QStringLiteral("DAY")) << c.name;
            EXPECT_EQ(Workbook::CellText(sheet.rows[1].value(1)), QStringLiteral("1")) << c.name;
            EXPECT_EQ(Workbook::CellText(sheet.rows[1].value(2)), QStringLiteral("1")) << c.name;
            EXPECT_EQ(Workbook::CellText(sheet.rows[1].value(0)), QStringLiteral("6.01")) << c.name;
        }
    }
}

TEST(ExcelReader, TheSheetComesBackAsItWentWithinTheLimits)
{
    Workbook::Sheet sheet;
    sheet.rows << Workbook::Row{QStringLiteral("Day"), QStringLiteral("الفجر"), QVariant(), 4.05} << Workbook::Row{}
               << Workbook::Row{1.0, QString(), -0.5};
    Workbook::Sheet back;
    ASSERT_TRUE(Workbook::DecodeSheet(Workbook::EncodeSheet(sheet), back));
    ASSERT_EQ(back.rows.size(), 3);
    EXPECT_EQ(back.rows[0], sheet.rows[0]);
    EXPECT_TRUE(back.rows[1].isEmpty());
    EXPECT_EQ(back.rows[2].value(2).toDouble(), -0.5);

    const QByteArray bytes = Workbook::EncodeSheet(sheet);
    Workbook::Sheet wide;
    wide.rows << Workbook::Row(Workbook::MaxColumns + 1, 1.0);
    for (const QByteArray &bad : {bytes.left(bytes.size() - 1), bytes + "x", Workbook::EncodeSheet(wide)}) {
        EXPECT_FALSE(Workbook::DecodeSheet(bad, back));
        EXPECT_TRUE(back.rows.isEmpty());
    }
}
