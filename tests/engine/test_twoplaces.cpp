// The two-location window's logic: two places read through their own city stores, distance,
// bearing and the compass needle, the dialling and area codes, and each place's clock and date.
#include "citystore_fixture.h"

#include "engine/citysetup/twoplaces.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace CitySetup;

namespace {

// Puts two places side by side over a fresh database. Saudi Arabia and Spain get area codes while
// Egypt and the Bahamas have none, which lets a test tell whose codes are listed. The added cities
// include one with a damaged location and a second one at Makkah's coordinates.
class TwoPlacesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CityFixture::exec(env.db,
                          "UPDATE Countries SET CountryCode = 966, AreaCodes = 'Makkah 2, Riyadh 1' WHERE ID = 1");
        CityFixture::exec(env.db, "UPDATE Countries SET CountryCode = 34, AreaCodes = 'Madrid 91' WHERE ID = 3");
        CityFixture::exec(env.db,
                          "INSERT INTO Countries (ID, Country, SummerEnabled, TwilightDeg1, TwilightMin1, "
                          "TwilightDeg2, TwilightMin2, Shafi, CalcMethod, SumFromMethod, SumToMethod, GMT, "
                          "CountryCode) VALUES (4, 'Egypt', 0, 19, 30, 17, 30, -1, 2, 0, 0, 2, 20)");
        CityFixture::exec(env.db,
                          "INSERT INTO Countries (ID, Country, SummerEnabled, TwilightDeg1, TwilightMin1, "
                          "TwilightDeg2, TwilightMin2, Shafi, CalcMethod, SumFromMethod, SumToMethod, GMT, "
                          "CountryCode) VALUES (5, 'Bahamas', 0, 18, 0, 17, 0, -1, 1, 0, 0, -5, 1242)");
        const QString cols =
            "INSERT INTO Cities (ID, CountryID, City, Location, Altitude, AltitudeMeter, GMT, AutoGMT, "
            "AutoRef, ForceRef, Shafi, TwilightDeg1, TwilightMin1, TwilightDeg2, TwilightMin2, "
            "CalcMethod) VALUES (?,?,?,?,0,-1,?,?,-1,-1,-1,19,30,17,30,2)";
        CityFixture::exec(env.db, cols, {20, 4, "Cairo", CityFixture::loc("31:15:0E,30:3:0N,30:0E"), 2, 0});
        // The lower-case e in the longitude is deliberate: it makes this row exist but fail to
        // parse, which is a different failure from a missing row.
        CityFixture::exec(env.db, cols, {21, 4, "Giza", CityFixture::loc("31:12:0e,30:1:0N,30:0E"), 2, 0});
        CityFixture::exec(env.db, cols, {22, 5, "Nassau", CityFixture::loc("77:21:0W,25:4:0N,75:0W"), 0, -1});
        // Mecca gets the same coordinates as Makkah under another name, so a test can tell a check
        // on the city from a check on the position.
        CityFixture::exec(env.db, cols, {23, 1, "Mecca", CityFixture::loc("39:49:0E,21:26:0N,45:0E"), 3, 0});
        // Makkah itself at the coordinates the bearing is usually given for
        CityFixture::exec(env.db, "UPDATE Cities SET Location = ? WHERE ID = 10",
                          {CityFixture::loc("39:49:0E,21:26:0N,45:0E")});
        // Runs last, so that the countries and cities inserted above are already in the tables
        // when the form loads.
        places.Form_Load();
    }

    // Members are built in this order and destroyed in reverse. The database environment therefore
    // exists before the stores, and both stores exist before places, which is constructed from
    // them.
    CityFixture::Env env;
    Common::MsgBoxes msgBoxes; // the test's own record of the boxes shown
    CityStore s1, s2;
    TwoPlaces places{s1, s2};
};

