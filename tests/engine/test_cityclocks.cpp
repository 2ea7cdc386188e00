// Shipped cities that were on another clock: their standard offset, their own summer rule where
// their zone keeps another than their country, and an Isha past midnight, read through the city
// store as every window of the program reads a city. The times are those of an independent
// calculation on each city's civil clock.
#include "calcreports.h"
#include "citystore_fixture.h"
#include "shippedzones.h"

#include "core/msgbox.h"
#include "engine/citysetup/citystore.h"

#include <QTimeZone>

#include <cmath>
#include <iostream>
#include <set>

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
        EXPECT_TRUE(store.CalcDayTimes(date, QStringLiteral("0"), t, status));
        return t;
    }
    Env env{true};
    Common::MsgBoxes boxes; // the boxes the quiet scope silences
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
        {"US", "Seattle", -8},       {"US", "Mobile", -6},       {"US", "Yakima", -8},
        {"US", "Montgomery", -6},    {"Brazil", "Cianorte", -3}, {"Russia", "Novopavlovsk", 3},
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
        EXPECT_LE(std::fabs(minutes(t[Common::Prayer::Zuhr]) - noon), 2)
            << c.city << " Zuhr " << t[2].toString().toStdString();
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
        int earliest, latest; // minutes after the day's midnight
    } cases[] = {
        {"Spain", "A Coruña", QDate(2025, 6, 21), 25, 29}, // 00:27 on Spain's clock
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

// On the days the clocks change, and the days either side, every prayer of a city falls where the
// same calculation on its standard meridian, moved onto the zone's civil clock by tzdata, puts it:
// the day clocks go back is on standard time from its Fajr on, the day they go forward on summer
// time. Zones of both hemispheres, half-hour ones, and clocks that change at midnight.
TEST_F(ShippedCityClocks, EveryPrayerOfTheDaysClocksChangeIsOnTheZonesClock)
{
    const ShippedZones shipped = readShippedZones();
    ASSERT_TRUE(shipped.error.isEmpty()) << shipped.error.toStdString();
    struct Case {
        const char *country, *city, *zone;
    } cases[] = {
        {"Germany", "Berlin", "Europe/Berlin"},
        {"UK", "London", "Europe/London"},
        {"US", "New York City", "America/New_York"},
        {"US", "Chicago", "America/Chicago"},
        {"Australia", "Sydney", "Australia/Sydney"},
        {"Australia", "Adelaide", "Australia/Adelaide"},
        {"New Zealand", "Auckland", "Pacific/Auckland"},
        {"Canada", "St. John's", "America/St_Johns"},
        {"Cuba", "Havana", "America/Havana"},
        {"Lebanon", "Beirut", "Asia/Beirut"},
        {"Egypt", "Cairo", "Africa/Cairo"},
        {"Chile", "Santiago", "America/Santiago"},
    };
    int days = 0;
    QStringList notKept;
    for (const Case &c : cases) {
        const QTimeZone tz(c.zone);
        ASSERT_TRUE(tz.isValid()) << c.zone;
        ASSERT_EQ(store.LoadCity(QString::fromUtf8(c.country), QString::fromUtf8(c.city)), LoadResult::Loaded)
            << c.country << " / " << c.city;
        QSqlQuery q(env.db);
        q.prepare(QStringLiteral("SELECT Cities.ID FROM Cities JOIN Countries ON Countries.ID = Cities.CountryID "
                                 "WHERE Country = ? AND City = ?"));
        q.addBindValue(QString::fromUtf8(c.country));
        q.addBindValue(QString::fromUtf8(c.city));
        ASSERT_TRUE(q.exec() && q.next());
        const QList<int> missed = shipped.missed.value(q.value(0).toInt());
        const Common::CityParams p = store.params();

        // the change days of 2026 and 2027 on the clock before and after each change, and their neighbours
        std::set<QDate> dates;
        for (const QTimeZone::OffsetData &t : tz.transitions(QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC),
                                                             QDateTime(QDate(2028, 1, 1), QTime(0, 0), Qt::UTC))) {
            for (const int offset : {tz.offsetFromUtc(t.atUtc.addSecs(-1)), t.offsetFromUtc})
                for (int k = -1; k <= 1; ++k)
                    dates.insert(t.atUtc.addSecs(offset).date().addDays(k));
        }
        for (const QDate &d : dates) {
            // a year in which the content kept another clock than the zone's (its rule has no
            // exact form among the city window's kinds, or tzdata changed it for good) is listed
            if (missed.contains(d.year())) {
                notKept << QStringLiteral("%1 %2").arg(QString::fromUtf8(c.city), d.toString(Qt::ISODate));
                continue;
            }
            Common::DayTimes program{}, standard{};
            std::int16_t status = 0, standardStatus = 0;
            ASSERT_TRUE(store.CalcDayTimes(d, QStringLiteral("0"), program, status));
            // the same calculation on the zone's own standard meridian, without summer time
            const int standardOffset = tz.standardTimeOffset(QDateTime(d, QTime(12, 0), tz));
            Common::CityParams r = p;
            const int arcMinutes = std::abs(standardOffset) / 4; // 15 degrees an hour
            r.refDeg = std::int16_t(arcMinutes / 60);
            r.refMin = std::int16_t(arcMinutes % 60);
            r.refWest = standardOffset < 0 || (standardOffset == 0 && p.lonWest);
            Common::CalcTimes(r, d, false, QStringLiteral("0"), standard, standardStatus);
            ASSERT_EQ(status, standardStatus) << c.city << " " << d.toString(Qt::ISODate).toStdString();
            for (int i = 0; i < 7; ++i) {
                // from standard time to the moment, and onto the civil clock of that moment
                const QDateTime utc = QDateTime(d, standard[i], Qt::UTC).addSecs(-standardOffset);
                const QTime civil = utc.addSecs(tz.offsetFromUtc(utc)).time();
                int diff = (program[i].msecsSinceStartOfDay() - civil.msecsSinceStartOfDay()) / 60000;
                diff -= 1440 * int(std::lround(diff / 1440.0));
                EXPECT_LE(std::abs(diff), 2) << c.city << " " << d.toString(Qt::ISODate).toStdString() << " prayer "
                                             << i << ": " << program[i].toString().toStdString() << ", on " << c.zone
                                             << "'s clock " << civil.toString().toStdString();
            }
            ++days;
        }
    }
    std::cout << days << " city-days checked; days of a year whose clock the content did not keep exactly: "
              << notKept.join(QStringLiteral(", ")).toStdString() << "\n";
    EXPECT_GT(days, 0);
}

