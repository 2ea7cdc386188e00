#include "citystore_fixture.h"

#include "core/msgbox.h"
#include "engine/citysetup/citystore.h"
#include "engine/citysetup/locationtext.h"
#include "platform/system/userstore.h"

#include <iostream>

using namespace CitySetup;
using CityFixture::Env;

namespace {

QString coords(const CityStore &s)
{
    return QStringLiteral("%1 %2 %3 %4 | %5 %6 %7 %8 | %9 %10 %11")
        .arg(s.txtLODeg.Text, s.txtLOMin.Text, s.txtLOSec.Text, QString::number(s.cmbLongitude.ListIndex),
             s.txtLADeg.Text, s.txtLAMin.Text, s.txtLASec.Text, QString::number(s.cmbLatitude.ListIndex),
             s.txtRefDeg.Text)
        .arg(s.txtRefMin.Text, QString::number(s.cmbRef.ListIndex));
}

QStringList plainBoxes(const Common::MsgBoxes &msgBoxes)
{
    QStringList out;
    for (const auto &b : msgBoxes.recent())
        out << b.title + QStringLiteral(": ") + b.prompt;
    return out;
}

QVariant value(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    q.exec(sql);
    return q.next() ? q.value(0) : QVariant();
}

} // namespace

TEST(CityLoad, ReadsTheCityAndItsCountry)
{
    Env env;
    CityStore s;
    s.frmSource = 1;
    env.country = "Saudi Arabia";
    env.city = " Makkah ";
    ASSERT_EQ(s.RefreshDB(), LoadResult::Loaded);
    EXPECT_EQ(s.LCountry.Caption, "Saudi Arabia");
    EXPECT_EQ(s.txtCity.Text, "Makkah");
    EXPECT_EQ(s.txtArabicCity.Text, QString::fromUtf8("مكة المكرمة"));
    EXPECT_EQ(coords(s), "39 49 0 0 | 21 25 0 0 | 45 0 0");
    EXPECT_EQ(s.cmbMethod.ListIndex, 7);
    // The country's twilight wins over the city's, and method 7 imposes its own anyway.
    EXPECT_EQ(s.txtTwilightDeg1.Text + "/" + s.txtTwilightMin2.Text, "19/90");
    EXPECT_TRUE(s.opShafi.Value);
    EXPECT_EQ(s.txtGMT.Text, "3");
    EXPECT_TRUE(s.OpGMTManual.Value);
    EXPECT_EQ(s.chkRef.Value, 0); // AutoRef: the stored meridian counts
    EXPECT_EQ(s.txtStandardGMT.Text, "3");
    EXPECT_EQ(s.txtAltitude.Text, "277");
    EXPECT_EQ(s.txtFajer.Text + "/" + s.txtIsha.Text, "90/90");
    EXPECT_EQ(s.chkSumEna.Value, 0);
    EXPECT_EQ(s.txtSumDay1.Text + s.txtSUMMon1.Text + s.txtSUMDay2.Text + s.txtSUMMon2.Text, "0000");
    EXPECT_EQ(s.loadedCityID(), 10);

    env.country = "Spain";
    env.city = "Madrid";
    ASSERT_EQ(s.RefreshDB(), LoadResult::Loaded);
    EXPECT_EQ(s.txtSumDay1.Text + "/" + s.txtSUMMon1.Text + " " + s.txtSUMDay2.Text + "/" + s.txtSUMMon2.Text,
              "26/3 29/10");
    EXPECT_EQ(s.cmbSumFrom.ListIndex, 8);
    EXPECT_FALSE(s.txtSumDay1.Enabled);
    EXPECT_EQ(s.chkSumEna.Value, 1);
    // The meridian is derived from GMT +1: 15° East, though the stored text said West.
    EXPECT_EQ(coords(s), "3 42 0 1 | 40 25 0 0 | 15 0 0");
    EXPECT_EQ(s.txtArabicCity.Text, kArabicCityPromptText());
}

