// Today's times from the engine and from the fixed-times table, the high-latitude substitutes,
// the marks of the labels and the Qibla text.
#include "fixture.h"

#include "scheduler/calendartable.h"
#include "scheduler/dates.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

// Checks the six prayer and sunrise times that readDatabase puts into TimeText and the labels lT,
// with their colours, tooltips and the Qibla text. A test fills the setup, city and table fakes,
// sets the date where it matters, calls readDatabase and compares the result with DayTimes, the
// engine's own seven values, or with fixed strings. The scheduler sees later changes to setup and
// city, so a test can alter a box and read again with the same object. Colours keep red in the
// lowest byte.
constexpr quint32 Red = 0x0000FF, White = 0xFFFFFF, Black = 0;

class DayTimes : public SchedulerFixture {
protected:
    FakeSetup setup;
    CityValues city = amman();
    FakeSound sound;
    FakeCalendar table;
    RecordingDisplay display;

    // Returned as a temporary, so the scheduler is built straight in the caller's variable and not
    // copied. It refers to the fixture's members and must not outlive them. No program state is
    // set here.
    MainScheduler make() { return MainScheduler(setup, city, sound, &table, &display); }
};

CalendarTable::Row row(const char *t1, const char *t2, const char *t3, const char *t4, const char *t5,
                       const char *sunrise)
{
    // A null pointer becomes a null QVariant, which stands for an SQL NULL cell and is not the
    // same as unreadable text.
    auto v = [](const char *s) { return s ? QVariant(QString::fromLatin1(s)) : QVariant(); };
    return {v(t1), v(t2), v(t3), v(t4), v(t5), v(sunrise)};
}

} // namespace

TEST_F(DayTimes, CalculatedDayFillsAllSixInShownOrderUnmarked)
{
    MainScheduler s(setup, city, sound, &table, &display);
    s.setProgramState(&program);
    s.readDatabase();
    // shown order: Fajer, Zuhr, Asr, Maghrib, Isha, Sunrise
    const int fromCalc[6] = {0, 2, 3, 5, 6, 1};
    for (int i = 0; i < 6; ++i) {
        // DayTimes runs in the order of the day and has two Asr values, at 3 and 4, so fromCalc
        // maps label i to its entry: label 5, Sunrise, takes entry 1, and label 4, Isha, takes
        // entry 6.
        EXPECT_EQ(s.TimeText[i], s.DayTimes[fromCalc[i]].toString("HH:mm")) << i;
        EXPECT_EQ(s.lT[i].ForeColor, Black);
        EXPECT_EQ(s.lT[i].BackColor, White);
        EXPECT_EQ(s.lT[i].Caption, Sched::FormatTime12(s.TimeText[i], false));
        EXPECT_EQ(s.lT[i].ToolTipText, s.lT[i].Caption);
    }
    // Zero-padded HH:mm strings sort like the times they hold, so plain string comparison gives
    // the order of the day.
    EXPECT_LT(s.TimeText[0], s.TimeText[5]);
    EXPECT_LT(s.TimeText[5], s.TimeText[1]);
    EXPECT_LT(s.TimeText[1], s.TimeText[2]);
    EXPECT_LT(s.TimeText[2], s.TimeText[3]);
    EXPECT_LT(s.TimeText[3], s.TimeText[4]);
    EXPECT_EQ(table.calls, 0); // the table is read only in data source "DB"
    EXPECT_EQ(display.of("label").size(), 6);
    // Amman's Qibla: a bearing with two decimals at most, then the letters
    EXPECT_TRUE(s.QiblaD.endsWith(" SE")) << s.QiblaD.toStdString();

    // Hanafi moves Asr alone to entry 4 of DayTimes. The same scheduler picks the change up at its
    // next readDatabase.
    city.Hanafi = true;
    s.readDatabase();
    EXPECT_EQ(s.TimeText[2], s.DayTimes[4].toString("HH:mm"));
}