TEST_F(TwoPlacesTest, CairoToMakkahIsTheQiblaWithItsNeedle)
{
    // The second country is given as a list of candidate names. KSA is not the name in the table,
    // so the combo box must end up on Saudi Arabia, the next candidate.
    places.Open("Egypt", "Cairo", {"KSA", "Saudi Arabia"}, "Makkah");
    ASSERT_TRUE(places.place[0].known && places.place[1].known);
    EXPECT_EQ(places.cmbCountry[1].Text(), "Saudi Arabia");
    EXPECT_NEAR(places.km, 1285.16, 0.01);
    EXPECT_EQ(places.letters, "SE");
    EXPECT_NEAR(places.angle, 43.79, 0.005);
    // The labels are formatted with the system's decimal point, so the expected texts are built
    // with it too; a fixed full stop would fail under a locale that writes a comma.
    const QString dp = QLocale::system().decimalPoint();
    EXPECT_EQ(places.LDistance.english, "Distance is 1285" + dp + "162 KM");
    EXPECT_EQ(places.LDistance.arabic,
              QString::fromUtf8(" المسافة ") + "1285" + dp + "162" + QString::fromUtf8(" كم "));
    EXPECT_EQ(places.LAngle.english, "Angle = 43" + dp + "79 SE");
    EXPECT_EQ(places.LAngle.arabic, QString::fromUtf8(" الزاوية ") + "43" + dp + "79" + QString::fromUtf8(" جنوب شرق"));
    EXPECT_NEAR(places.compass.end.x(), 2252, 0.5);
    EXPECT_NEAR(places.compass.end.y(), 2102, 0.5);
    ASSERT_TRUE(places.compass.marker);
    // The marker's x is the needle's end plus half the picture width less 100: 2252 + 247.5 - 100
    // = 2399.5. Its y stays level with the needle's end.
    EXPECT_NEAR(places.compass.marker->x(), 2252 + 495 / 2.0 - 100, 0.5);
    EXPECT_NEAR(places.compass.marker->y(), 2102, 0.5);
    EXPECT_TRUE(places.needleShown);
    EXPECT_TRUE(places.showMekka);
    EXPECT_EQ(places.lCity, "Cairo");
    EXPECT_EQ(places.cCode[0].english, "Country Code ( 20 )");
    EXPECT_EQ(places.cCode[1].arabic, QString::fromUtf8("رمز الاتصال الدولي ( 966 )"));
    // the stores hold the places for their clocks
    EXPECT_EQ(s1.txtCity.Text, "Cairo");
    EXPECT_EQ(s2.txtCity.Text, "Makkah");
    EXPECT_TRUE(env.boxes.isEmpty()) << env.boxes.join(u'\n').toStdString();

    // any other second city shows the globe in the same place
    places.setCity(1, "Mecca");
    EXPECT_FALSE(places.showMekka);
    EXPECT_NEAR(places.compass.marker->x(), 2252 + 495 / 2.0 - 100, 0.5);
}

TEST_F(TwoPlacesTest, TheQuadrantsTurnTheNeedle)
{
    // The angle is measured from the north-south line, and the letters decide how it becomes a
    // full-circle direction f. With 43.79, SE gives 270 + 43.79 = 313.79, SW gives 270 - 43.79 =
    // 226.21, NE gives 90 - 43.79 = 46.21 and NW gives 90 + 43.79 = 133.79.
    struct Case {
        const char *letters;
        double f;
        bool left, up;
    } cases[] = {{"SE", 313.79, false, false},
                 {"SW", 226.21, true, false},
                 {"NE", 46.21, false, true},
                 {"NW", 133.79, true, true}};
    for (const Case &c : cases) {
        const Compass k = CompassFor(43.79f, QString::fromLatin1(c.letters), 495, 495);
        EXPECT_NEAR(k.f, c.f, 0.001) << c.letters;
        // Screen y grows downwards, so a needle pointing north ends at a y smaller than the
        // centre's.
        EXPECT_EQ(k.end.x() < Compass::CentreX, c.left) << c.letters;
        EXPECT_EQ(k.end.y() < Compass::CentreY, c.up) << c.letters;
        ASSERT_TRUE(k.marker);
    }
    // Empty letters mean that there is no direction, as for two equal places: f stays 0 and no
    // marker is placed.
    const Compass none = CompassFor(0, QString(), 495, 495);
    EXPECT_EQ(none.f, 0);
    EXPECT_FALSE(none.marker);
    // A value below one is written without a leading zero, so 0 with three decimals is the decimal
    // point followed by 000.
    EXPECT_EQ(FormatFixed(0.0, 3), QLocale::system().decimalPoint() + QStringLiteral("000"));
}

