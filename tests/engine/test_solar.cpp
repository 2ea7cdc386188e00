#include "engine/astronomy/calcerror.h"
#include "engine/astronomy/solar.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Common;

TEST(Solar, DegreesMinutesSecondsNegateTheWholeSum)
{
    EXPECT_DOUBLE_EQ(DMSToDegrees(0, 30, 0, true), -0.5);
    EXPECT_DOUBLE_EQ(DMSToDegrees(10, 30, 0, true), -10.5);
    EXPECT_DOUBLE_EQ(DMSToDegrees(35, 56, 36, false), 35 + 56 / 60.0 + 36 / 3600.0);
}

TEST(Solar, ZoneOfLongitudeHasHalfOpenBands)
{
    struct Case {
        std::int16_t d, m, s;
        bool west;
        float zone;
    } cases[] = {
        {7, 29, 59, false, 0}, {7, 30, 0, false, 1},   {22, 24, 0, false, 1},
        {22, 30, 0, false, 2}, {180, 0, 0, false, 12}, {52, 30, 0, true, -4},
        {39, 49, 0, false, 3}, {74, 0, 0, true, -5},   {0, 0, 0, true, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZoneFromLongitude(c.d, c.m, c.s, c.west), c.zone) << c.d << " " << c.m << " " << c.s;
}

TEST(Solar, RadiansUseTheTenDigitPi)
{
    EXPECT_DOUBLE_EQ(DegToRad(180), 3.141592654);
    EXPECT_DOUBLE_EQ(RadToDeg(3.141592654), 180.0);
    EXPECT_NE(DegToRad(180), M_PI);
}

TEST(Solar, Mod360FloorsTowardsMinusInfinity)
{
    EXPECT_DOUBLE_EQ(Mod360(720), 0);
    EXPECT_DOUBLE_EQ(Mod360(-0.5), 359.5);
    EXPECT_DOUBLE_EQ(Mod360(-10), 350);
    EXPECT_DOUBLE_EQ(Mod360(370.25), 10.25);
}

TEST(Solar, ArcCosFailsAtAndBeyondOne)
{
    EXPECT_NEAR(ArcCos(0.5), std::acos(0.5), 1e-12);
    EXPECT_NEAR(ArcCos(0.9999999), std::acos(0.9999999), 1e-9);
    auto codeOf = [](double x) {
        try {
            ArcCos(x);
        } catch (const CalcError &e) {
            return e.code();
        }
        return 0;
    };
    EXPECT_EQ(codeOf(1), 11);
    EXPECT_EQ(codeOf(-1), 11);
    EXPECT_EQ(codeOf(1.0001), 5);
    EXPECT_EQ(codeOf(-3), 5);
    // pi/2 plus the arc tangent; the sine is that of the true arc cotangent.
    EXPECT_NEAR(std::sin(ArcCot(2)), std::sin(std::atan(0.5)), 1e-12);
}

TEST(Solar, HoursToTimeRoundsHalfToEvenAndCarries)
{
    struct Case {
        double hours;
        bool summer;
        QTime expected;
    } cases[] = {
        {12.5, false, QTime(12, 30)},
        {11.999, false, QTime(12, 0)}, // 59.94 minutes round to 60 and carry
        {23.995, false, QTime(0, 0)},  // the carry makes hour 24
        {23.5, true, QTime(0, 0)},     // summer hour makes 24:30
        {-0.25, true, QTime(0, 45)},
        {-0.25, false, QTime(0, 0)},            // a negative hour is no time of the day
        {10 + 29.5 / 60, false, QTime(10, 30)}, // 29.5 minutes: even neighbour 30
        {10 + 30.5 / 60, false, QTime(10, 30)}, // 30.5 minutes: even neighbour 30
        {5.25, true, QTime(6, 15)},
        {1e9, false, QTime(0, 0)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HoursToTime(c.hours, c.summer), c.expected) << c.hours << " " << c.summer;
}

TEST(Solar, SunPositionAtJ2000Noon)
{
    double decl = 0, eqt = 0;
    SunPosition(QDateTime(QDate(2000, 1, 1), QTime(12, 0), Qt::UTC), 10, 10, false, decl, eqt);
    EXPECT_NEAR(decl, -23.0, 0.05);
    EXPECT_NEAR(eqt, -3.3, 0.1);
    // Four minutes a degree: a place 15° east of its meridian sees the sun's state an hour later,
    // the same as the summer flag undoing an hour of clock time.
    double d2 = 0, e2 = 0, d3 = 0, e3 = 0;
    SunPosition(QDateTime(QDate(2024, 6, 21), QTime(11, 0), Qt::UTC), 15, 0, false, d2, e2);
    SunPosition(QDateTime(QDate(2024, 6, 21), QTime(13, 0), Qt::UTC), 0, 0, true, d3, e3);
    EXPECT_DOUBLE_EQ(d2, d3);
    EXPECT_DOUBLE_EQ(e2, e3);
}

TEST(Solar, GreatCircleDistance)
{
    const double lat = DMSToDegrees(21, 26, 0, false), lon = DMSToDegrees(39, 49, 0, false);
    EXPECT_EQ(CalcDistance(lat, lon, lat, lon), 0.0);
    // Against the haversine form with the full-precision pi, on a grid of places.
    const auto haversine = [](double p1, double l1, double p2, double l2) {
        const double r = M_PI / 180;
        const double a = std::pow(std::sin((p2 - p1) * r / 2), 2)
            + std::cos(p1 * r) * std::cos(p2 * r) * std::pow(std::sin((l2 - l1) * r / 2), 2);
        return 2 * std::asin(std::sqrt(a)) * 6371.0315054;
    };
    for (int p = -85; p <= 85; p += 17)
        for (int l = -175; l <= 180; l += 25)
            EXPECT_NEAR(CalcDistance(p, l, lat, lon), haversine(p, l, lat, lon), 0.01) << p << " " << l;
    // A quarter of the circumference from the equator to the pole.
    EXPECT_NEAR(CalcDistance(0, 0, 90, 0), 6371.0315054 * 3.141592654 / 2, 1e-3);
}
