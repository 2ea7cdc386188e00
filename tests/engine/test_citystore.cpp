/*
 * Exercises the city window's logic without a window: a CityStore is filled through its boxes and
 * lists, and the reactions are read back from the same boxes. Values go in through setText,
 * setListIndex and setValue, since the tests rely on a change setting off its reaction, such as a
 * method writing its twilight or a forced meridian following the GMT. Env stands in for the
 * surroundings, supplying the clock's offset, the language and the answers to questions while
 * recording the boxes shown. The country table and the location text are tested on their own, the
 * latter with both its lenient and its strict reader.
 */
#include "citystore_fixture.h"

#include "core/common.h"
#include "core/msgbox.h"
#include "engine/citysetup/citystore.h"
#include "engine/citysetup/countrydata.h"
#include "engine/citysetup/locationtext.h"

#include <QSet>

using namespace CitySetup;
using CityFixture::Env;

namespace {

// Longitude, latitude and meridian are parted by " | ", so a test can take the meridian with
// section(" | ", 2) or compare only the front part. The first arg call fills %1 to %9, the second
// the two markers left. A side of -1 means nothing is chosen.
QString coords(const CityStore &s)
{
    return QStringLiteral("%1 %2 %3 %4 | %5 %6 %7 %8 | %9 %10 %11")
        .arg(s.txtLODeg.Text, s.txtLOMin.Text, s.txtLOSec.Text, QString::number(s.cmbLongitude.ListIndex),
             s.txtLADeg.Text, s.txtLAMin.Text, s.txtLASec.Text, QString::number(s.cmbLatitude.ListIndex),
             s.txtRefDeg.Text)
        .arg(s.txtRefMin.Text, QString::number(s.cmbRef.ListIndex));
}

// Each text must hold three parts separated by single blanks, because the parts are indexed
// without a check. Side 0 is east or north, 1 is west or south.
void setPlace(CityStore &s, const char *lo, int loSide, const char *la, int laSide)
{
    const QStringList l = QString::fromLatin1(lo).split(u' ');
    const QStringList a = QString::fromLatin1(la).split(u' ');
    s.txtLODeg.setText(l[0]);
    s.txtLOMin.setText(l[1]);
    s.txtLOSec.setText(l[2]);
    s.cmbLongitude.setListIndex(loSide);
    s.txtLADeg.setText(a[0]);
    s.txtLAMin.setText(a[1]);
    s.txtLASec.setText(a[2]);
    s.cmbLatitude.setListIndex(laSide);
}

} // namespace

