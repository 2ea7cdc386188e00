// Every shipped city on its real clock: Zuhr, read through the city store as the program reads a
// city, falls within three minutes of the sun's crossing of the city's meridian on the civil
// clock (summer time included) of the zone that a boundary lookup of its own gives for the city's
// coordinates (@photostructure/tz-lookup, not the package the content build uses), on a winter
// and a summer day of each hemisphere in the years after the tzdata release the content was built
// from (the clocks this machine's tzdata gives from then on). Cities whose summer days follow the
// nearest form of the city window's rules rather than tzdata's are listed, as are the days of a
// year in which the build says the clock it kept differs from the zone's.
#include "calcreports.h"
#include "citystore_fixture.h"
#include "shippedzones.h"

#include "core/msgbox.h"
#include "engine/citysetup/citystore.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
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
    const double eqt = 229.18
        * (0.000075 + 0.001868 * std::cos(g) - 0.032077 * std::sin(g) - 0.014615 * std::cos(2 * g)
           - 0.040849 * std::sin(2 * g));
    return 720 - 4 * lon - eqt;
}

// How far from a place the lookup's other zones count as a border the place may lie on either
// side of: the two packages' polygons differ by a few kilometres, and the coarser one by more.
constexpr int kBorderKm = 50;

struct City {
    QString country, name;
    double lat = 0, lon = 0;
    int id = 0;
    QTime zuhr[4];         // on each of the dates
    QList<int> missed;     // years the content's clock differs from its zone's, as the build says
    QString rule;          // the stored summer rule, as the store holds it
    QString zone;          // the lookup's zone
    QStringList nearZones; // other zones within kBorderKm
};

// The zones of the places, one run of the boundary lookup over all of them (of `lookup`, the
// second package, unless named).
bool lookUpZones(QList<City> &cities, QString &error, const QString &lookup = QString())
{
    QTemporaryDir dir;
    QFile in(dir.filePath(QStringLiteral("places.tsv")));
    if (!in.open(QIODevice::WriteOnly)) {
        error = in.errorString();
        return false;
    }
    for (const City &c : cities)
        in.write(QStringLiteral("%1\t%2\n").arg(c.lat, 0, 'f', 6).arg(c.lon, 0, 'f', 6).toUtf8());
    in.close();
    const QString out = dir.filePath(QStringLiteral("zones.txt"));
    QProcess node;
    node.start(QStringLiteral("node"),
               {QStringLiteral(ROVUZU_TEST_FIXTURES "/../engine/boundary-zones.js"),
                QString::fromLocal8Bit(qgetenv("ROVUZU_NODE_MODULES")), QString::number(kBorderKm), in.fileName(), out,
                lookup});
    if (!node.waitForFinished(120000) || node.exitStatus() != QProcess::NormalExit || node.exitCode() != 0) {
        error = QStringLiteral("node: ") + node.errorString() + QString::fromLocal8Bit(node.readAllStandardError());
        return false;
    }
    QFile f(out);
    if (!f.open(QIODevice::ReadOnly)) {
        error = f.errorString();
        return false;
    }
    const QList<QByteArray> lines = f.readAll().split('\n');
    if (lines.size() < cities.size()) {
        error = QStringLiteral("%1 zones for %2 places").arg(lines.size()).arg(cities.size());
        return false;
    }
    for (qsizetype i = 0; i < cities.size(); ++i) {
        const QStringList f = QString::fromUtf8(lines[i]).split(u'\t');
        cities[i].zone = f.value(0).trimmed();
        cities[i].nearZones = f.value(1).split(u',', Qt::SkipEmptyParts);
    }
    return true;
}

// A day is a summer day of the zone when its clock at noon is ahead of the lowest offset it keeps
// in the year: the clocks change in the small hours (or at the midnight that begins the day, or
// late in the evening before it), so the day clocks go back is on standard time.
QList<bool> zoneSummerDays(const QTimeZone &tz, int year)
{
    const int lowest = std::min(tz.offsetFromUtc(QDateTime(QDate(year, 1, 15), QTime(12, 0), Qt::UTC)),
                                tz.offsetFromUtc(QDateTime(QDate(year, 7, 15), QTime(12, 0), Qt::UTC)));
    QList<bool> days;
    for (QDate d(year, 1, 1); d.year() == year; d = d.addDays(1))
        days << (tz.offsetFromUtc(QDateTime(d, QTime(12, 0), tz)) > lowest);
    return days;
}

// Minutes between the computed Zuhr and the sun's crossing of the longitude on the zone's clock.
double offNoon(const QTime &zuhr, const QDate &d, double lon, const QTimeZone &tz)
{
    const double utc = solarNoonUtc(d, lon);
    const QDateTime at(d, QTime(0, 0), Qt::UTC);
    const double civil = utc + tz.offsetFromUtc(at.addSecs(qint64(utc * 60))) / 60.0;
    double diff = zuhr.msecsSinceStartOfDay() / 60000.0 - civil;
    return diff - 1440 * std::round(diff / 1440);
}

} // namespace

