// The timetable over the real pieces: the shipped main database, the private city store, the
// prayer-time engine and the calendar arithmetic.
#include "../engine/citystore_fixture.h"
#include "calendar/citytimetable.h"
#include "calendar/timetable.h"
#include "core/msgbox.h"
#include "engine/citysetup/citystore.h"

namespace {

// 1 March 2025 in Makkah as the list shows it: the row text, then Isha back to Fajer.
const std::array<QString, 7> kMakkah1March{
    {QString(), "07:55 pm", "06:25 pm", "03:54 pm", "12:33 pm", "06:41 am", "05:23 am"}};

class CityTimetableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(env.shipped()) << "the shipped databases are built with the program";
        settings.cmbCountry = QStringLiteral("Saudi Arabia");
        settings.cmbCity = QStringLiteral("Makkah");
        list = std::make_unique<TimetableList>(data, [this] { return settings; });
        list->Form_Load();
        list->txtYear = QStringLiteral("2025");
        list->Combo1.ListIndex = 2;
    }

    CityFixture::Env env{true};
    CityTimetableData data;
    TimetableSettings settings;
    std::unique_ptr<TimetableList> list;
    Common::MsgBoxes boxes; // the boxes the quiet scope silences
    Common::QuietBoxes quiet;
};

TEST_F(CityTimetableTest, ListsAShippedCityWithoutTouchingTheCurrentCity)
{
    EXPECT_EQ(data.store().frmSource, 4);
    EXPECT_EQ(list->cmbCity1.Text(), QStringLiteral("Makkah"));
    ASSERT_TRUE(list->ListMonth());
    ASSERT_EQ(list->pList.size(), 31);
    EXPECT_EQ(list->pList[0].Text, QStringLiteral("2025-03-01"));
    EXPECT_EQ(list->pList[0].SubItems, kMakkah1March);
    EXPECT_EQ(CitySetup::CurrentCity(), nullptr);

    // another country, its city picked in another letter case: a western longitude
    ASSERT_TRUE(list->cmbCountry1.setText(QStringLiteral("spain")));
    list->cmbCountry1_Click();
    ASSERT_TRUE(list->cmbCity1.setText(QStringLiteral("MADRID")));
    list->cmbCity1_Click();
    EXPECT_EQ(list->cmbCity1.Text(), QStringLiteral("Madrid"));
    EXPECT_EQ(list->frm1.txtLODeg, QStringLiteral("3"));
    EXPECT_EQ(list->frm1.cmbLongitude, 1);
    EXPECT_NE(list->pList[0].SubItems, kMakkah1March);
}

TEST_F(CityTimetableTest, FixedTableDaysComeFromTheCalendarTableTheOthersAreComputed)
{
    ASSERT_TRUE(list->ListMonth());
    const TimetableRow computed2nd = list->pList[1];
    CityFixture::exec(env.db,
                      "INSERT INTO Calendar (Country, Month, Day, T1, t2, t3, T4, T5, Sunrise) "
                      "SELECT ID, 3, 1, '05:20', '12:30', '15:50', '18:20', '19:50', '06:38' "
                      "FROM Countries WHERE Country = 'Saudi Arabia'");
    settings.OpDB = true;
    ASSERT_TRUE(list->ListMonth());
    const std::array<QString, 7> fixed{
        {QString(), "07:50 pm", "06:20 pm", "03:50 pm", "12:30 pm", "06:38 am", "05:20 am"}};
    EXPECT_EQ(list->pList[0].SubItems, fixed);
    EXPECT_EQ(list->pList[1].SubItems, computed2nd.SubItems); // no row for the 2nd

    // a listing leaves no read of the database open: another connection can write at once
    {
        QSqlDatabase writer = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
        writer.setDatabaseName(env.db.databaseName());
        ASSERT_TRUE(writer.open());
        QSqlQuery q(writer);
        EXPECT_TRUE(q.exec(QStringLiteral("DELETE FROM Calendar"))) << q.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("writer"));
    ASSERT_TRUE(list->ListMonth());
    EXPECT_EQ(list->pList[0].SubItems, kMakkah1March);
}