TEST_F(DayTimes, FixedTableRowsAndTheirMarks)
{
    struct Case {
        const char *name;
        QList<CalendarTable::Row> rows;
        QString timeDiff;
        bool summer;
        QStringList expect; // "" = the calculated time
        QList<int> red;     // labels with red text on white
    };
    // The offset is in minutes and daylight saving adds an hour: 04:30 + 5 min + 1 h = 05:35. A
    // bad cell in a single row falls back alone and turns red, while no row or two rows fall back
    // for the whole day without marks. The case with no row has an offset of 30 to show that it is
    // not added on top of DayTimes.
    const QList<Case> cases = {
        {"one row",
         {row("04:30", "11:45", "15:10", "17:55", "19:20", "05:55")},
         "0",
         false,
         {"04:30", "11:45", "15:10", "17:55", "19:20", "05:55"},
         {}},
        {"offset and daylight saving",
         {row("04:30", "11:45", "15:10", "17:55", "19:20", "05:55")},
         "5",
         true,
         {"05:35", "12:50", "16:15", "19:00", "20:25", "07:00"},
         {}},
        {"empty Isha",
         {row("04:30", "11:45", "15:10", "17:55", nullptr, "05:55")},
         "0",
         false,
         {"04:30", "11:45", "15:10", "17:55", "", "05:55"},
         {4}},
        {"unreadable cell",
         {row("04:30", "11:45", "abc", "17:55", "19:20", "05:55")},
         "0",
         false,
         {"04:30", "11:45", "", "17:55", "19:20", "05:55"},
         {2}},
        {"date-time cells",
         {{QVariant(QDateTime(QDate(1899, 12, 30), QTime(4, 1))), QVariant(QTime(11, 2)),
           QVariant("1899-12-30 15:03:00"), QVariant("17:04:00"), QVariant("19:05"), QVariant("5:06")}},
         "0",
         false,
         {"04:01", "11:02", "15:03", "17:04", "19:05", "05:06"},
         {}},
        {"no row", {}, "30", false, {"", "", "", "", "", ""}, {}},
        {"two rows",
         {row("04:30", "11:45", "15:10", "17:55", "19:20", "05:55"),
          row("04:31", "11:46", "15:11", "17:56", "19:21", "05:56")},
         "0",
         false,
         {"", "", "", "", "", ""},
         {}},
    };
    setup.DB = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        table.result = c.rows;
        city.TimeDiff = c.timeDiff;
        city.SumEna = c.summer;
        // The daylight saving period, 1 March to 31 October, is the same in all cases, so SumEna
        // alone switches it.
        city.SumDay1 = "1";
        city.SUMMon1 = "3";
        city.SUMDay2 = "31";
        city.SUMMon2 = "10";
        // A new scheduler for each case, so no time or mark carries over from the one before.
        MainScheduler s = make();
        s.readDatabase();
        const int fromCalc[6] = {0, 2, 3, 5, 6, 1};
        for (int i = 0; i < 6; ++i) {
            const QString want = c.expect[i].isEmpty() ? s.DayTimes[fromCalc[i]].toString("HH:mm") : c.expect[i];
            EXPECT_EQ(s.TimeText[i], want) << i;
            EXPECT_EQ(s.lT[i].ForeColor, c.red.contains(i) ? Red : Black) << i;
            EXPECT_EQ(s.lT[i].BackColor, White) << i;
        }
    }
}

TEST_F(DayTimes, NoCountrySelectedStillGivesTheCalculatedDay)
{
    setup.DB = true;
    setup.CountryIndex = -1;
    table.result = {row("04:30", "11:45", "15:10", "17:55", "19:20", "05:55")};
    MainScheduler s = make();
    s.readDatabase();
    // With no country chosen the table must not even be asked, although it has a usable row ready.
    EXPECT_EQ(table.calls, 0);
    EXPECT_EQ(s.TimeText[0], s.DayTimes[0].toString("HH:mm"));
    // Two empty strings would also pass the comparison above, so the time must be shown to exist.
    EXPECT_FALSE(s.TimeText[0].isEmpty());
}