// Picking any shipped city asks the user nothing: the consistency checks the city and settings
// windows run on a chosen city (a meridian on the other side than the longitude, a summer period
// without real days) find nothing in any row. Greenwich's meridian lies on the side of a place
// just west of it (London, Lisbon, Dakar, Reykjavik).
TEST_F(ShippedCityClocks, NoShippedCityTripsTheConsistencyQuestions)
{
    QList<std::pair<QString, QString>> cities;
    {
        QSqlQuery q(env.db);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT Countries.Country, Cities.City FROM Cities JOIN Countries "
                                          "ON Countries.ID = Cities.CountryID ORDER BY Cities.ID")));
        while (q.next())
            cities.append({q.value(0).toString(), q.value(1).toString()});
    }
    ASSERT_GT(cities.size(), 20000);
    QStringList asked;
    for (const auto &[country, city] : std::as_const(cities)) {
        ASSERT_EQ(store.LoadCity(country, city), LoadResult::Loaded)
            << country.toStdString() << "/" << city.toStdString();
        env.boxes.clear();
        store.checkValidity();
        for (const QString &box : std::as_const(env.boxes))
            asked << country + u'/' + city + QStringLiteral(": ") + box.simplified();
    }
    EXPECT_TRUE(asked.isEmpty()) << asked.size() << " cities ask, among them:\n"
                                 << asked.mid(0, 20).join(u'\n').toStdString();
}