TEST(CityMethods, EachMethodWritesItsTwilightAndRegion)
{
    Env env;
    CityStore s;
    s.FillLists();
    ASSERT_EQ(s.cmbMethod.ListCount(), 9);
    EXPECT_EQ(s.cmbMethod.List[4], " Islamic Society of North America");
    EXPECT_EQ(s.cmbMethod.List[7], "Suadian");
    struct Case {
        int method;
        const char *twilight;
        const char *region;
        bool overrideEnabled;
    };
    // The four numbers are degrees and minutes of the first twilight, then of the second. Method 7
    // has 0 degrees and 90 minutes for the second: a fixed time in place of an angle.
    const Case cases[] = {
        {1, "18 0 17 0", "Europe,Far East,Part of USA", false},
        {2, "19 30 17 30", "Africa,Syria,Iraq,Lebanon,Malysia,Part of USA", false},
        {3, "18 0 18 0", "Pakistan,Bangladesh,India,Afghanistan,Part of Europe", false},
        {4, "15 0 15 0", "Canada,Parts of UK", false},
        {5, "18 0 19 30", "", false},
        {6, "19 30 19 30", "", false},
        {7, "19 0 0 90", "The Arabian Peninsula", false},
    };
    for (const Case &c : cases) {
        s.cmbMethod.setListIndex(c.method);
        const QString tw = s.txtTwilightDeg1.Text + u' ' + s.txtTwilightMin1.Text + u' ' + s.txtTwilightDeg2.Text + u' '
            + s.txtTwilightMin2.Text;
        EXPECT_EQ(tw, c.twilight) << c.method;
        EXPECT_EQ(s.lblCalcRegion.Caption, c.region) << c.method;
        EXPECT_EQ(s.lblCalcRegion.ToolTipText, QStringLiteral("Calc Region = ") + c.region);
        EXPECT_EQ(s.chkOverride.Enabled, c.overrideEnabled);
    }
    // Methods 0 and 8 keep what the boxes hold until the defaults are asked for.
    s.txtTwilightDeg1.setText("16");
    s.cmbMethod.setListIndex(0);
    EXPECT_EQ(s.txtTwilightDeg1.Text, "16");
    EXPECT_TRUE(s.chkOverride.Enabled);
    s.chkOverride.setValue(1);
    // The two texts are joined without a separator: 18 degrees and 0 minutes read as "180".
    EXPECT_EQ(s.txtTwilightDeg1.Text + s.txtTwilightMin2.Text, "180");
    s.cmbMethod.setListIndex(8);
    EXPECT_EQ(s.txtTwilightDeg1.Text + "/" + s.txtTwilightMin1.Text + "/" + s.txtTwilightMin2.Text, "0/90/90");

    env.arabic = true;
    s.FillLists();
    EXPECT_EQ(s.cmbMethod.List[7], QString::fromUtf8("الطريقة السعودية"));
    EXPECT_EQ(s.cmbLatitude.List[1], QString::fromUtf8("جنوب"));
    EXPECT_TRUE(s.cmbMethod.RightToLeft);
    EXPECT_EQ(s.cmbSumTo.List[8], QString::fromUtf8("اخر احد"));
    // Filling the lists again in the other language drops the choice, so a caller has to choose
    // the method anew.
    EXPECT_EQ(s.cmbMethod.ListIndex, -1);
}

TEST(CityPlacePick, FoundPlacesBecomeDegreesMinutesSeconds)
{
    Env env;
    CityStore s;
    s.FillLists();
    struct Case {
        const char *entry;
        const char *city;
        const char *expected;
    };
    // Entries give latitude first, while the expected text starts with longitude. For -89.64 the
    // steps are 0.64 x 60 = 38.4, so 38 minutes and 0.4 x 60 = 24 seconds, on side 1. London's
    // -0.13 has 0 whole degrees, so its side must come from the sign of the full number. Lima's
    // trailing carriage return must not spoil its last number.
    const Case cases[] = {
        {"Amman,31.95,35.93", "Amman", "35 55 48 0 | 31 57 0 0"},
        {"Springfield,Illinois,39.80,-89.64", "Springfield", "89 38 24 1 | 39 48 0 0"},
        {"London,51.5,-0.13", "London", "0 7 48 1 | 51 30 0 0"},
        {"Makkah,21.43,39.82", "Makkah", "39 49 12 0 | 21 25 48 0"},
        {"Lima,-12.05,-77.04\r", "Lima", "77 2 24 1 | 12 3 0 1"},
    };
    for (const Case &c : cases) {
        s.cmbLoc.Clear();
        s.cmbLoc.AddItem(c.entry);
        s.cmbLoc.setListIndex(0);
        EXPECT_EQ(s.txtCity.Text, c.city);
        // Only as much as the expected text is compared, which leaves the meridian out.
        EXPECT_EQ(coords(s).left(QString(c.expected).size()), c.expected) << c.entry;
    }
    // An entry that is not a place changes nothing.
    const QString before = coords(s) + s.txtCity.Text;
    // Neither a missing number nor a word in a number's place may leave the boxes half filled, so
    // the texts are compared with those of the last good entry.
    for (const char *bad : {"", "Nowhere", "Town,North,abc,def", "Town,12.5"}) {
        s.cmbLoc.Clear();
        s.cmbLoc.AddItem(bad);
        s.cmbLoc.setListIndex(0);
        EXPECT_EQ(coords(s) + s.txtCity.Text, before) << bad;
    }
}