TEST_F(DayTimes, CountryCorrectionsApplyOnTheirDayWithTheOffset)
{
    setup.DB = true;
    // The corrections belong to this country id. On 29 February its Maghrib becomes 17:42 before
    // the offset, whatever the row says; Fajer has no correction and only gets the offset, 05:30 +
    // 10 = 05:40.
    setup.CountryId = 1739;
    city.TimeDiff = "10";
    table.result = {row("05:30", "12:00", "15:00", "17:30", "19:00", "06:50")};
    setNow(QDateTime(QDate(2024, 2, 29), QTime(9, 0)));
    MainScheduler s = make();
    s.readDatabase();
    EXPECT_EQ(s.TimeText[3], "17:52"); // 17:42 + 10 minutes replaces 17:40
    EXPECT_EQ(s.TimeText[0], "05:40");

    // the table already giving exactly 17:42 after the offset: left alone
    city.TimeDiff = "0";
    table.result = {row("05:30", "12:00", "15:00", "17:42", "19:00", "06:50")};
    s.readDatabase();
    EXPECT_EQ(s.TimeText[3], "17:42");

    setup.CountryId = 1738; // another country: no corrections
    city.TimeDiff = "10";
    s.readDatabase();
    // The row still holds 17:42 from the step above, so this 17:52 is just the row plus 10 minutes
    // and not a correction.
    EXPECT_EQ(s.TimeText[3], "17:52");
    setNow(QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
    setup.CountryId = 1739;
    table.result = {row("05:30", "12:00", "15:00", "17:30", "19:00", "06:50")};
    s.readDatabase();
    // One day later the same country gets the plain row again: 17:30 + 10 = 17:40.
    EXPECT_EQ(s.TimeText[3], "17:40");
}

TEST_F(DayTimes, HighLatitudeSubstitutesAndMarks)
{
    // 65° N in June: the sun never goes 18° down, so neither Fajer nor Isha exist
    city.LADeg = "65";
    city.LAMin = "0";
    city.LODeg = "25";
    city.LOMin = "0";
    city.RefDeg = "30";
    city.TwilightDeg1 = "18";
    city.TwilightMin1 = "0";
    city.TwilightDeg2 = "18";
    city.TwilightMin2 = "0";
    // The sun stands about 23° north on this date, so at midnight it is only 90 - 65 - 23 = 2°
    // below the horizon: it rises and sets, but twilight never ends.
    setNow(QDateTime(QDate(2024, 6, 10), QTime(12, 0)));

    // Minutes before sunrise for Fajer and after Maghrib for Isha. The two differ on purpose,
    // since equal texts switch the substitutes off, as shown further down.
    city.Fajer = "90";
    city.Isha = "80";
    MainScheduler s = make();
    s.readDatabase();
    const QTime sunrise = QTime::fromString(s.TimeText[5], "HH:mm");
    const QTime maghrib = QTime::fromString(s.TimeText[3], "HH:mm");
    EXPECT_EQ(s.TimeText[0], sunrise.addSecs(-90 * 60).toString("HH:mm"));
    // QTime wraps at midnight, so a late Maghrib plus 80 minutes still gives a proper HH:mm text.
    EXPECT_EQ(s.TimeText[4], maghrib.addSecs(80 * 60).toString("HH:mm"));
    EXPECT_EQ(s.lT[0].BackColor, Red);
    EXPECT_EQ(s.lT[0].ForeColor, White);
    EXPECT_EQ(s.lT[0].ToolTipText, "Non-Existance Fajer");
    EXPECT_EQ(s.lT[4].ToolTipText, "Non-Existance Isha");
    EXPECT_EQ(s.lT[1].BackColor, White);

    // both boxes holding the same text: no substitute at all
    city.Fajer = "90";
    city.Isha = "90";
    s.readDatabase();
    EXPECT_EQ(s.TimeText[0], s.DayTimes[0].toString("HH:mm"));
    // Makes sure that the engine's value is not itself sunrise less 90 minutes, which would hide a
    // substitute still at work.
    EXPECT_NE(s.TimeText[0], sunrise.addSecs(-90 * 60).toString("HH:mm"));

    setup.Arabic = true;
    s.readDatabase();
    EXPECT_EQ(s.lT[4].ToolTipText, QStringLiteral("انعدام وقت العشاء"));
}

TEST_F(DayTimes, AHighLatitudeMinutesBoxWithoutANumberIsReportedAndLeavesTheDayEmpty)
{
    city.LADeg = "65";
    city.LAMin = "0";
    city.LODeg = "25";
    city.LOMin = "0";
    city.RefDeg = "30";
    city.TwilightDeg1 = "18";
    city.TwilightMin1 = "0";
    city.TwilightDeg2 = "18";
    city.TwilightMin2 = "0";
    setNow(QDateTime(QDate(2024, 6, 10), QTime(12, 0)));
    // These boxes are read as whole numbers: "8o" fails although it starts with a digit. They
    // count only where a substitute is needed; in an ordinary day "abc" does no harm, as a later
    // test shows.
    const struct {
        const char *fajer, *isha;
    } cases[] = {{"abc", "80"}, {"90", "8o"}, {"1h", ""}};
    for (const auto &c : cases) {
        // Cleared for each case so that the count of exactly one message below belongs to this
        // case.
        msgBoxes.clearRecent();
        city.Fajer = c.fajer;
        city.Isha = c.isha;
        MainScheduler s = make();
        s.readDatabase();
        for (const QString &t : s.TimeText)
            EXPECT_TRUE(t.isEmpty()) << c.fajer << " / " << c.isha << ": " << t.toStdString();
        ASSERT_EQ(msgBoxes.recent().size(), 1) << c.fajer << " / " << c.isha;
        EXPECT_EQ(msgBoxes.recent().back().title, "read DB/Calc ");
    }
}

TEST_F(DayTimes, PolarDayMarksSunriseAndSunsetPolarNightEmptiesTheDay)
{
    city.LADeg = "78";
    city.LAMin = "13";
    city.LODeg = "15";
    city.RefDeg = "15"; // Svalbard
    setNow(QDateTime(QDate(2024, 6, 21), QTime(12, 0)));
    MainScheduler s = make();
    s.readDatabase();
    // At 78° N in June the sun does not set, so the labels of Maghrib (3) and Sunrise (5) are
    // marked, yet all six still hold a five-character time.
    EXPECT_EQ(s.lT[3].BackColor, Red);
    EXPECT_EQ(s.lT[5].BackColor, Red);
    EXPECT_EQ(s.lT[3].ToolTipText, "Non-Existance Sunrise/Sunset");
    EXPECT_EQ(s.lT[5].ToolTipText, "Non-Existance Sunrise/Sunset");
    for (const QString &t : s.TimeText)
        EXPECT_EQ(t.size(), 5);

    // in the polar night not even Asr exists: the engine reports it and no time is left from
    // the day before, so no alarm can fire on a stale time
    setNow(QDateTime(QDate(2024, 12, 21), QTime(12, 0)));
    s.readDatabase();
    for (const QString &t : s.TimeText)
        EXPECT_TRUE(t.isEmpty());
    ASSERT_FALSE(msgBoxes.recent().isEmpty());
    // This title comes from the engine's own failure; a bad box or a missing location is reported
    // as "read DB/Calc " instead.
    EXPECT_EQ(msgBoxes.recent().back().title, "Calc Times");
    // The clock text is set by hand so that the startup check runs at noon against six empty
    // times.
    s.ClockText = "12:00:00";
    s.CheckAthanStartup();
    EXPECT_EQ(s.CurrentState, 4);
}

TEST_F(DayTimes, UnreadableBoxesNoLongerEmptyTheDay)
{
    city.LOSec = "";   // an empty seconds box
    // Unlike the minutes boxes at high latitude, seconds may be empty or carry trailing letters
    // without the day being lost.
    city.LASec = "7x"; // a leading number
    city.Fajer = "abc";
    MainScheduler s = make();
    s.readDatabase();
    for (const QString &t : s.TimeText)
        EXPECT_EQ(t.size(), 5);
    EXPECT_FALSE(s.QiblaD.isEmpty());
    EXPECT_TRUE(msgBoxes.recent().isEmpty());
}

TEST_F(DayTimes, ACityWithoutAPlaceGivesNoTimesNotThoseOfZeroOrOfBefore)
{
    MainScheduler s = make();
    // Fill the labels with Amman's times first; otherwise the empty labels below would not prove
    // that old times are wiped.
    s.readDatabase();
    ASSERT_EQ(s.TimeText[0].size(), 5);
    // the city's location could not be read: its boxes hold nothing
    for (QString *box : {&city.LODeg, &city.LADeg}) {
        // Restores the box emptied in the round before. The assignment works in place, so the
        // pointer in box stays valid and one coordinate at a time is missing.
        city = amman();
        *box = "";
        msgBoxes.clearRecent();
        s.readDatabase();
        for (int i = 0; i < 6; ++i) {
            EXPECT_TRUE(s.TimeText[i].isEmpty()) << i;
            EXPECT_TRUE(s.lT[i].Caption.isEmpty()) << "Amman's time still shown: " << s.lT[i].Caption.toStdString();
        }
        EXPECT_TRUE(s.QiblaD.isEmpty());
        ASSERT_EQ(msgBoxes.recent().size(), 1);
        EXPECT_EQ(msgBoxes.recent().back().title, "read DB/Calc ");
        EXPECT_TRUE(msgBoxes.recent().back().prompt.startsWith("No times: the city has no location"));
    }
}

TEST_F(DayTimes, QiblaTextFormat)
{
    // Makkah itself has no bearing: the text is the empty bearing
    city.LODeg = "39";
    city.LOMin = "49";
    city.LADeg = "21";
    city.LAMin = "26";
    MainScheduler s = make();
    s.readDatabase();
    // The bearing's whole part is empty, so the text starts with its decimal point.
    EXPECT_TRUE(s.QiblaD.startsWith(".")) << s.QiblaD.toStdString();
    // Amman: a bearing with at most two decimals
    city = amman();
    s.readDatabase();
    // The part before the first space is the number; the compass letters follow it.
    const QString bearing = s.QiblaD.section(' ', 0, 0);
    ASSERT_TRUE(bearing.contains('.'));
    EXPECT_LE(bearing.section('.', 1).size(), 2);
}

TEST_F(DayTimes, SqlTableIsReadWithBoundValues)
{
    const QString file = QDir(home.path()).filePath("Rovuzu.db");
    {
        // A named connection, since SqlCalendarTable finds it by that name. The inner block ends
        // the handle and the query, which must be gone before removeDatabase at the end of the
        // test.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "caltest");
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE TABLE [Calendar] ([Country] INTEGER, [Month] INTEGER, [Day] INTEGER, "
                           "[T1] DATETIME, [t2] DATETIME, [t3] DATETIME, [T4] DATETIME, [T5] DATETIME, "
                           "[Sunrise] DATETIME)"));
        // Countries 7 and 8 share the same day, so a query that ignored the country would get two
        // rows and fall back to calculated times. The NULL is Isha.
        ASSERT_TRUE(q.exec("INSERT INTO [Calendar] VALUES (7, 3, 19, '1899-12-30 04:40:00', "
                           "'1899-12-30 11:40:00', '1899-12-30 15:05:00', '1899-12-30 17:50:00', NULL, "
                           "'1899-12-30 06:01:00')"));
        ASSERT_TRUE(q.exec("INSERT INTO [Calendar] VALUES (8, 3, 19, '04:00', '11:00', '15:00', '17:00', "
                           "'19:00', '06:00')"));
    }
    SqlCalendarTable sql("caltest");
    setup.DB = true;
    setup.CountryId = 7;
    MainScheduler s(setup, city, sound, &sql, &display);
    s.setProgramState(&program);
    s.readDatabase();
    EXPECT_EQ(s.TimeText[0], "04:40");
    EXPECT_EQ(s.TimeText[5], "06:01");
    // The NULL from a real database is treated like the fake's null cell: calculated time, red
    // text.
    EXPECT_EQ(s.TimeText[4], s.DayTimes[6].toString("HH:mm"));
    EXPECT_EQ(s.lT[4].ForeColor, Red);
    QSqlDatabase::removeDatabase("caltest");
}