TEST(CityLoad, CountryWithoutStandardValuesGetsThemOnce)
{
    Env env;
    CityStore s;
    s.frmSource = 4;
    ASSERT_EQ(s.LoadCity("Jordan", "Amman"), LoadResult::Loaded);
    ASSERT_EQ(env.boxes.size(), 1);
    EXPECT_EQ(env.boxes[0],
              "Jordan: City Setup has been changed to STANDARD method, please review city setup settings");
    EXPECT_EQ(value(env.db, "SELECT GMT FROM Countries WHERE ID=2").toDouble(), 2.0);
    EXPECT_NE(value(env.db, "SELECT SummerEnabled FROM Countries WHERE ID=2").toInt(), 0);
    EXPECT_EQ(value(env.db, "SELECT CalcMethod FROM Countries WHERE ID=2").toInt(), 1);
    EXPECT_NE(value(env.db, "SELECT ForceRef FROM Cities WHERE ID=11").toInt(), 0);
    EXPECT_EQ(value(env.db, "SELECT AutoGMT FROM Cities WHERE ID=11").toInt(), 0);
    EXPECT_EQ(s.chkForceRef.Value, 1);
    EXPECT_EQ(s.txtStandardGMT.Text, "2");
    EXPECT_EQ(s.txtGMT.Text, "2");
    // Zarqa's other values come from the city's own columns where the country has none.
    EXPECT_EQ(s.txtTwilightDeg2.Text, "17");
    env.boxes.clear();
    ASSERT_EQ(s.LoadCity("Jordan", "Amman"), LoadResult::Loaded);
    EXPECT_TRUE(env.boxes.isEmpty());
}

TEST(CityLoad, AStoreAnsweringRequestsNeverWritesNorAsks)
{
    Common::MsgBoxes msgBoxes; // the test's own record of the boxes shown
    Env env;
    const QString before = CityFixture::dump(env.db);
    CityStore s;
    s.frmSource = 4;
    s.answersRequests = true;
    msgBoxes.clearRecent();
    // the country has no standard values yet: this answer uses them, nothing keeps them
    ASSERT_EQ(s.LoadCity("Jordan", "Amman"), LoadResult::Loaded);
    EXPECT_EQ(s.txtGMT.Text, "2");
    EXPECT_EQ(s.txtStandardGMT.Text, "2");
    EXPECT_EQ(s.chkForceRef.Value, 1);
    EXPECT_EQ(s.LoadCity("Atlantis", "Amman"), LoadResult::CountryNotFound);
    EXPECT_TRUE(env.boxes.isEmpty());
    EXPECT_TRUE(plainBoxes(msgBoxes).isEmpty());
    EXPECT_EQ(CityFixture::dump(env.db), before);
}

TEST(CityLoad, UnknownNamesAndBrokenRowsAreReported)
{
    Common::MsgBoxes msgBoxes; // the test's own record of the boxes shown
    Env env;
    CityStore s;
    s.frmSource = 4;
    ASSERT_EQ(s.LoadCity("Saudi Arabia", "Makkah"), LoadResult::Loaded);
    const QString makkah = coords(s);
    msgBoxes.clearRecent();
    EXPECT_EQ(s.LoadCity("Atlantis", "Makkah"), LoadResult::CountryNotFound);
    EXPECT_TRUE(plainBoxes(msgBoxes).contains(": Atlantis Not Found"));
    EXPECT_EQ(s.lastLoad(), LoadResult::CountryNotFound);
    msgBoxes.clearRecent();
    // An unknown city is told to the caller, without a box.
    EXPECT_EQ(s.LoadCity("Saudi Arabia", "Riyadh"), LoadResult::CityNotFound);
    EXPECT_TRUE(plainBoxes(msgBoxes).isEmpty());
    EXPECT_EQ(s.txtCity.Text, "Riyadh");
    // A row without a location text stops the load with a report.
    EXPECT_EQ(s.LoadCity("Jordan", "Zarqa"), LoadResult::Failed);
    EXPECT_FALSE(plainBoxes(msgBoxes).isEmpty());
    // Names are bound, never spliced into the statement.
    EXPECT_EQ(s.LoadCity("Saudi Arabia' OR '1'='1", "x"), LoadResult::CountryNotFound);
    EXPECT_EQ(value(env.db, "SELECT COUNT(*) FROM Countries").toInt(), 3);
    // A source window's registered lists name the city of its store.
    CitySetup::setSourceNames(
        5, [] { return QStringLiteral("Spain"); }, [] { return QStringLiteral("Madrid"); });
    CityStore notifier;
    notifier.frmSource = 5;
    EXPECT_EQ(notifier.RefreshDB(), LoadResult::Loaded);
    EXPECT_EQ(notifier.txtCity.Text, "Madrid");
    // A store that serves no window loads nothing.
    CityStore idle;
    EXPECT_EQ(idle.RefreshDB(), LoadResult::Skipped);
    EXPECT_EQ(idle.cmbMethod.ListCount(), 9);
    (void)makkah;
}

