#include "calendar/monthgrid.h"

#include <gtest/gtest.h>

using namespace CalendarGrid;

namespace {

const QLocale us(QLocale::English, QLocale::UnitedStates);

MonthGrid gridOn(QDate today)
{
    return MonthGrid([today] { return today; }, us);
}

int litCell(const MonthGrid &g)
{
    int found = 0;
    for (int k = 1; k <= MonthGrid::Cells; ++k)
        if (g.highlighted(k)) {
            EXPECT_EQ(found, 0) << "two cells highlighted";
            found = k;
        }
    return found;
}

} // namespace

TEST(MonthGrid, FillsSundayFirstWithTheMonthsLength)
{
    struct Case {
        QDate today;
        int first, last;
    };
    const Case cases[] = {
        {QDate(2023, 10, 15), 1, 31}, // begins on a Sunday: "1" in the top left cell
        {QDate(2023, 7, 4), 7, 37},   // begins on a Saturday: the seventh cell, into the sixth row
        {QDate(2024, 3, 9), 6, 36},   // 31 days from a Friday
        {QDate(2023, 9, 9), 6, 35},   {QDate(2100, 2, 1), 2, 29}, // February 2100: 28 days
        {QDate(2000, 2, 1), 3, 31},                               // February 2000: 29 days
        {QDate(2024, 2, 1), 5, 33},                               // February 2024: 29 days
    };
    for (const Case &c : cases) {
        const MonthGrid g = gridOn(c.today);
        EXPECT_EQ(g.firstCell(), c.first) << qPrintable(c.today.toString());
        EXPECT_EQ(g.lastCell(), c.last) << qPrintable(c.today.toString());
        EXPECT_EQ(g.cell(c.first), "1");
        EXPECT_EQ(g.cell(c.last).toInt(), c.last - c.first + 1);
        EXPECT_TRUE(g.cell(c.first - 1).isEmpty());
        EXPECT_TRUE(g.cell(c.last + 1).isEmpty());
        EXPECT_EQ(g.cell(litCell(g)), QString::number(c.today.day()));
    }
}

