// Shipped cities that were on another clock: their standard offset, their own summer rule where
// their zone keeps another than their country, and an Isha past midnight, read through the city
// store as every window of the program reads a city. The times are those of an independent
// calculation on each city's civil clock.
#include "calcreports.h"
#include "citystore_fixture.h"

#include "core/msgbox.h"
#include "engine/citysetup/citystore.h"

#include <cmath>

using namespace CitySetup;
using CityFixture::Env;

namespace {

int minutes(const QTime &t) { return t.hour() * 60 + t.minute(); }

class ShippedCityClocks : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (Env::shippedDatabase().isEmpty())
            GTEST_SKIP() << "the content is not built";
        ASSERT_TRUE(env.shipped());
        store.frmSource = 4;
        store.answersRequests = true;
    }
    Common::DayTimes day(const char *country, const char *city, const QDate &date, std::int16_t &status)
    {
        Common::DayTimes t{};
        EXPECT_EQ(store.LoadCity(QString::fromUtf8(country), QString::fromUtf8(city)), LoadResult::Loaded)
            << country << " / " << city;
        EXPECT_TRUE(store.CalcDayTimes(date, t, status));
        return t;
    }
    Env env{true};
    Common::QuietBoxes quiet;
    CalcReports reports;
    CityStore store;
};

TEST_F(ShippedCityClocks, CitiesNearAZoneBorderKeepTheirOwnZonesOffset)
{
    struct Case {
        const char *country, *city;
        double gmt;
    } cases[] = {
        {"US", "Seattle", -8},   {"US", "Mobile", -6},  {"US", "Yakima", -8},
        {"US", "Montgomery", -6}, {"Brazil", "Cianorte", -3},      {"Russia", "Novopavlovsk", 3},
        {"Russia", "Gubkinskiy", 5},
    };
    for (const Case &c : cases) {
        std::int16_t status = 0;
        // January: no summer time north of the equator, none in Brazil
        const QDate date(2025, 1, 15);
        const Common::DayTimes t = day(c.country, c.city, date, status);
        EXPECT_EQ(store.txtGMT.Text.toDouble(), c.gmt) << c.city;
        const Common::CityParams p = store.params();
        const double lon = (p.lonDeg + p.lonMin / 60.0 + p.lonSec / 3600.0) * (p.lonWest ? -1 : 1);
        // the sun's crossing of the longitude on that clock, equation of time -9.2 min on 15 January
        const double noon = 720 - 4 * lon + 9.2 + c.gmt * 60;
        EXPECT_LE(std::fabs(minutes(t[Common::Prayer::Zuhr]) - noon), 2) << c.city << " Zuhr " << t[2].toString().toStdString();
    }
    // on Seattle's clock the sun rises at about 07:53 on 17 December
    std::int16_t status = 0;
    const Common::DayTimes seattle = day("US", "Seattle", QDate(2026, 12, 17), status);
    EXPECT_LE(std::abs(minutes(seattle[Common::Prayer::Sunrise]) - (7 * 60 + 53)), 2)
        << seattle[Common::Prayer::Sunrise].toString().toStdString();
}

TEST_F(ShippedCityClocks, CitiesWhoseZoneKeepsAnotherSummerRuleThanTheirCountryKeepTheirOwn)
{
    struct Case {
        const char *country, *city;
        QDate date;
        const char *zuhr;
        bool ownRule;
    } cases[] = {
        {"US", "Phoenix", QDate(2025, 7, 15), "12:34", true},
        {"US", "Honolulu", QDate(2025, 7, 15), "12:38", true},
        {"Canada", "Regina", QDate(2025, 7, 15), "13:05", true},
        {"Australia", "Brisbane", QDate(2025, 1, 15), "11:57", true},
        {"Mexico", "Tijuana", QDate(2025, 7, 15), "12:54", true},
        // their countries' own rule
        {"US", "New York City", QDate(2025, 7, 15), "13:02", false},
        {"Australia", "Sydney", QDate(2025, 1, 15), "13:04", false},
    };
    for (const Case &c : cases) {
        std::int16_t status = 0;
        const Common::DayTimes t = day(c.country, c.city, c.date, status);
        const QTime want = QTime::fromString(QString::fromLatin1(c.zuhr), QStringLiteral("HH:mm"));
        EXPECT_LE(std::abs(minutes(t[Common::Prayer::Zuhr]) - minutes(want)), 2)
            << c.city << ": " << t[Common::Prayer::Zuhr].toString().toStdString();
        EXPECT_EQ(store.hasOwnSummerRule(), c.ownRule) << c.city;
    }
}

TEST_F(ShippedCityClocks, AnIshaPastMidnightIsItsTime)
{
    struct Case {
        const char *country, *city;
        QDate date;
        int earliest, latest;  // minutes after the day's midnight
    } cases[] = {
        {"Spain", "A Coruña", QDate(2025, 6, 21), 25, 29},  // 00:27 on Spain's clock
        // on Saskatchewan's own clock (no summer time) its Isha comes before midnight
        {"Canada", "Regina", QDate(2025, 7, 15), 23 * 60 + 26, 23 * 60 + 30},
        {"Sweden", "Stockholm", QDate(2025, 6, 21), 1, 120},
    };
    for (const Case &c : cases) {
        std::int16_t status = 0;
        const Common::DayTimes t = day(c.country, c.city, c.date, status);
        const int isha = minutes(t[Common::Prayer::Isha]);
        EXPECT_GE(isha, c.earliest) << c.city << ": " << t[Common::Prayer::Isha].toString().toStdString();
        EXPECT_LE(isha, c.latest) << c.city << ": " << t[Common::Prayer::Isha].toString().toStdString();
    }
}

} // namespace