TEST(CityLoad, AnUnreadableLocationGivesNoPlaceIsReportedAndWritesNothing)
{
    Common::MsgBoxes msgBoxes; // the test's own record of the boxes shown
    Env env;
    const auto setLocation = [&](int id, const QVariant &cipher) {
        CityFixture::exec(env.db, "UPDATE Cities SET Location = ? WHERE ID = ?", {cipher, id});
    };
    // Madrid's text under another key; Amman (whose country has no standard values yet) with
    // a text that is not hexadecimal; Zarqa with a partial text
    setLocation(12, Security::EncryptString("3:42:0W,40:25:0N,15:0W", QStringLiteral("Other123")));
    setLocation(11, QStringLiteral("not a cipher at all"));
    setLocation(13, CityFixture::loc("35:56E,32:4N"));
    const QString before = CityFixture::dump(env.db);
    const QString none = "   -1 |    -1 |   -1";
    for (bool requests : {false, true}) {
        CityStore s;
        s.frmSource = 4;
        s.answersRequests = requests;
        for (const char *city : {"Madrid", "Amman", "Zarqa"}) {
            ASSERT_EQ(s.LoadCity("Saudi Arabia", "Makkah"), LoadResult::Loaded);
            msgBoxes.clearRecent();
            env.boxes.clear();
            const char *country = QByteArray(city) == "Madrid" ? "Spain" : "Jordan";
            EXPECT_EQ(s.LoadCity(country, city), LoadResult::Unreadable) << city;
            // not Makkah's place kept under the new name, and no times from zeros either
            EXPECT_EQ(coords(s), none) << city;
            Common::DayTimes times;
            std::int16_t status = 0;
            EXPECT_FALSE(s.CalcDayTimes(QDate(2025, 3, 1), QStringLiteral("0"), times, status)) << city;
            // the user is told in the interface language; a request is answered without a box
            const QStringList boxes = plainBoxes(msgBoxes);
            if (requests)
                EXPECT_TRUE(boxes.isEmpty()) << city;
            else
                EXPECT_EQ(boxes,
                          QStringList{QStringLiteral(": The location of %1 (%2) cannot be read; please enter it "
                                                     "again in City Setup")
                                          .arg(QLatin1String(city), QLatin1String(country))})
                    << city;
            EXPECT_TRUE(env.boxes.isEmpty()) << "no standard values were kept: " << env.boxes.join("; ").toStdString();
        }
    }
    EXPECT_EQ(CityFixture::dump(env.db), before);

    // a wrong location key reads no city at all
    CityStore s;
    s.frmSource = 4;
    ASSERT_EQ(s.LoadCity("Spain", "Madrid"), LoadResult::Unreadable);
    Platform::SaveSetting(Platform::AppName, QStringLiteral("Settings"), QStringLiteral("LocationKey"),
                          QStringLiteral("Other123"));
    EXPECT_EQ(s.LoadCity("Spain", "Madrid"), LoadResult::Loaded);
    EXPECT_EQ(s.LoadCity("Saudi Arabia", "Makkah"), LoadResult::Unreadable);
    EXPECT_EQ(coords(s), none);
}