TEST(CityZone, ReferenceMeridianFollowsTheZone)
{
    Env env;
    CityStore s;
    s.FillLists();
    setPlace(s, "35 55 0", 0, "31 57 0", 0);
    s.txtGMT.setText("3");
    s.FixRef();
    // 35 degrees 55 minutes divided by 15 is about 2.4, so the longitude's own zone is 2 with its
    // meridian at 30. The typed GMT of 3 disagrees, and the colour of the box shows it until the
    // two are equal.
    EXPECT_EQ(s.txtAutoGMT.Text, "2");
    EXPECT_EQ(coords(s).section(" | ", 2), "30 0 0");
    EXPECT_EQ(s.txtAutoGMT.BackColor, 255u);
    EXPECT_EQ(s.txtWinGMT.Text, "3");
    EXPECT_EQ(s.LZone.Caption, "Arab Standard Time");
    s.txtGMT.setText("2");
    s.FixRef();
    EXPECT_EQ(s.txtAutoGMT.BackColor, 0xE0E0E0u);

    // Forced from a fractional GMT.
    setPlace(s, "77 13 0", 0, "28 36 0", 0);
    s.txtGMT.setText("5.5");
    s.chkForceRef.setValue(1);
    // 5.5 x 15 = 82.5; the fraction stays in the degree box and the minutes stay 0. Ticking the
    // box is enough, without a call of FixRef.
    EXPECT_EQ(coords(s).section(" | ", 2), "82.5 0 0");

    // Madrid: 3° 42' W keeps its clock on GMT +1, whose meridian lies at 15° East.
    setPlace(s, "3 42 0", 1, "40 25 0", 0);
    s.txtGMT.setText("1");
    s.FixRef();
    // The side comes from the sign of the GMT and not from the longitude, whose own zone here is
    // 0.
    EXPECT_EQ(coords(s).section(" | ", 2), "15 0 0");
    EXPECT_EQ(s.txtAutoGMT.Text, "0");
    // A western zone forced from a negative GMT lies west.
    setPlace(s, "74 0 0", 1, "40 43 0", 0);
    s.txtGMT.setText("-5");
    s.FixRef();
    EXPECT_EQ(coords(s).section(" | ", 2), "75 0 1");
    // Apia, 171° 46' W on GMT +13: the meridian of 195° East is 165° West.
    setPlace(s, "171 46 0", 1, "13 50 0", 1);
    s.txtGMT.setText("13");
    s.FixRef();
    // 13 x 15 = 195 lies beyond 180, so it is counted from the other side: 360 - 195 = 165 west.
    EXPECT_EQ(coords(s).section(" | ", 2), "165 0 1");
    EXPECT_EQ(s.expectedRefSide(), 1);
    setPlace(s, "74 0 0", 1, "40 43 0", 0);
    s.txtGMT.setText("-5");
    s.FixRef();
    // Not forced: the zone of the longitude, on its side.
    s.chkForceRef.setValue(0);
    // 74 / 15 is about 4.9, which rounds to zone 5 on the western side, and 5 x 15 = 75.
    EXPECT_EQ(s.txtAutoGMT.Text, "-5");
    EXPECT_EQ(coords(s).section(" | ", 2), "75 0 1");

    // With an automatic meridian a new GMT moves it at once; the Windows button types the GMT.
    s.chkForceRef.setValue(1);
    s.chkRef.setValue(1);
    // Four hours behind UTC, so the button must type -4 and move the meridian to 4 x 15 = 60 west.
    env.utcSeconds = -4 * 3600;
    s.cmdGetGMT_Click();
    EXPECT_TRUE(s.OpGMTManual.Value);
    EXPECT_EQ(s.txtGMT.Text, "-4");
    EXPECT_EQ(s.txtWinGMT.Text, "-4");
    EXPECT_EQ(s.txtGMT.ToolTipText, "Arab Standard Time");
    EXPECT_EQ(coords(s).section(" | ", 2), "60 0 1");
    s.cmdCalcGMT_Click();
    // This button takes the zone from the longitude instead of the clock, and the meridian follows
    // it back to 75.
    EXPECT_EQ(s.txtGMT.Text, "-5");
    EXPECT_EQ(s.txtRefDeg.Text, "75");
}