TEST(ShippedClocks, ZuhrIsSolarNoonOnTheClockOfEveryCitysBoundaryZone)
{
    if (Env::shippedDatabase().isEmpty())
        GTEST_SKIP() << "the content is not built";
    Env env(true);
    ASSERT_TRUE(env.shipped());
    Common::MsgBoxes boxes; // the boxes the quiet scope silences
    Common::QuietBoxes quiet;
    CalcReports reports; // a polar city has no times on some of the days
    CityStore s;
    s.frmSource = 4;
    s.answersRequests = true;

    // the tzdata the content was built from is this machine's, and its clocks are read from the
    // year of that release on
    const ShippedZones shipped = readShippedZones();
    ASSERT_TRUE(shipped.error.isEmpty()) << shipped.error.toStdString();
    const int year = shipped.firstYear + 1;
    // January and July: winter and summer in each hemisphere, in two years
    const QDate dates[4] = {QDate(year, 1, 15), QDate(year, 7, 15), QDate(year + 1, 6, 21), QDate(year + 1, 12, 17)};
    QList<City> cities;
    {
        QSqlQuery q(env.db);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT Countries.Country, Cities.City, Cities.ID FROM Cities JOIN Countries "
                                          "ON Countries.ID = Cities.CountryID ORDER BY Cities.ID")));
        while (q.next()) {
            City c;
            c.country = q.value(0).toString();
            c.name = q.value(1).toString();
            c.id = q.value(2).toInt();
            c.missed = shipped.missed.value(c.id);
            cities << c;
        }
    }
    ASSERT_GT(cities.size(), 20000);
    // each city read as the program reads it; the summer days of each distinct stored rule
    QHash<QString, QList<bool>> ruleDays;
    for (City &c : cities) {
        ASSERT_EQ(s.LoadCity(c.country, c.name), LoadResult::Loaded)
            << c.country.toStdString() << "/" << c.name.toStdString();
        const Common::CityParams p = s.params();
        ASSERT_TRUE(p.unreadable.isEmpty()) << p.unreadable.toStdString();
        c.lon = (p.lonDeg + p.lonMin / 60.0 + p.lonSec / 3600.0) * (p.lonWest ? -1 : 1);
        c.lat = (p.latDeg + p.latMin / 60.0 + p.latSec / 3600.0) * (p.latSouth ? -1 : 1);
        for (int i = 0; i < 4; ++i) {
            Common::DayTimes t{};
            std::int16_t status = 0;
            ASSERT_TRUE(s.CalcDayTimes(dates[i], QStringLiteral("0"), t, status));
            c.zuhr[i] = t[Common::Prayer::Zuhr];
        }
        const Common::CityTexts r = s.texts();
        c.rule = QStringList{QString::number(r.chkSumEna),
                             r.txtSUMMon1,
                             r.txtSUMMon2,
                             QString::number(r.cmbSumFrom),
                             QString::number(r.cmbSumTo),
                             r.cmbSumFrom > 0 ? QString() : r.txtSumDay1,
                             r.cmbSumTo > 0 ? QString() : r.txtSUMDay2}
                     .join(u'|');
        if (!ruleDays.contains(c.rule)) {
            QList<bool> days;
            for (QDate d(year, 1, 1); d.year() == year; d = d.addDays(1))
                days << s.IsSummerOn(d);
            ruleDays.insert(c.rule, days);
        }
    }
    QString error;
    ASSERT_TRUE(lookUpZones(cities, error)) << error.toStdString();

    int checked = 0, noZuhr = 0;
    QStringList wrong, atSea;
    QList<City> disputed;
    QMap<QString, QStringList> onBorder;      // the neighbouring zone whose clock the city keeps
    QMap<QString, QStringList> onNearestRule; // zone and days off -> cities
    QMap<QString, QStringList> offInYears;    // dates of a year whose clock the build did not keep
    QHash<QString, QTimeZone> tzs;
    QHash<QString, QList<bool>> zoneDays;
    auto zone = [&](const QString &name) -> const QTimeZone & {
        if (!tzs.contains(name))
            tzs.insert(name, QTimeZone(name.toUtf8()));
        return tzs[name];
    };
    for (const City &c : std::as_const(cities)) {
        if (c.zone.isEmpty() || c.zone.startsWith(QLatin1String("Etc/"))) {
            atSea << QStringLiteral("%1 / %2 (%3, %4): %5").arg(c.country, c.name).arg(c.lat).arg(c.lon).arg(c.zone);
            continue;
        }
        const QTimeZone &tz = zone(c.zone);
        ASSERT_TRUE(tz.isValid()) << c.zone.toStdString();
        // the clock the city keeps on every date: its lookup zone's, or near a border a neighbour's
        auto checks = [&](int i) { return c.zuhr[i].isValid() && !c.missed.contains(dates[i].year()); };
        auto keeps = [&](const QTimeZone &z) {
            for (int i = 0; i < 4; ++i)
                if (checks(i) && std::fabs(offNoon(c.zuhr[i], dates[i], c.lon, z)) > 3)
                    return false;
            return true;
        };
        for (int i = 0; i < 4; ++i)
            if (c.zuhr[i].isValid() && !checks(i) && std::fabs(offNoon(c.zuhr[i], dates[i], c.lon, tz)) > 3)
                offInYears[QStringLiteral("%1 on %2").arg(c.zone, dates[i].toString(Qt::ISODate))]
                    << c.country + u'/' + c.name;
        for (int i = 0; i < 4; ++i)
            c.zuhr[i].isValid() ? ++checked : ++noZuhr; // no Zuhr: a polar day without Asr
        QString kept = keeps(tz) ? c.zone : QString();
        for (const QString &n : c.nearZones)
            if (kept.isEmpty() && zone(n).isValid() && keeps(zone(n))) {
                kept = n;
                onBorder[c.zone + QStringLiteral(" / ") + n] << c.country + u'/' + c.name;
            }
        if (kept.isEmpty()) {
            disputed << c;
            continue;
        }
        if (!zoneDays.contains(kept))
            zoneDays.insert(kept, zoneSummerDays(zone(kept), year));
        const QList<bool> &want = zoneDays[kept], &have = ruleDays[c.rule];
        int off = 0;
        for (qsizetype d = 0; d < want.size(); ++d)
            off += want[d] != have[d];
        if (off > 0)
            onNearestRule[QStringLiteral("%1, %2 day(s) of %3").arg(kept).arg(off).arg(year)]
                << c.country + u'/' + c.name;
    }
    // Where the second lookup finds no zone of the city's clock even across a border, the city is
    // on another clock, unless the two packages' polygons themselves disagree about the place:
    // those are named with both zones, and the city must keep the first package's.
    QList<City> first = disputed;
    ASSERT_TRUE(disputed.isEmpty() || lookUpZones(first, error, QStringLiteral("geo-tz"))) << error.toStdString();
    QMap<QString, QStringList> disagree;
    for (qsizetype k = 0; k < disputed.size(); ++k) {
        const City &c = disputed[k];
        const QTimeZone &tz = zone(c.zone);
        bool keepsFirst = !first[k].zone.isEmpty() && first[k].zone != c.zone && zone(first[k].zone).isValid();
        for (int i = 0; keepsFirst && i < 4; ++i)
            keepsFirst = !c.zuhr[i].isValid() || c.missed.contains(dates[i].year())
                || std::fabs(offNoon(c.zuhr[i], dates[i], c.lon, zone(first[k].zone))) <= 3;
        if (keepsFirst) {
            disagree[c.zone + QStringLiteral(" / ") + first[k].zone] << c.country + u'/' + c.name;
            continue;
        }
        {
            for (int i = 0; i < 4; ++i)
                if (c.zuhr[i].isValid() && !c.missed.contains(dates[i].year()))
                    wrong << QStringLiteral("%1 / %2 (%3) %4: %5 min")
                                 .arg(c.country, c.name, c.zone, dates[i].toString(Qt::ISODate))
                                 .arg(offNoon(c.zuhr[i], dates[i], c.lon, tz), 0, 'f', 1);
        }
    }
    auto list = [](const QMap<QString, QStringList> &groups) {
        for (auto it = groups.cbegin(); it != groups.cend(); ++it)
            std::cout << "  " << it.key().toStdString() << ": " << it.value().size() << " cities ("
                      << it.value().mid(0, 4).join(QStringLiteral(", ")).toStdString()
                      << (it.value().size() > 4 ? ", ..." : "") << ")\n";
    };
    std::cout << checked << " city-days checked, " << noZuhr << " without Zuhr (no Asr that day)\n";
    std::cout << atSea.size() << " cities the boundary lookup puts at sea:\n";
    for (const QString &a : std::as_const(atSea))
        std::cout << "  " << a.toStdString() << "\n";
    std::cout << "Cities within " << kBorderKm << " km of a zone border, on the clock of the zone across it "
              << "(the lookup's zone / the one the city keeps):\n";
    list(onBorder);
    std::cout << "Cities the two boundary packages put in different zones, farther than " << kBorderKm
              << " km from a border of the second (its zone / the first's, which the city keeps):\n";
    list(disagree);
    std::cout << "Cities on the nearest form of their zone's summer rule (the days it differs from tzdata's):\n";
    list(onNearestRule);
    std::cout << "Cities off their zone's clock on a day of a year in which the content build says it kept "
                 "another clock than tzdata's (not counted):\n";
    list(offInYears);
    for (const QString &w : std::as_const(wrong))
        ADD_FAILURE() << w.toStdString();
    EXPECT_GT(checked, 4 * cities.size() - 400);
    EXPECT_LT(atSea.size(), 20);
}