TEST(CityLoad, EveryShippedLocationIsAWholePlace)
{
    Env env(true);
    if (!env.shipped())
        GTEST_SKIP() << "the shipped main database is not built";
    QSqlQuery q(env.db);
    ASSERT_TRUE(q.exec("SELECT City, Location FROM Cities"));
    int cities = 0;
    QStringList unread;
    while (q.next()) {
        ++cities;
        LocationBoxes b;
        const QString plain = Security::DecryptString(q.value(1).toString(), Security::LocationKey());
        if (!ReadLocationText(plain, b))
            unread << q.value(0).toString() + ": " + plain;
    }
    EXPECT_GT(cities, 100);
    EXPECT_TRUE(unread.isEmpty()) << unread.size() << " " << unread.mid(0, 10).join("; ").toStdString();
}

TEST(CityLoad, ANameNotFoundLeavesNoPlaceOfTheCityBefore)
{
    Env env;
    CityStore s;
    s.frmSource = 4;
    s.answersRequests = true;
    for (auto [country, city, result] : {std::tuple{"Saudi Arabia", "Abha", LoadResult::CityNotFound},
                                         std::tuple{"Atlantis", "Makkah", LoadResult::CountryNotFound}}) {
        ASSERT_EQ(s.LoadCity("Saudi Arabia", "Makkah"), LoadResult::Loaded);
        EXPECT_EQ(s.LoadCity(country, city), result);
        EXPECT_TRUE(s.txtLODeg.Text.isEmpty() && s.txtLADeg.Text.isEmpty()) << coords(s).toStdString();
        EXPECT_FALSE(s.params().unreadable.isEmpty());
    }
}

TEST(CityLoad, AStandInCityIsShownButNothingIsWrittenNorOffered)
{
    Env env;
    const QString before = CityFixture::dump(env.db);
    bool standIn = true;
    CitySetup::setSourceNames(
        1, [] { return QStringLiteral("Jordan"); }, [] { return QStringLiteral("Amman"); }, [&] { return standIn; });
    CityStore s;
    s.frmSource = 1;
    ASSERT_EQ(s.RefreshDB(), LoadResult::Loaded);
    EXPECT_TRUE(s.isStandIn());
    // the country's standard values serve the load, unkept and untold
    EXPECT_EQ(s.txtGMT.Text, "2");
    EXPECT_TRUE(env.boxes.isEmpty()) << env.boxes.join("; ").toStdString();
    // no fix is offered for a city the user did not choose
    s.cmbRef.setListIndex(1);
    s.checkValidity();
    EXPECT_TRUE(env.boxes.isEmpty()) << env.boxes.join("; ").toStdString();
    EXPECT_EQ(CityFixture::dump(env.db), before);
    // once the city is the user's, it is kept as ever
    standIn = false;
    ASSERT_EQ(s.RefreshDB(), LoadResult::Loaded);
    EXPECT_FALSE(s.isStandIn());
    EXPECT_NE(CityFixture::dump(env.db), before);
}

