// The one reader of a city's boxes: every road to the day's times takes its numbers from here.
#include "engine/astronomy/cityparams.h"

#include <gtest/gtest.h>

using Common::CityParams;
using Common::CityTexts;

namespace {

// Baseline that each case copies and then spoils in one respect; its own values must stay
// readable, because the first case expects nothing in unreadable.
CityTexts newDelhi()
{
    CityTexts t;
    t.txtLODeg = "77", t.txtLOMin = "12", t.txtLOSec = "32";
    t.txtLADeg = "28", t.txtLAMin = "38", t.txtLASec = "9";
    t.txtRefDeg = "82.5", t.txtRefMin = "0";
    t.txtAltitude = "0";
    t.txtGMT = "5.5";
    t.txtTwilightDeg1 = "18", t.txtTwilightMin1 = "0", t.txtTwilightDeg2 = "18", t.txtTwilightMin2 = "0";
    t.txtSumDay1 = "2", t.txtSUMMon1 = "4", t.txtSUMDay2 = "1", t.txtSUMMon2 = "11";
    // The blanks around the first 90 are deliberate: the trimming case needs two texts that differ
    // only by them.
    t.txtFajer = " 90 ", t.txtIsha = "90", t.txtTimeDiff = "0";
    return t;
}

} // namespace

TEST(CityParams, BoxesReadAsNumbers)
{
    // Both members are plain function pointers, so the lambdas in the table cannot capture;
    // whatever they need comes in through the argument.
    struct Case {
        const char *what;
        void (*change)(CityTexts &);
        void (*check)(const CityParams &);
    };
    const Case cases[] = {
        {"a fractional meridian keeps its fraction as minutes", [](CityTexts &) {},
         [](const CityParams &p) {
             // 82.5 in the degree box and 0 in the minute box split into 82 degrees and 0.5 x 60 =
             // 30 minutes.
             EXPECT_EQ(p.refDeg, 82);
             EXPECT_EQ(p.refMin, 30);
             EXPECT_DOUBLE_EQ(p.gmt, 5.5);
             EXPECT_TRUE(p.unreadable.isEmpty());
         }},
        {"degrees and minutes add up",
         [](CityTexts &t) {
             t.txtRefDeg = "86.25";
             t.txtRefMin = "0";
         },
         [](const CityParams &p) {
             EXPECT_EQ(p.refDeg, 86);
             EXPECT_EQ(p.refMin, 15);
         }},
        {"a minute box past 59 carries",
         [](CityTexts &t) {
             // The fraction gives 0.999 x 60 = 59.94 minutes, which rounds to 60; that has to
             // become one more degree and 0 minutes, never 44 degrees 60.
             t.txtRefDeg = "44.999";
             t.txtRefMin = "0";
         },
         [](const CityParams &p) {
             EXPECT_EQ(p.refDeg, 45);
             EXPECT_EQ(p.refMin, 0);
         }},
        {"whole boxes round halves to even",
         [](CityTexts &t) {
             // 30.5 goes down to 30 and 31.5 goes up to 32, the even neighbour each time. Rounding
             // halves upward would give 31 for the first, and cutting off would give 31 for the
             // second.
             t.txtLOSec = "30.5";
             t.txtLASec = "31.5";
         },
         [](const CityParams &p) {
             EXPECT_EQ(p.lonSec, 30);
             EXPECT_EQ(p.latSec, 32);
         }},
        {"feet become whole metres",
         [](CityTexts &t) {
             // 1000 feet x 0.3048 = 304.8, so 305 also shows that the result is rounded and not
             // cut.
             t.txtAltitude = "1000";
             t.opMeter = false;
         },
         [](const CityParams &p) { EXPECT_EQ(p.altitude, 305); }},
        {"a box that is no number is named and read by its leading number",
         [](CityTexts &t) { t.txtTwilightDeg1 = "19abc"; },
         [](const CityParams &p) {
             // A bad box still yields a usable number, so the caller has to look at unreadable,
             // which holds the box's name and its text, to learn of it.
             EXPECT_FLOAT_EQ(p.fajerDeg, 19.0f);
             EXPECT_EQ(p.unreadable, "txtTwilightDeg1: 19abc");
         }},
        {"an unreadable summer day turns summer time off, the city stays readable",
         [](CityTexts &t) { t.txtSumDay1 = "x"; },
         [](const CityParams &p) {
             EXPECT_EQ(p.sumDay1, 0);
             EXPECT_TRUE(p.unreadable.isEmpty());
         }},
        {"substitute boxes are kept trimmed for comparing", [](CityTexts &) {},
         [](const CityParams &p) {
             EXPECT_EQ(p.fajerText, "90");
             EXPECT_EQ(p.fajerText, p.ishaText);
             EXPECT_DOUBLE_EQ(p.fajerMinutes, 90);
         }},
        {"sides",
         [](CityTexts &t) {
             t.cmbLongitude = 1;
             t.cmbLatitude = 1;
             t.cmbRef = 1;
         },
         [](const CityParams &p) {
             EXPECT_TRUE(p.lonWest);
             EXPECT_TRUE(p.latSouth);
             EXPECT_TRUE(p.refWest);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case keeps one case's change out of the next.
        CityTexts t = newDelhi();
        c.change(t);
        c.check(Common::ReadCity(t));
    }
}

TEST(CityParams, FractionalMeridianGivesTheClocksNoon)
{
    // New Delhi on UTC+5:30: the meridian 82 degrees 30 minutes puts Zuhr near 12:17 (solar noon
    // 12:21 less the equation of time); rounding the meridian to 82 or 83 moves it by 2 minutes.
    Common::DayTimes times{};
    std::int16_t status = 0;
    Common::CalcTimes(Common::ReadCity(newDelhi()), QDate(2025, 9, 10), false, QStringLiteral("0"), times, status);
    const QTime zuhr = times[Common::Prayer::Zuhr];
    // 4 minutes a degree east of the meridian: (82.5 - 77.209) x 4 = 21.2 minutes after 12:00,
    // less the equation of time (about 3 minutes on 10 September)
    EXPECT_GE(zuhr, QTime(12, 16));
    // The longitude is 77 + 12/60 + 32/3600 = 77.209, and 21.2 - 3 leaves about 12:18, so the
    // window allows two minutes either way.
    EXPECT_LE(zuhr, QTime(12, 20));
}