TEST_F(TwoPlacesTest, APlaceNotFoundOrUnreadableIsSaidAndNothingIsComputed)
{
    places.Open("Egypt", "Cairo", {"Saudi Arabia"}, "Makkah");
    ASSERT_TRUE(places.needleShown);
    // lower-case "e": a damaged text rather than a place west of Greenwich
    msgBoxes.clearRecent();
    // The failed read must also clear what the earlier pair had computed; otherwise the distance
    // and needle of Cairo would stand beside the name Giza.
    places.setCity(0, "Giza");
    EXPECT_FALSE(places.place[0].known);
    EXPECT_FALSE(places.needleShown);
    EXPECT_EQ(places.LDistance.english, "Distance unknown");
    ASSERT_FALSE(msgBoxes.recent().isEmpty());
    EXPECT_TRUE(msgBoxes.recent().last().prompt.contains("Giza")) << msgBoxes.recent().last().prompt.toStdString();

    places.setCity(0, "Cairo");
    EXPECT_TRUE(places.needleShown);
    // a city the list offers but the table no longer has
    CityFixture::exec(env.db, "DELETE FROM Cities WHERE ID = 20");
    msgBoxes.clearRecent();
    places.cmbCity_Click(0);
    EXPECT_FALSE(places.needleShown);
    ASSERT_FALSE(msgBoxes.recent().isEmpty());
    EXPECT_EQ(msgBoxes.recent().last().prompt, "City Not Found");
    const auto faces = places.Tick(QDateTime(QDate(2024, 6, 3), QTime(9, 0), Qt::UTC), true, false);
    EXPECT_FALSE(faces[0].shown) << "no clock for a place that could not be read";
    EXPECT_TRUE(faces[1].shown);
}

TEST_F(TwoPlacesTest, DiallingAndAreaCodesFollowTheChosenOption)
{
    // The stored 1242 is shown as 1, the country code shared across the North American numbering
    // plan. A three-digit code such as 999, tested below, is shown whole.
    places.setCountry(1, "Bahamas");
    EXPECT_EQ(places.cCode[1].english, "Country Code ( 1 )");
    EXPECT_EQ(places.LCities, QString()) << "the first place's codes are listed";
    places.setCountry(0, "Saudi Arabia");
    EXPECT_EQ(places.LCities, "Makkah 2, Riyadh 1");
    // Option 1 makes the area codes follow the second place, which is still the Bahamas. Choosing
    // Spain for the first place therefore leaves the list empty until the second place becomes
    // Spain as well.
    places.OpC_Click(1);
    places.setCountry(0, "Spain");
    EXPECT_EQ(places.LCities, QString()) << "the second place's country has no codes";
    places.setCountry(1, "Spain");
    EXPECT_EQ(places.LCities, "Madrid 91");
    EXPECT_EQ(CountryCodeText(999).english, "Country Code ( 999 )");
    // both places the same city: no distance and no direction, and nothing to report
    ASSERT_TRUE(places.place[0].known && places.place[1].known);
    EXPECT_EQ(places.LDistance.english, "Distance is " + QLocale::system().decimalPoint() + "000 KM");
    // The text ends in a space because the compass letters that would follow it are empty.
    EXPECT_EQ(places.LAngle.english, "Angle = " + QLocale::system().decimalPoint() + "00 ");
}

TEST_F(TwoPlacesTest, WhileLoadingAChosenCityReadsNothing)
{
    // While Loading is set, choosing a country or city must not read the place, so the store's
    // city text stays empty as well as the place's known flag.
    places.Loading = true;
    places.setCountry(0, "Egypt");
    places.setCity(0, "Cairo");
    EXPECT_FALSE(places.place[0].known);
    EXPECT_TRUE(s1.txtCity.Text.isEmpty());
    places.Loading = false;
}