TEST(CityCountryTable, TwoHundredFiftyUniqueRowsInTheirFormat)
{
    const QStringList &rows = StandardCountryRows();
    ASSERT_EQ(rows.size(), 250);
    // The last field carries a tab and blanks after the number, which is why gmtField is trimmed
    // wherever it is compared.
    EXPECT_EQ(rows.first(), QStringLiteral("Afghanistan,1,1,0,4.5\t   "));
    EXPECT_TRUE(rows.last().endsWith(QStringLiteral("\t ")) && !rows.last().endsWith(QStringLiteral("\t  ")));
    QSet<QString> names;
    QStringList notMethod1;
    for (const QString &r : rows) {
        const QStringList f = r.split(u',');
        // Five fields also mean that no country name may contain a comma, since rows are split at
        // each one.
        ASSERT_EQ(f.size(), 5) << r.toStdString();
        EXPECT_EQ(f[2], "1");
        names.insert(f[0]);
        if (f[1] != "1")
            notMethod1 << f[0] + u'=' + f[1];
    }
    EXPECT_EQ(names.size(), 250);
    // Sorting makes the comparison independent of the order of the rows.
    notMethod1.sort();
    EXPECT_EQ(notMethod1.join(u' '),
              "Bahrain=7 Canada=4 Egypt=2 Kuwait=7 Oman=7 Pakistan=3 Qatar=7 Saudi Arabia=7 "
              "US=4 United Arab Emirates=7 Yemen=7");
    for (const char *name : {"Cote d'lvoire", "guernsey", "Trinidad Tobago", "Kazakstan", "Neths. Anttilles"})
        EXPECT_TRUE(FindStandardCountry(name).has_value()) << name;
    EXPECT_EQ(FindStandardCountry("Nepal")->gmtField.trimmed(), "5.75");
    // The lookup is exact: a leading blank or a small first letter finds nothing, so callers have
    // to pass the name as the table spells it.
    EXPECT_FALSE(FindStandardCountry(" Jordan").has_value());
    EXPECT_FALSE(FindStandardCountry("jordan").has_value());
    // the shipped countries' names of today find their old rows
    EXPECT_EQ(FindStandardCountry("Russia")->name, "USSR");
    EXPECT_EQ(FindStandardCountry("Myanmar")->gmtField.trimmed(), "6.5");
}