TEST(CitySave, SavedCityLoadsBackTheSame)
{
    Env env;
    CityStore s;
    s.frmSource = 1;
    env.country = "Spain";
    env.city = "Madrid";
    ASSERT_EQ(s.RefreshDB(), LoadResult::Loaded);
    s.txtAltitude.setText("650");
    s.txtFajer.setText("");
    s.cmbSumFrom.setListIndex(0);
    s.txtSumDay1.setText("0");
    s.txtSUMMon1.setText("3");
    s.cmbMethod.setListIndex(2);
    s.OpHanafi.setValue(true);
    ASSERT_TRUE(s.Apply());
    EXPECT_EQ(s.txtFajer.Text, "0");
    EXPECT_EQ(s.txtSumDay1.Text, "1");
    EXPECT_EQ(value(env.db, "SELECT summerstart FROM Countries WHERE ID=3").toString(), "2000-03-01");
    EXPECT_EQ(value(env.db, "SELECT COUNT(*) FROM Cities WHERE City='Madrid'").toInt(), 1);

    CityStore again;
    again.frmSource = 4;
    ASSERT_EQ(again.LoadCity("Spain", "Madrid"), LoadResult::Loaded);
    EXPECT_EQ(coords(again), "3 42 0 1 | 40 25 0 0 | 15 0 0");
    EXPECT_EQ(again.txtAltitude.Text, "650");
    EXPECT_EQ(again.cmbMethod.ListIndex, 2);
    EXPECT_EQ(again.txtTwilightDeg1.Text + "/" + again.txtTwilightMin1.Text, "19/30");
    EXPECT_TRUE(again.OpHanafi.Value);
    EXPECT_EQ(again.txtSumDay1.Text + "/" + again.txtSUMMon1.Text, "1/3");
    EXPECT_EQ(again.chkForceRef.Value, 1);
    EXPECT_EQ(again.chkRef.Value, 1);
    EXPECT_EQ(again.txtGMT.Text, "1");
}

TEST(CitySave, ACityWithItsOwnSummerRuleKeepsItOnItsRowAndNewCitiesFollowTheCountry)
{
    Env env;
    for (const char *column : {"summerstart TEXT", "summerend TEXT", "SumFromMethod INTEGER", "SumToMethod INTEGER"})
        CityFixture::exec(env.db, QStringLiteral("ALTER TABLE Cities ADD COLUMN %1").arg(QLatin1String(column)));
    // the Canaries follow Spain's rule; Madrid here keeps none (as Phoenix in the US)
    CityFixture::exec(env.db,
                      "UPDATE Cities SET SummerEnabled = 0, summerstart = '2000-04-02', summerend = '2000-11-01', "
                      "SumFromMethod = 0, SumToMethod = 0 WHERE ID = 12");
    CityStore s;
    s.frmSource = 1;
    env.country = "Spain";
    env.city = "Madrid";
    ASSERT_EQ(s.RefreshDB(), LoadResult::Loaded);
    EXPECT_TRUE(s.hasOwnSummerRule());
    EXPECT_EQ(s.chkSumEna.Value, 0);
    EXPECT_FALSE(s.IsSummerOn(QDate(2025, 7, 15)));
    EXPECT_EQ(s.txtSumDay1.Text + "/" + s.txtSUMMon1.Text, "2/4");

    // saving it writes its rule to its own row; the country keeps its rule, and takes the method
    s.chkSumEna.setValue(1);
    s.cmbMethod.setListIndex(2);
    ASSERT_TRUE(s.Apply());
    EXPECT_EQ(value(env.db, "SELECT SummerEnabled FROM Cities WHERE ID=12").toInt(), -1);
    EXPECT_EQ(value(env.db, "SELECT summerstart || ' ' || SumFromMethod FROM Countries WHERE ID=3").toString(),
              "2000-03-26 8");
    EXPECT_EQ(value(env.db, "SELECT CalcMethod FROM Countries WHERE ID=3").toInt(), 2);

    // a city the user makes (the settings window's New: a new ID, the window cleared) follows its
    // country's rule
    s.ID = 99;
    s.cmdClear_Click();
    EXPECT_FALSE(s.hasOwnSummerRule());
    s.txtCity.setText("Toledo");
    for (TextBox *b : {&s.txtLODeg, &s.txtLOMin, &s.txtLOSec, &s.txtLADeg, &s.txtLAMin, &s.txtLASec})
        b->setText("1");
    s.chkSumEna.setValue(1);
    ASSERT_TRUE(s.Apply());
    EXPECT_TRUE(value(env.db, "SELECT SumFromMethod FROM Cities WHERE City='Toledo'").isNull());
    CityStore toledo;
    toledo.frmSource = 4;
    ASSERT_EQ(toledo.LoadCity("Spain", "Toledo"), LoadResult::Loaded);
    EXPECT_FALSE(toledo.hasOwnSummerRule());
    EXPECT_EQ(toledo.chkSumEna.Value, 1);
}