TEST_F(TwoPlacesTest, EachClockShowsItsPlacesCivilTime)
{
    places.Open("Spain", "Madrid", {"Saudi Arabia"}, "Makkah");
    ASSERT_TRUE(places.place[0].known && places.place[1].known);
    // 3 June: Madrid keeps summer time (UTC+2), Makkah none (UTC+3)
    const QDateTime june(QDate(2024, 6, 3), QTime(21, 30), Qt::UTC);
    // 21:30 UTC is 23:30 in Madrid on 3 June but 00:30 in Makkah on 4 June, so the two faces must
    // carry different dates for the same instant.
    auto faces = places.Tick(june, true, false);
    ASSERT_TRUE(faces[0].shown && faces[1].shown);
    EXPECT_EQ(faces[0].local, QDateTime(QDate(2024, 6, 3), QTime(23, 30)));
    EXPECT_EQ(faces[1].local, QDateTime(QDate(2024, 6, 4), QTime(0, 30)));
    EXPECT_EQ(faces[1].date, QLocale::system().toString(QDate(2024, 6, 4), QStringLiteral("dd MMM yyyy")));
    EXPECT_FALSE(faces[1].rightToLeft);
    // January: Madrid at UTC+1
    faces = places.Tick(QDateTime(QDate(2024, 1, 10), QTime(12, 0), Qt::UTC), true, false);
    EXPECT_EQ(faces[0].local.time(), QTime(13, 0));
    // the Hijri date in the interface's language: 5 Ramadan 1445 is 16 March 2024
    const QDateTime ramadan(QDate(2024, 3, 16), QTime(9, 0), Qt::UTC);
    // With the second argument false the date is Hijri and runs right to left. The third argument
    // picks the language of the month name, as the next call shows with the same instant.
    faces = places.Tick(ramadan, false, false);
    EXPECT_EQ(faces[1].date, "5 Ramadan 1445");
    EXPECT_TRUE(faces[1].rightToLeft);
    faces = places.Tick(ramadan, false, true);
    EXPECT_EQ(faces[1].date, QString::fromUtf8("5 رمضان 1445"));
    // half an hour of offset moves the clock by whole minutes, over midnight into the next day
    EXPECT_EQ(PlaceTime(QDateTime(QDate(2024, 1, 10), QTime(20, 0), Qt::UTC), 5.5, false),
              QDateTime(QDate(2024, 1, 11), QTime(1, 30)));
}

// The shipped countries carry their international dialling codes: checked against the ITU's
// published list of country codes (E.164 assignments), not against the package they come from.
TEST(ShippedCountries, CarryTheirInternationalDiallingCodes)
{
    // The shipped database is a build product, so a tree without it skips the test instead of
    // failing it.
    if (CityFixture::Env::shippedDatabase().isEmpty())
        GTEST_SKIP() << "the content is not built";
    CityFixture::Env env(true);
    ASSERT_TRUE(env.shipped());
    CityStore s1, s2;
    TwoPlaces places{s1, s2};
    places.Form_Load();
    const struct {
        const char *country;
        const char *shown;
    } published[] = {{"Saudi Arabia", "966"}, {"Egypt", "20"},     {"UK", "44"},       {"US", "1"},
                     {"Pakistan", "92"},      {"Indonesia", "62"}, {"Morocco", "212"}, {"Turkey", "90"},
                     {"Malaysia", "60"},      {"Canada", "1"}};
    for (const auto &p : published) {
        places.setCountry(0, QString::fromLatin1(p.country));
        EXPECT_EQ(places.cCode[0].english, QStringLiteral("Country Code ( %1 )").arg(QLatin1String(p.shown)))
            << p.country;
    }
    // nearly every shipped country has one
    QSqlQuery q(env.db);
    // COUNT(CountryCode) passes over NULLs while COUNT(*) takes in every row, so the pair gives
    // the countries with a code and the total.
    ASSERT_TRUE(q.exec("SELECT COUNT(*), COUNT(CountryCode) FROM Countries"));
    ASSERT_TRUE(q.next());
    // Nine tenths is taken in integer arithmetic, which rounds down: for 25 countries the bound
    // would be 225 / 10 = 22.
    EXPECT_GE(q.value(1).toInt(), q.value(0).toInt() * 9 / 10) << q.value(0).toInt() << " countries";
}

} // namespace