TEST(CityStandardAndClear, StandardButtonAndClearing)
{
    Env env;
    CityStore s;
    s.FillLists();
    setPlace(s, "39 49 0", 0, "21 26 0", 0);
    // Summer time is switched on first so that the country's row can be seen to switch it off.
    s.chkSumEna.setValue(1);
    s.LCountry.Caption = "Saudi Arabia";
    s.cmdFix_Click();
    EXPECT_EQ(s.cmbMethod.ListIndex, 7);
    EXPECT_EQ(s.txtTwilightDeg1.Text + "/" + s.txtTwilightDeg2.Text + "/" + s.txtTwilightMin2.Text, "19/0/90");
    EXPECT_EQ(s.txtGMT.Text, "3");
    EXPECT_EQ(s.chkForceRef.Value, 1);
    EXPECT_EQ(coords(s).section(" | ", 2), "45 0 0");
    EXPECT_EQ(s.chkSumEna.Value, 0);
    EXPECT_TRUE(s.OpGMTManual.Value);

    s.OpGMTAuto.setValue(true);
    s.LCountry.Caption = "Atlantis";
    s.txtGMT.setText("7");
    // For a country outside the table the GMT and the method stay as they were; only the GMT
    // option moves to manual.
    s.cmdFix_Click();
    EXPECT_EQ(s.txtGMT.Text, "7");
    EXPECT_EQ(s.cmbMethod.ListIndex, 7);
    EXPECT_TRUE(s.OpGMTManual.Value);

    s.txtAltitude.setText("300");
    s.cmbLongitude.setListIndex(1);
    s.chkSumEna.setValue(1);
    s.cmdClear_Click();
    EXPECT_EQ(s.txtCity.Text, "CityName");
    EXPECT_EQ(s.txtArabicCity.Text, QString::fromUtf8("اسم المدينة"));
    // Empty boxes leave just the blanks between them, and both sides are back at 0 although the
    // longitude was set to west.
    EXPECT_EQ(coords(s).left(14), "   0 |    0 | ");
    EXPECT_EQ(s.txtAltitude.Text + s.txtTimeDiff.Text, "00");
    EXPECT_EQ(s.chkSumEna.Value, 0);
    EXPECT_TRUE(s.OpGMTAuto.Value);
    EXPECT_EQ(s.txtAutoGMT.Text, "0");   // the option's reaction ran on the empty longitude
    EXPECT_EQ(s.cmbMethod.ListIndex, 7); // the rest stays
}

TEST(CityValidity, AsksAboutSidesAndSummerPeriods)
{
    Env env;
    CityStore s;
    // A store with source 0 asks nothing, so without this line the cases that expect a question
    // would fail.
    s.frmSource = 1;
    s.FillLists();
    setPlace(s, "35 55 0", 0, "31 57 0", 0);
    s.cmbRef.setListIndex(0);
    struct Case {
        const char *boxes;
        bool asks;
    };
    // The boxes are start day, start month, end day, end month. A period that starts and ends on
    // the same date is questioned, as are two months of 0, while a single month of 0 passes. A
    // start day that is 0, empty or no number is questioned too.
    const Case cases[] = {{"1 1 1 1", true},   {"31 3 27 10", false}, {"31 0 27 0", true}, {"31 3 27 0", false},
                          {"0 3 27 10", true}, {" 3 27 10", true},    {"x 3 27 10", true}};
    for (const Case &c : cases) {
        const QStringList v = QString::fromLatin1(c.boxes).split(u' ');
        // All four boxes are written for each case, so nothing left by the case before can decide
        // the result.
        s.txtSumDay1.setText(v[0]);
        s.txtSUMMon1.setText(v[1]);
        s.txtSUMDay2.setText(v[2]);
        s.txtSUMMon2.setText(v[3]);
        env.boxes.clear();
        s.checkValidity();
        EXPECT_EQ(env.boxes.size(), c.asks ? 1 : 0) << c.boxes;
        if (c.asks) {
            EXPECT_EQ(env.boxes[0], "Apply: Summertime is wrong\r\nFix It?");
        }
    }
    // Yes writes 2 April to 1 November and keeps the window shown.
    bool shown = false;
    s.showWindow = [&] { shown = true; };
    env.answer = 6;
    s.txtSumDay1.setText("0");
    s.checkValidity();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(s.isKeepShown());
    EXPECT_EQ(s.txtSumDay1.Text + "/" + s.txtSUMMon1.Text + "-" + s.txtSUMDay2.Text + "/" + s.txtSUMMon2.Text,
              "2/4-1/11");

    // The side question; No leaves both sides and the summer check still follows.
    env.answer = 7;
    env.arabic = true;
    // The longitude is east and the meridian now west, which raises the side question; the day of
    // 0 below raises the second one.
    s.cmbRef.setListIndex(1);
    s.txtSumDay1.setText("0");
    env.boxes.clear();
    s.checkValidity();
    ASSERT_EQ(env.boxes.size(), 2);
    EXPECT_EQ(env.boxes[0], QString::fromUtf8("تثبيت: شرق/غرب مختلفة بين خط الطول والمرجعية\r\nتصحيح الوضع؟"));
    EXPECT_EQ(s.cmbRef.ListIndex, 1);

    // Madrid's forced meridian on the other side of its longitude is right.
    env.arabic = false;
    setPlace(s, "3 42 0", 1, "40 25 0", 0);
    s.txtGMT.setText("1");
    s.chkForceRef.setValue(1);
    // The other three boxes still hold what the Yes answer wrote, so the period is 26 April to 1
    // November and valid.
    s.txtSumDay1.setText("26");
    env.boxes.clear();
    s.checkValidity();
    EXPECT_EQ(s.cmbRef.ListIndex, 0);
    EXPECT_TRUE(env.boxes.isEmpty()) << env.boxes.join("; ").toStdString();

    // Silent while the start-up checks run, and for a store that serves no window.
    s.cmbRef.setListIndex(1);
    env.host.state.NoCityPrompts = true;
    s.checkValidity();
    env.host.state.NoCityPrompts = false;
    s.frmSource = 0;
    s.checkValidity();
    EXPECT_TRUE(env.boxes.isEmpty());
}