TEST(CitySave, NewRenamedAndRenumberedCities)
{
    Env env;
    CityStore s;
    s.frmSource = 1;
    env.country = "Saudi Arabia";
    env.city = "Makkah";
    ASSERT_EQ(s.RefreshDB(), LoadResult::Loaded);
    // Renaming the loaded city keeps its row.
    s.txtCity.setText("Mecca");
    ASSERT_TRUE(s.Apply());
    EXPECT_EQ(value(env.db, "SELECT City FROM Cities WHERE ID=10").toString(), "Mecca");
    EXPECT_EQ(value(env.db, "SELECT COUNT(*) FROM Cities").toInt(), 4);
    // A new city with the number chosen for it.
    s.ID = 57;
    s.txtCity.setText("Jeddah");
    ASSERT_TRUE(s.Apply());
    EXPECT_EQ(value(env.db, "SELECT City FROM Cities WHERE ID=57").toString(), "Jeddah");
    EXPECT_EQ(value(env.db, "SELECT City FROM Cities WHERE ID=10").toString(), "Mecca");
    // A name that was not found is a new city: without a number it takes the next free one.
    CityStore other;
    other.frmSource = 4;
    ASSERT_EQ(other.LoadCity("Saudi Arabia", "Mecca"), LoadResult::Loaded);
    ASSERT_EQ(other.LoadCity("Saudi Arabia", "Taif"), LoadResult::CityNotFound);
    other.ID = 0;
    // The lists lost their choice with the city that was not found, and Mecca's place is not
    // kept under the new name: the new city's place is entered.
    EXPECT_EQ(other.cmbMethod.ListIndex, -1);
    EXPECT_TRUE(other.txtLODeg.Text.isEmpty());
    other.cmbMethod.setListIndex(7);
    const QString place[] = {"40", "25", "0", "21", "16", "0", "45", "0"};
    TextBox *boxes[] = {&other.txtLODeg, &other.txtLOMin, &other.txtLOSec,  &other.txtLADeg,
                        &other.txtLAMin, &other.txtLASec, &other.txtRefDeg, &other.txtRefMin};
    for (int i = 0; i < 8; ++i)
        boxes[i]->setText(place[i]);
    for (ComboBox *side : {&other.cmbLongitude, &other.cmbLatitude, &other.cmbRef})
        side->setListIndex(0);
    ASSERT_TRUE(other.Apply());
    EXPECT_EQ(value(env.db, "SELECT ID FROM Cities WHERE City='Taif'").toInt(), 58);
    EXPECT_EQ(value(env.db, "SELECT City FROM Cities WHERE ID=10").toString(), "Mecca");
    // An existing name with a number above 0 takes that number.
    other.ID = 70;
    other.txtCity.setText("Jeddah");
    ASSERT_TRUE(other.Apply());
    EXPECT_EQ(value(env.db, "SELECT ID FROM Cities WHERE City='Jeddah'").toInt(), 70);
}

