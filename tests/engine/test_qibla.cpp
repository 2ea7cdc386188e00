#include "engine/astronomy/qibla.h"
#include "calcreports.h"

#include <QList>

#include <gtest/gtest.h>

#include <cmath>

using namespace Common;

namespace {
struct Dms {
    std::int16_t d, m;
    bool neg;
};
struct Case {
    const char *name;
    Dms lon, lat;
    float angle;
    const char *letters;
};

float toMakkah(Dms lon, Dms lat, QString &letters)
{
    return CalcAngle(lon.d, lon.m, 0, lon.neg, lat.d, lat.m, 0, lat.neg, 39, 49, 0, false, 21, 26, 0, false, letters);
}
} // namespace

TEST(Qibla, BearingsTowardsMakkah)
{
    const Case cases[] = {
        {"Cairo", {31, 14, false}, {30, 3, false}, 43.85f, "SE"},
        {"Jakarta", {106, 49, false}, {6, 10, true}, 64.85f, "NW"},
        {"New York", {74, 0, true}, {40, 43, false}, 58.48f, "NE"},
        // On Makkah's meridian: south of it the Qibla is due north, north of it due south.
        {"Sanaa meridian", {39, 49, false}, {15, 0, false}, 0.0f, "NE"},
        {"Tabuk meridian", {39, 49, false}, {28, 0, false}, 0.0f, "SE"},
    };
    for (const Case &c : cases) {
        QString letters = QStringLiteral("??");
        const float a = toMakkah(c.lon, c.lat, letters);
        EXPECT_NEAR(a, c.angle, 0.01) << c.name;
        EXPECT_EQ(letters, QString::fromLatin1(c.letters)) << c.name;
    }
}

TEST(Qibla, LongitudeDifferenceTakesTheShortWayRound)
{
    QString letters;
    // 170° E to 170° W on the equator: 20° to the east, due east.
    float a = CalcAngle(170, 0, 0, false, 0, 0, 0, false, 170, 0, 0, true, 0, 0, 0, false, letters);
    EXPECT_NEAR(a, 90, 1e-3);
    EXPECT_EQ(letters.at(1), u'E');
    a = CalcAngle(170, 0, 0, true, 0, 0, 0, false, 170, 0, 0, false, 0, 0, 0, false, letters);
    EXPECT_NEAR(a, 90, 1e-3);
    EXPECT_EQ(letters.at(1), u'W');
    // From Honolulu towards Tokyo: west over the Pacific, not east over the Americas.
    CalcAngle(157, 51, 0, true, 21, 18, 0, false, 139, 41, 0, false, 35, 41, 0, false, letters);
    EXPECT_EQ(letters, "NW");
}

TEST(Qibla, AgreesWithTheGreatCircleBearingEverywhere)
{
    // The usual initial-bearing formula, worked independently with the full-precision pi; the
    // two differ only by the ten-digit pi.
    const double rad = M_PI / 180;
    const double lon2 = 39 + 49 / 60.0, lat2 = 21 + 26 / 60.0;
    for (int lon = -179; lon <= 180; lon += 7) {
        for (int lat = -80; lat <= 80; lat += 9) {
            QString letters;
            const float a = CalcAngle(std::abs(lon), 0, 0, lon < 0, std::abs(lat), 0, 0, lat < 0, 39, 49, 0, false, 21,
                                      26, 0, false, letters);
            const double dl = (lon2 - lon) * rad;
            double bearing = std::atan2(std::sin(dl) * std::cos(lat2 * rad),
                                        std::cos(lat * rad) * std::sin(lat2 * rad)
                                            - std::sin(lat * rad) * std::cos(lat2 * rad) * std::cos(dl))
                / rad;
            if (bearing < 0)
                bearing += 360;
            double expected;
            QString quadrant;
            if (bearing <= 90) {
                expected = bearing;
                quadrant = "NE";
            } else if (bearing <= 180) {
                expected = 180 - bearing;
                quadrant = "SE";
            } else if (bearing <= 270) {
                expected = bearing - 180;
                quadrant = "SW";
            } else {
                expected = 360 - bearing;
                quadrant = "NW";
            }
            EXPECT_NEAR(a, expected, 1e-3) << lon << " " << lat;
            if (expected > 1e-3 && expected < 90 - 1e-3) {
                EXPECT_EQ(letters, quadrant) << lon << " " << lat;
            }
        }
    }
}

TEST(Qibla, NoBearingIsReportedAndKeepsTheLetters)
{
    CalcReports reports;
    QString letters = QStringLiteral("NE");
    // The same point on the equator: neither component of the bearing exists.
    EXPECT_EQ(CalcAngle(10, 0, 0, false, 0, 0, 0, false, 10, 0, 0, false, 0, 0, 0, false, letters), 0);
    EXPECT_EQ(letters, "NE");
    ASSERT_EQ(reports.entries.size(), 1);
    EXPECT_EQ(reports.entries[0].operation, "Calc Angle");
    EXPECT_EQ(reports.entries[0].text, "Division by zero");
    // Two other points on the equator are due east or west of each other.
    EXPECT_NEAR(CalcAngle(10, 0, 0, false, 0, 0, 0, false, 20, 0, 0, false, 0, 0, 0, false, letters), 90, 1e-3);
    EXPECT_EQ(letters.at(1), u'E');
    EXPECT_EQ(reports.entries.size(), 1);
}