TEST(MonthGrid, TodayNamesTheDayAndTheMonth)
{
    const MonthGrid g = gridOn(QDate(2003, 11, 5));
    EXPECT_EQ(g.SDate(), "11/5/2003"); // this locale's order, four-digit year
    EXPECT_EQ(g.getDay(), "5");
    EXPECT_EQ(g.getMonth(), "11");
    EXPECT_EQ(g.getYear(), "2003");
    EXPECT_EQ(g.monthText(), "November, 2003");

    const MonthGrid day = MonthGrid([] { return QDate(2003, 11, 5); }, QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(day.SDate(), "05.11.2003");
    EXPECT_EQ(day.getDay(), "5");
}

TEST(MonthGrid, MonthChangesReselectTodaysDayNumber)
{
    MonthGrid g = gridOn(QDate(2024, 1, 31));
    int clicks = 0;
    g.Click = [&] { ++clicks; };
    g.PreviousMonth();
    g.NextMonth(); // back to January
    g.NextMonth();
    EXPECT_EQ(g.shownMonth(), 2);
    EXPECT_EQ(litCell(g), 0);          // February has no 31st
    EXPECT_EQ(g.SDate(), "1/31/2024"); // still the 31st of the earlier month
    g.NextMonth();
    EXPECT_EQ(g.shownMonth(), 3);
    EXPECT_EQ(g.cell(litCell(g)), "31");
    EXPECT_EQ(g.SDate(), "3/31/2024");
    EXPECT_EQ(clicks, 3); // December, January again, March: one report per new text

    MonthGrid picked = gridOn(QDate(2024, 3, 1));
    picked.CellClick(picked.firstCell() + 19); // the 20th
    EXPECT_EQ(picked.getDay(), "20");
    picked.NextMonth();
    EXPECT_EQ(picked.cell(litCell(picked)), "1");
    EXPECT_EQ(picked.SDate(), "4/1/2024");
    picked.KeyDown(PageUp);
    EXPECT_EQ(picked.shownMonth(), 3);
}

TEST(MonthGrid, ArrowKeysStopOneStepOutsideTheDays)
{
    MonthGrid g = gridOn(QDate(2024, 4, 30)); // the last day, cell 31
    ASSERT_EQ(g.selectionCell(), g.lastCell());
    EXPECT_TRUE(g.KeyDown(Right));
    EXPECT_EQ(g.selectionCell(), g.lastCell() + 1);
    EXPECT_EQ(g.cell(litCell(g)), "30"); // nothing highlighted anew
    EXPECT_FALSE(g.KeyDown(Right));
    EXPECT_TRUE(g.KeyDown(Left));
    EXPECT_EQ(g.selectionCell(), g.lastCell());
    EXPECT_EQ(g.SDate(), "4/30/2024");

    MonthGrid top = gridOn(QDate(2024, 4, 3)); // April 2024 starts on Monday: the 3rd is cell 4
    ASSERT_EQ(top.selectionCell(), 4);
    EXPECT_TRUE(top.KeyDown(Up));
    EXPECT_EQ(top.SDate(), "4/3/2024");
    EXPECT_EQ(top.cell(litCell(top)), "3");
    EXPECT_TRUE(top.KeyDown(Down));
    EXPECT_EQ(top.selectionCell(), 4);
    EXPECT_TRUE(top.KeyDown(Down));
    EXPECT_EQ(top.SDate(), "4/10/2024");
    EXPECT_EQ(top.cell(litCell(top)), "10");
}

TEST(MonthGrid, ABlankCellChangesNothingButTheKeysStartThere)
{
    MonthGrid g = gridOn(QDate(2024, 4, 10)); // day 1 in cell 2
    g.CellClick(1);
    EXPECT_EQ(g.cell(litCell(g)), "10");
    EXPECT_EQ(g.SDate(), "4/10/2024");
    EXPECT_FALSE(g.KeyDown(Left)); // cell 1 lies before day 1
    EXPECT_TRUE(g.KeyDown(Right));
    EXPECT_EQ(g.SDate(), "4/1/2024");
    EXPECT_EQ(g.cell(litCell(g)), "1");
}

TEST(MonthGrid, WrittenTextsAndThePropertyBag)
{
    MonthGrid g = gridOn(QDate(2024, 5, 7));
    int clicks = 0;
    QStringList changed;
    g.Click = [&] { ++clicks; };
    g.PropertyChanged = [&](const QString &name) { changed << name; };
    g.setSDate("next Tuesday");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(changed, QStringList{"SDate"});
    EXPECT_EQ(g.SDate(), "next Tuesday");
    EXPECT_THROW(g.getMonth(), TypeMismatch);
    EXPECT_EQ(g.cell(litCell(g)), "7"); // the grid did not move

    // a host that stored no date: empty text while today stays highlighted
    StoredProperties p;
    QString sdate = "x";
    ReadProperties({{"BackColor", 255}, {"Enabled", true}}, p, sdate);
    EXPECT_EQ(p.BackColor, 255);
    EXPECT_TRUE(p.Enabled);
    EXPECT_EQ(p.BorderStyle, 0);
    EXPECT_TRUE(sdate.isEmpty());
    g.setSDate(sdate);
    EXPECT_THROW(g.getDay(), TypeMismatch);
    g.Today();
    EXPECT_EQ(g.getDay(), "7");

    p.BorderStyle = 1;
    const QVariantMap bag = WriteProperties(p, g.SDate());
    EXPECT_EQ(bag.value("BackColor").toInt(), 255);
    EXPECT_EQ(bag.value("BorderStyle").toInt(), 1);
    EXPECT_EQ(bag.value("SDate").toString(), "5/7/2024");
    EXPECT_FALSE(bag.contains("ForeColor")); // the default need not be stored
    StoredProperties back;
    ReadProperties(bag, back, sdate);
    EXPECT_EQ(back.BorderStyle, 1);
    EXPECT_EQ(sdate, "5/7/2024");
}