TEST(CitySave, BadInputWritesNothing)
{
    Common::MsgBoxes msgBoxes; // the test's own record of the boxes shown
    Env env;
    CityStore s;
    s.frmSource = 1;
    env.country = "Spain";
    env.city = "Madrid";
    ASSERT_EQ(s.RefreshDB(), LoadResult::Loaded);
    s.chkRef.setValue(0);
    const QString before = CityFixture::dump(env.db);
    struct Case {
        TextBox CityStore::*box;
        const char *text;
        const char *message;
    };
    const Case cases[] = {
        {&CityStore::txtLODeg, "181", "Longitude degrees must be a whole number from 0 to 180"},
        {&CityStore::txtLOMin, "60", "Longitude minutes must be a whole number from 0 to 59"},
        {&CityStore::txtLASec, "-1", "Latitude seconds must be a whole number from 0 to 59"},
        {&CityStore::txtLADeg, "91", "Latitude degrees must be a whole number from 0 to 90"},
        {&CityStore::txtLADeg, "north", "Latitude degrees must be a whole number from 0 to 90"},
        {&CityStore::txtGMT, "14.5", "GMT must be a number from -14 to 14"},
        {&CityStore::txtGMT, "-15", "GMT must be a number from -14 to 14"},
        {&CityStore::txtSumDay1, "31", "Summertime start 31/4 is not a date"},
        {&CityStore::txtSUMDay2, "31", "Summertime end 31/11 is not a date"},
        {&CityStore::txtCity, "  ", "The city name is empty"},
        {&CityStore::txtAltitude, "high", "Altitude must be a number"},
    };
    for (const Case &c : cases) {
        CityStore t;
        t.frmSource = 4;
        ASSERT_EQ(t.LoadCity("Spain", "Madrid"), LoadResult::Loaded);
        t.chkRef.setValue(0);
        t.txtSUMMon1.setText("4");
        t.txtSUMMon2.setText("11");
        t.txtSumDay1.setText("1");
        t.txtSUMDay2.setText("1");
        (t.*c.box).setText(c.text);
        msgBoxes.clearRecent();
        EXPECT_FALSE(t.Apply()) << c.text;
        EXPECT_TRUE(plainBoxes(msgBoxes).contains(QStringLiteral("City Apply: ") + c.message))
            << plainBoxes(msgBoxes).join("; ").toStdString();
        EXPECT_EQ(CityFixture::dump(env.db), before) << c.text;
    }
    // An unknown country writes nothing either.
    s.LCountry.Caption = "Atlantis";
    msgBoxes.clearRecent();
    EXPECT_FALSE(s.Apply());
    EXPECT_TRUE(plainBoxes(msgBoxes).contains(": Atlantis Not Found"));
    EXPECT_EQ(CityFixture::dump(env.db), before);
}

TEST(CitySave, FailureHalfWayLeavesBothRows)
{
    Common::MsgBoxes msgBoxes; // the test's own record of the boxes shown
    Env env;
    CityStore s;
    s.frmSource = 4;
    ASSERT_EQ(s.LoadCity("Spain", "Madrid"), LoadResult::Loaded);
    const QString before = CityFixture::dump(env.db);
    // The country's row refuses the write after the city's row has been written.
    CityFixture::exec(env.db,
                      "CREATE TRIGGER refuse BEFORE UPDATE ON Countries "
                      "BEGIN SELECT RAISE(ABORT, 'country row locked'); END");
    s.txtAltitude.setText("999");
    s.txtCity.setText("Madrid2");
    msgBoxes.clearRecent();
    EXPECT_FALSE(s.Apply());
    EXPECT_EQ(CityFixture::dump(env.db), before);
    ASSERT_FALSE(plainBoxes(msgBoxes).isEmpty());
    EXPECT_TRUE(plainBoxes(msgBoxes).last().startsWith("City Apply: ")) << plainBoxes(msgBoxes).last().toStdString();
    EXPECT_TRUE(plainBoxes(msgBoxes).last().contains("country row locked"));
}