// A listing reads the country's month in one query: each day finds what the day's own query
// finds (the number of rows and the first), whatever the table holds.
TEST_F(CityTimetableTest, TheMonthReadInOneGoFindsWhatEachDaysQueryFinds)
{
    const char *rows[] = {
        "3, 1, '05:20', '12:30', '15:50', '18:20', '19:50', '06:38'",
        "3, 2, '05:19', '12:30', '15:50', '18:20', '19:50', '06:37'", // two rows: counted, not used
        "3, 2, '05:18', '12:30', '15:50', '18:20', '19:50', '06:36'",
        "3, '3', '05:17', '12:30', '15:50', '18:20', '19:50', '06:35'", // a day written as text
        "3, 4.5, '05:16', '12:30', '15:50', '18:20', '19:50', '06:34'", // no whole day
        "3, 'five', '05:15', '12:30', '15:50', '18:20', '19:50', '06:33'",
        "3, ' 7', '05:14', '12:30', '15:50', '18:20', '19:50', '06:32'",
        "3, 31, '05:13', NULL, '', '18:20', '19:50', '06:31'", // cells left empty
        "3, 0, '05:12', '12:30', '15:50', '18:20', '19:50', '06:30'",
        "3, 32, '05:11', '12:30', '15:50', '18:20', '19:50', '06:29'",
        "4, 9, '05:10', '12:30', '15:50', '18:20', '19:50', '06:28'", // another month
    };
    for (const char *r : rows)
        CityFixture::exec(env.db,
                          QStringLiteral("INSERT INTO Calendar (Country, Month, Day, T1, t2, t3, T4, T5, "
                                         "Sunrise) SELECT ID, %1 FROM Countries WHERE Country = "
                                         "'Saudi Arabia'")
                              .arg(QLatin1String(r)));
    CityFixture::exec(env.db,
                      "INSERT INTO Calendar (Country, Month, Day, T1, t2, t3, T4, T5, Sunrise) "
                      "SELECT ID, 3, 9, '04:00', '12:00', '15:00', '18:00', '19:00', '06:00' "
                      "FROM Countries WHERE Country = 'Spain'");
    const qint64 saudi = list->cmbCountry1.itemData[list->cmbCountry1.ListIndex];
    for (const int month : {3, 4}) {
        std::vector<std::pair<int, FixedTimesRow>> alone, inListing;
        for (int day = 0; day <= 32; ++day) {
            FixedTimesRow row;
            const int count = data.CalendarRows(saudi, month, day, row);
            alone.push_back({count, row});
        }
        data.ListingStarts();
        for (int day = 0; day <= 32; ++day) {
            FixedTimesRow row;
            const int count = data.CalendarRows(saudi, month, day, row);
            inListing.push_back({count, row});
        }
        data.ListingEnds();
        for (int day = 0; day <= 32; ++day) {
            SCOPED_TRACE(QStringLiteral("%1/%2").arg(day).arg(month).toStdString());
            const auto &[count, row] = alone[day];
            EXPECT_EQ(inListing[day].first, count);
            if (count > 0) {
                const FixedTimesRow &got = inListing[day].second;
                EXPECT_EQ(QStringList({got.T1, got.Sunrise, got.t2, got.t3, got.T4, got.T5}),
                          QStringList({row.T1, row.Sunrise, row.t2, row.t3, row.T4, row.T5}));
            }
        }
        if (month == 3) { // what the table holds, as the day's query reads it
            EXPECT_EQ(alone[1].first, 1);
            EXPECT_EQ(alone[2].first, 2);
            EXPECT_EQ(alone[3].first, 1);
            EXPECT_EQ(alone[4].first, 0);
            EXPECT_EQ(alone[9].first, 0);
            EXPECT_EQ(alone[31].second.t2, QString());
        }
    }
    // and the listing shows it: the 1st and the 3rd from the table, the 2nd computed
    settings.OpDB = true;
    ASSERT_TRUE(list->ListMonth());
    EXPECT_EQ(list->pList[0].SubItems[6], QStringLiteral("05:20 am"));
    EXPECT_EQ(list->pList[2].SubItems[6], QStringLiteral("05:17 am"));
    EXPECT_EQ(list->pList[1].SubItems[6], QStringLiteral("05:22 am"));
}

} // namespace