TEST(CityLocationText, ReadsOnlyCompleteTexts)
{
    struct Case {
        const char *plain;
        const char *expected; // lo deg min sec side, la ..., ref deg min side
    };
    // ParseLocationText is lenient. Missing seconds become 0, a fourth part is ignored, and a part
    // without a colon sets its side but leaves its numbers. Fewer than three parts change nothing.
    // The letters are compared by case, so a small e or n ends up as side 1.
    const Case cases[] = {
        {"39:49:0E,21:26:0N,45:0E", "39 49 0 0|21 26 0 0|45 0 0"},
        {"39:49E,21:26N,45:0E", "39 49 0 0|21 26 0 0|45 0 0"},
        {"39E,21N,45E", "a b c 0|d e f 0|g h 0"},
        {"39:49:0E,21:26:0N", "a b c -1|d e f -1|g h -1"},
        {"39:49:0e,21:26:0n,45:0e", "39 49 0 1|21 26 0 1|45 0 1"},
        {"3:42:0W,40:25:0N,15:0E,junk", "3 42 0 1|40 25 0 0|15 0 0"},
    };
    for (const Case &c : cases) {
        // The letters and the -1 are markers: whichever of them is still there afterwards was not
        // written by the reader.
        LocationBoxes b{"a", "b", "c", -1, "d", "e", "f", -1, "g", "h", -1};
        ParseLocationText(c.plain, b);
        const QString got = QStringLiteral("%1 %2 %3 %4|%5 %6 %7 %8|%9 %10 ")
                                .arg(b.loDeg, b.loMin, b.loSec, QString::number(b.loSide), b.laDeg, b.laMin, b.laSec,
                                     QString::number(b.laSide), b.refDeg)
                                .arg(b.refMin)
            + QString::number(b.refSide);
        EXPECT_EQ(got, c.expected) << c.plain;
    }
    const LocationBoxes b{"39", "49", "0", 0, "21", "26", "0", 0, "45", "0", 0};
    EXPECT_EQ(BuildLocationText(b), "39:49:0E,21:26:0N,45:0E");
    const LocationBoxes none{"3", "42", "0", -1, "40", "25", "0", -1, "15", "0", -1};
    // A side without a choice is written as W or S, so -1 does not survive being written and read
    // back.
    EXPECT_EQ(BuildLocationText(none), "3:42:0W,40:25:0S,15:0W");
}