TEST(CitySave, ApplyButtonChecksAndHides)
{
    Env env;
    CityStore s;
    s.frmSource = 1;
    env.country = "Saudi Arabia";
    env.city = "Makkah";
    ASSERT_EQ(s.RefreshDB(), LoadResult::Loaded);
    int hidden = 0;
    s.hideWindow = [&] { ++hidden; };
    QString refreshed;
    env.host.refreshSettingsCities_ = [&](const QString &city) { refreshed = city; };
    s.txtLOSec.setText("");
    EXPECT_FALSE(s.cmdApply_Click());
    EXPECT_EQ(env.boxes.last(), "City Setup: Location is not set");
    s.txtLOSec.setText(" "); // only an empty text is missing; a blank then fails the save's own check
    env.boxes.clear();
    EXPECT_FALSE(s.cmdApply_Click());
    EXPECT_EQ(hidden, 0);
    s.txtLOSec.setText("0");
    s.txtSumDay1.setText("1");
    s.txtSUMMon1.setText("4");
    s.txtSUMDay2.setText("1");
    s.txtSUMMon2.setText("10");
    env.boxes.clear();
    EXPECT_TRUE(s.cmdApply_Click());
    EXPECT_TRUE(env.boxes.isEmpty()) << env.boxes.join("; ").toStdString();
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(refreshed, "Makkah");
    s.cmbMethod.ListIndex = -1;
    env.arabic = true;
    EXPECT_FALSE(s.cmdApply_Click());
    EXPECT_EQ(env.boxes.last(), QString::fromUtf8("City Setup: لم يتم تحديد طريقة الحساب"));

    // The standard-GMT button copies the country's offset.
    s.txtGMT.setText("7");
    s.OpGMTAuto.setValue(true);
    s.cmdActualGMT_Click();
    EXPECT_EQ(s.txtGMT.Text, "3");
    EXPECT_TRUE(s.OpGMTManual.Value);
}

TEST(CityTimes, ForcedMeridianGivesMadridItsClock)
{
    Env env;
    CityStore s;
    s.frmSource = 4;
    ASSERT_EQ(s.LoadCity("Spain", "Madrid"), LoadResult::Loaded);
    Common::DayTimes t{};
    std::int16_t status = -1;
    // 15 January: no summer time; Madrid's sun crosses the meridian about 13:24 on its clock.
    ASSERT_TRUE(s.CalcDayTimes(QDate(2024, 1, 15), QStringLiteral("0"), t, status));
    EXPECT_EQ(status, 0);
    EXPECT_LE(std::abs(t[Common::Prayer::Zuhr].secsTo(QTime(13, 24))), 180)
        << t[Common::Prayer::Zuhr].toString().toStdString();
    // 15 July: summer time (last Sunday of March to last Sunday of October) adds the hour.
    ASSERT_TRUE(s.CalcDayTimes(QDate(2024, 7, 15), QStringLiteral("0"), t, status));
    EXPECT_LE(std::abs(t[Common::Prayer::Zuhr].secsTo(QTime(14, 22))), 180)
        << t[Common::Prayer::Zuhr].toString().toStdString();
    EXPECT_LE(std::abs(t[Common::Prayer::Maghrib].secsTo(QTime(21, 46))), 300)
        << t[Common::Prayer::Maghrib].toString().toStdString();
    EXPECT_EQ(s.txtSumDay1.Text, "31"); // the rule's day of 2024
}

// Makkah from the shipped cities when the content has been built, else from the fixture.
TEST(CityTimes, MakkahDayThroughTheEngine)
{
    Env env(true);
    std::cout << (env.shipped() ? "shipped cities\n" : "fixture cities (content not built)\n");
    CityStore s;
    s.frmSource = 1;
    env.country = "Saudi Arabia";
    env.city = env.makkahName();
    ASSERT_EQ(s.RefreshDB(), LoadResult::Loaded);
    Common::DayTimes t{};
    std::int16_t status = -1;
    ASSERT_TRUE(s.CalcDayTimes(QDate(2024, 6, 21), QStringLiteral("0"), t, status));
    EXPECT_EQ(status, 0);
    // The published Umm al-Qura times of that day: 04:11 05:38 12:22 15:41 19:07 and Isha 90
    // minutes after Maghrib.
    const QTime published[] = {QTime(4, 11), QTime(5, 38), QTime(12, 22), QTime(15, 41), QTime(19, 7)};
    const int index[] = {Common::Prayer::Fajer, Common::Prayer::Sunrise, Common::Prayer::Zuhr, Common::Prayer::Asr1,
                         Common::Prayer::Maghrib};
    for (int i = 0; i < 5; ++i)
        EXPECT_LE(std::abs(t[index[i]].secsTo(published[i])), 180) << i << " " << t[index[i]].toString().toStdString();
    EXPECT_EQ(t[Common::Prayer::Maghrib].secsTo(t[Common::Prayer::Isha]), 90 * 60);
}
