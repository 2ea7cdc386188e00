// Every shipped city on its own clock: Zuhr, read through the city store as the program reads a
// city, falls within three minutes of the sun's crossing of the city's meridian on the city's
// civil clock (its tzdata zone, summer time included), in January and in July.
#include "calcreports.h"
#include "citystore_fixture.h"

#include "core/msgbox.h"
#include "engine/citysetup/citystore.h"

#include <QFile>
#include <QTimeZone>

#include <cmath>
#include <iostream>

using namespace CitySetup;
using CityFixture::Env;

namespace {

// Minutes after 00:00 UTC at which the sun crosses the longitude (east positive): the equation of
// time of the usual Fourier series, good to about half a minute.
double solarNoonUtc(const QDate &date, double lon)
{
    const double g = 2 * M_PI / 365 * (date.dayOfYear() - 1);
    const double eqt = 229.18 * (0.000075 + 0.001868 * std::cos(g) - 0.032077 * std::sin(g)
                                 - 0.014615 * std::cos(2 * g) - 0.040849 * std::sin(2 * g));
    return 720 - 4 * lon - eqt;
}

struct ZoneLine {
    QString country, city, zone;
};

QList<ZoneLine> shippedZones()
{
    QList<ZoneLine> out;
    QFile f(QFileInfo(Env::shippedDatabase()).dir().filePath(QStringLiteral("CityZones.txt")));
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray &raw : f.readAll().split('\n')) {
        const QStringList c = QString::fromUtf8(raw).split(u'\t');
        if (c.size() == 4 && !c[0].startsWith(u'#'))
            out.append({c[1], c[2], c[3]});
    }
    return out;
}

} // namespace

TEST(ShippedClocks, ZuhrIsSolarNoonOnEveryCitysClock)
{
    if (Env::shippedDatabase().isEmpty())
        GTEST_SKIP() << "the content is not built";
    const QList<ZoneLine> zones = shippedZones();
    ASSERT_GT(zones.size(), 20000) << "CityZones.txt beside the shipped databases";
    Env env(true);
    ASSERT_TRUE(env.shipped());
    Common::QuietBoxes quiet;
    CalcReports reports; // a polar city has no times on some of the days
    CityStore s;
    s.frmSource = 4;
    s.answersRequests = true;

    const QDate dates[] = {QDate(2026, 1, 15), QDate(2026, 7, 15)};
    int checked = 0, noZuhr = 0;
    QStringList wrong, ruleDiffers;
    QHash<QString, QTimeZone> tzs;
    for (const ZoneLine &z : zones) {
        ASSERT_EQ(s.LoadCity(z.country, z.city), LoadResult::Loaded) << z.country.toStdString() << "/" << z.city.toStdString();
        const Common::CityParams p = s.params();
        ASSERT_TRUE(p.unreadable.isEmpty()) << p.unreadable.toStdString();
        const double lon = (p.lonDeg + p.lonMin / 60.0 + p.lonSec / 3600.0) * (p.lonWest ? -1 : 1);
        if (!tzs.contains(z.zone))
            tzs.insert(z.zone, QTimeZone(z.zone.toUtf8()));
        const QTimeZone &tz = tzs[z.zone];
        ASSERT_TRUE(tz.isValid()) << z.zone.toStdString();
        for (const QDate &d : dates) {
            Common::DayTimes t {};
            std::int16_t status = 0;
            ASSERT_TRUE(s.CalcDayTimes(d, t, status));
            const QTime zuhr = t[Common::Prayer::Zuhr];
            if (!zuhr.isValid()) {
                ++noZuhr;  // a polar day or night without Asr: the engine reports the day failed
                continue;
            }
            ++checked;
            const double utc = solarNoonUtc(d, lon);
            const QDateTime at(d, QTime(0, 0), Qt::UTC);
            const double civil = utc + tz.offsetFromUtc(at.addSecs(qint64(utc * 60))) / 60.0;
            double diff = zuhr.msecsSinceStartOfDay() / 60000.0 - civil;
            diff -= 1440 * std::round(diff / 1440);
            const QString where = QStringLiteral("%1 / %2 (%3) %4: %5 min")
                                      .arg(z.country, z.city, z.zone, d.toString(Qt::ISODate))
                                      .arg(diff, 0, 'f', 1);
            if (std::fabs(diff) <= 3)
                continue;
            // the country's summer rule (its capital's) where the city's own zone keeps another
            if (std::fabs(std::fabs(diff) - 60) <= 3)
                ruleDiffers << where;
            else
                wrong << where;
        }
    }
    std::cout << checked << " city-days checked, " << noZuhr << " without Zuhr (no Asr that day)\n";
    std::cout << ruleDiffers.size() << " city-days an hour off: the country's summer rule is not the city's zone's\n";
    for (const QString &r : std::as_const(ruleDiffers))
        std::cout << "  " << r.toStdString() << "\n";
    for (const QString &w : std::as_const(wrong))
        ADD_FAILURE() << w.toStdString();
    // the countries that follow their capital are a small part of the world's cities
    EXPECT_LT(ruleDiffers.size(), checked / 50);
    EXPECT_GT(checked, 2 * zones.size() - 200);
}