TEST(CitySeams, AStoreWithoutItsSeamsNamesTheMissingOne)
{
    {
        CityStore s;
        // The exception is caught by hand because its text is checked too: it has to name what is
        // missing.
        try {
            s.FixRef(); // asks the computer's zone
            ADD_FAILURE() << "a store without its seams passed as wired";
        } catch (const std::logic_error &e) {
            EXPECT_NE(std::string(e.what()).find("city network"), std::string::npos) << e.what();
        }
        EXPECT_THROW(HostDatabase(), std::logic_error);
        EXPECT_THROW(RequireSeams(), std::logic_error);
    }
    // Creating the host is enough to connect the store to its surroundings; the same call that
    // threw above now passes.
    TestSupport::CityTestHost host;
    EXPECT_NO_THROW(RequireSeams());
    host.sourceCountry_ = [](int source) { return QStringLiteral("from the host %1").arg(source); };
    setSourceNames(4, [] { return QStringLiteral("Jordan"); }, {});
    EXPECT_EQ(SourceCountry(4), "Jordan"); // a window's own list wins
    // Source 2 has no list of its own here, so the question goes on to the host.
    EXPECT_EQ(SourceCountry(2), "from the host 2");
}

TEST(CityLocationText, ReadsOnlyAWholePlace)
{
    struct Case {
        // A QString and not a plain literal, because the last row is computed when the table is
        // built.
        QString plain;
        const char *expected; // empty: no place, the boxes untouched
    };
    // ReadLocationText takes everything or nothing. The limits themselves pass, 180:0:0 and
    // 90:0:0, but one second more fails, as do 60 minutes, a minus sign, a small letter or a
    // meridian without minutes. A fractional meridian such as 82.5 is allowed.
    const Case cases[] = {
        {"39:49:0E,21:26:0N,45:0E", "39 49 0 0|21 26 0 0|45 0 0"},
        {"39:49E,21:26N,45:0E", "39 49 0 0|21 26 0 0|45 0 0"},
        {"3:42:0W,40:25:0S,82.5:0E,junk", "3 42 0 1|40 25 0 1|82.5 0 0"},
        {"180:0:0W,90:0:0S,180:0W", "180 0 0 1|90 0 0 1|180 0 1"},
        {"39E,21N,45E", ""},
        {"39:49:0E,21:26:0N", ""},
        {"39:49:0e,21:26:0N,45:0E", ""},
        {"39:49:0E,21:26:0X,45:0E", ""},
        {"181:0:0E,21:26:0N,45:0E", ""},
        {"180:0:1E,21:26:0N,45:0E", ""},
        {"39:60:0E,21:26:0N,45:0E", ""},
        {"39:49:0E,90:0:1N,45:0E", ""},
        {"39:49:0E,21:26:0N,45E", ""},
        {"-39:49:0E,21:26:0N,45:0E", ""},
        {"", ""},
        // the right text deciphered with another key
        {Security::DecryptString(Security::EncryptString("39:49:0E,21:26:0N,45:0E", Security::LocationKey()),
                                 QStringLiteral("Other123")),
         ""},
    };
    for (const Case &c : cases) {
        LocationBoxes b{"a", "b", "c", -1, "d", "e", "f", -1, "g", "h", -1};
        const bool read = ReadLocationText(c.plain, b);
        const QString got = QStringLiteral("%1 %2 %3 %4|%5 %6 %7 %8|%9 %10 ")
                                .arg(b.loDeg, b.loMin, b.loSec, QString::number(b.loSide), b.laDeg, b.laMin, b.laSec,
                                     QString::number(b.laSide), b.refDeg)
                                .arg(b.refMin)
            + QString::number(b.refSide);
        // An empty expectation stands for the untouched markers, so a refused text must not leave
        // even one box changed.
        const QString expected =
            *c.expected ? QString::fromLatin1(c.expected) : QStringLiteral("a b c -1|d e f -1|g h -1");
        EXPECT_EQ(read, *c.expected != 0) << c.plain.toStdString();
        EXPECT_EQ(got, expected) << c.plain.toStdString();
    }
}
