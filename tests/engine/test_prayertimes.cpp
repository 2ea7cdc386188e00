/*
 * Checks the calculation of a day's seven prayer times and the date-and-time shifting that goes
 * with it, against fixed clock readings and against order and offset rules between the times. The
 * fixture holds the delay text, the times, the status and the failure report, and its helper
 * passes a place, a date and the twilight settings through the calculation. Those results live on
 * between calls inside one test, so a test that compares two calculations copies the first before
 * making the second. Failures are judged from three things together: the status bits, the times
 * left behind and the entries reported.
 */
#include "engine/astronomy/prayertimes.h"
#include "calcreports.h"

#include <QList>

#include <stdexcept>

#include <gtest/gtest.h>

using namespace Common;
using namespace Common::Prayer;
using namespace Common::TimeStatus;

namespace {

// Formats the slots in array order, Fajer, Sunrise, Zuhr, Asr1, Asr2, Maghrib, Isha, and drops the
// seconds, so comparisons through it hold to the minute only.
QStringList hhmm(const DayTimes &t)
{
    QStringList out;
    for (const QTime &x : t)
        out << x.toString(QStringLiteral("HH:mm"));
    return out;
}

QStringList hhmm(std::initializer_list<const char *> l)
{
    QStringList out;
    for (const char *s : l)
        out << QString::fromLatin1(s);
    return out;
}

// Degrees, minutes and seconds are magnitudes, and the hemisphere is carried by the flags. The
// reference meridian sets the clock at 15° an hour, so 30° is two hours ahead of GMT.
struct Place {
    std::int16_t lonDeg, lonMin, lonSec;
    bool west;
    std::int16_t latDeg, latMin, latSec;
    bool south;
    std::int16_t refDeg, refMin;
    bool refWest;
    std::int16_t altitude;
};

// Amman lies 5°56' east of its 30° meridian; at 4 minutes a degree the sun crosses about 24
// minutes early, which with the June equation of time of nearly 2 minutes gives Zuhr at 11:38.
const Place amman{35, 56, 0, false, 31, 57, 0, false, 30, 0, false, 0};
const Place london{0, 7, 0, true, 51, 30, 0, false, 0, 0, false, 0};

class PrayerTimes : public ::testing::Test {
protected:
    void SetUp() override { reports.entries.clear(); }

    // The last two pairs of numbers set Fajer and Isha: 18, 0 is an angle of 18°, while 0, 90
    // means a fixed 90 minutes from sunrise or sunset.
    std::int16_t run(const Place &p, QDate date, float fd, float fm, float id, float im, bool summer = false)
    {
        // Set on each call so that a calculation which stops early returns -1 and not the status
        // of the call before.
        status = -1;
        CalcTimes(p.lonDeg, p.lonMin, p.lonSec, p.west, p.latDeg, p.latMin, p.latSec, p.south, p.refDeg, p.refMin,
                  p.refWest, p.altitude, date, fd, fm, id, im, summer, delay, times, status);
        return status;
    }

    // Its presence in the fixture makes it the report in force; the quiet-scope test expects
    // calcErrorReport() to point here without installing it.
    CalcReports reports;
    QString delay = QStringLiteral("0");
    // Not reset between calls: after a failure it may still hold the former times.
    DayTimes times;
    std::int16_t status = -1;
};

// The sun stands about 23.4° north, so at night it sinks only 90° - latitude - 23.4° below the
// horizon: about 34.6° in Amman, 15° in London and 6.6° in Oslo.
const QDate midsummer(2024, 6, 21);

} // namespace

TEST_F(PrayerTimes, ReferenceDay)
{
    EXPECT_EQ(run(amman, midsummer, 18, 0, 17, 0), 0);
    EXPECT_EQ(hhmm(times), hhmm({"02:51", "04:31", "11:38", "15:18", "16:35", "18:45", "20:19"}));
    EXPECT_TRUE(reports.entries.isEmpty());
    // The overload that carries the city's GMT offset computes the same day.
    DayTimes other;
    std::int16_t st = -1;
    CalcTimes(35, 56, 0, false, 31, 57, 0, false, 30, 0, false, 0, midsummer, 2.0f, 18, 0, 17, 0, false, delay, other,
              st);
    EXPECT_EQ(other, times);
    EXPECT_EQ(st, 0);
}

TEST_F(PrayerTimes, LondonMidsummerHasNoTwilight)
{
    // At 15° the sun reaches neither 18° nor 17°, so 3 is the Fajer and Isha bits together;
    // sunrise is still found.
    EXPECT_EQ(run(london, midsummer, 18, 0, 17, 0), 3);
    EXPECT_EQ(times[Zuhr].toString("HH:mm"), "12:02");
    EXPECT_EQ(times[Fajer], times[Zuhr]);
    EXPECT_EQ(times[Sunrise].toString("HH:mm"), "03:43");
    EXPECT_EQ(times[Isha].toString("HH:mm"), "00:02"); // Zuhr's 12:02 read as after midnight
}

TEST_F(PrayerTimes, HighLatitudeSummerLosesFajerButKeepsSunrise)
{
    const Place oslo{10, 45, 0, false, 59, 55, 0, false, 15, 0, false, 0};
    const std::int16_t st = run(oslo, midsummer, 18, 0, 17, 0);
    EXPECT_TRUE(st & NoFajer);
    EXPECT_FALSE(st & NoSunrise);
    EXPECT_EQ(times[Fajer], times[Zuhr]);
    EXPECT_LT(times[Sunrise], times[Zuhr]);
    EXPECT_GT(times[Maghrib], times[Zuhr]);
}

TEST_F(PrayerTimes, FixedMinutesFollowSunriseAndSunset)
{
    EXPECT_EQ(run(london, midsummer, 0, 90, 0, 90), 0);
    // secsTo is negative because Fajer comes before sunrise.
    EXPECT_EQ(times[Sunrise].secsTo(times[Fajer]), -90 * 60);
    EXPECT_EQ(times[Maghrib].secsTo(times[Isha]), 90 * 60);

    // Polar day: sunrise stays at Zuhr, Fajer is Zuhr minus the minutes, and only bit 4 is set.
    const Place tromso{18, 57, 0, false, 69, 40, 0, false, 15, 0, false, 0};
    EXPECT_EQ(run(tromso, midsummer, 0, 90, 0, 90), NoSunrise);
    EXPECT_EQ(times[Sunrise], times[Zuhr]);
    EXPECT_EQ(times[Maghrib], times[Zuhr]);
    EXPECT_EQ(times[Zuhr].secsTo(times[Fajer]), -90 * 60);
}

TEST_F(PrayerTimes, AltitudeLowersTheHorizon)
{
    run(amman, midsummer, 18, 0, 17, 0);
    const DayTimes sea = times;
    Place hill = amman;
    hill.altitude = 1000; // -0.8333 - 0.0347*sqrt(1000) = -1.93°: about 4-5 minutes
    EXPECT_EQ(run(hill, midsummer, 18, 0, 17, 0), 0);
    // Only the times tied to the horizon move, sunrise earlier and sunset later; Zuhr and Asr do
    // not depend on it.
    EXPECT_LT(times[Sunrise], sea[Sunrise]);
    EXPECT_GT(times[Maghrib], sea[Maghrib]);
    EXPECT_EQ(times[Zuhr], sea[Zuhr]);
    EXPECT_EQ(times[Asr1], sea[Asr1]);

    Place below = amman;
    below.altitude = -10; // no square root: no sunrise or sunset, every day
    // The exact match also shows that Fajer and Isha, which use their own angles, are still found.
    EXPECT_EQ(run(below, midsummer, 18, 0, 17, 0), NoSunrise);
    EXPECT_EQ(times[Sunrise], times[Zuhr]);
    EXPECT_EQ(times[Maghrib], times[Zuhr]);
}

TEST_F(PrayerTimes, SummerFlagAddsAnHourAndKeepsAnIshaPastMidnight)
{
    run(amman, midsummer, 18, 0, 17, 0);
    const DayTimes winter = times;
    EXPECT_EQ(run(amman, midsummer, 18, 0, 17, 0, true), 0);
    // secsTo does not wrap at midnight; 3600 holds for every slot because even Isha only moves
    // from 20:19 to 21:19.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(winter[i].secsTo(times[i]), 3600) << i;

    // At 46° N far west of its meridian Isha at 17° comes at 23:15; the summer hour pushes it
    // past midnight, where it is still the night's Isha: 00:15, found. So is one a day's
    // rounding puts at 00:00 itself.
    const Place west{2, 0, 0, false, 46, 0, 0, false, 15, 0, false, 0};
    EXPECT_EQ(run(west, midsummer, 18, 0, 17, 0, false), 0);
    EXPECT_EQ(times[Isha], QTime(23, 15));
    EXPECT_EQ(run(west, midsummer, 18, 0, 17, 0, true), 0);
    EXPECT_EQ(times[Isha], QTime(0, 15));
    // 3°45' farther east at 4 minutes a degree brings Isha to 23:00, and the summer hour then
    // lands exactly on midnight.
    const Place earlier{5, 45, 0, false, 46, 0, 0, false, 15, 0, false, 0}; // 15 minutes earlier
    EXPECT_EQ(run(earlier, midsummer, 18, 0, 17, 0, true), 0);
    EXPECT_EQ(times[Isha], QTime(0, 0));
}

TEST_F(PrayerTimes, MissingIshaLeftAtZuhrIsFlagged)
{
    // A 40° Isha angle is never reached in Amman's midsummer: Isha stays at Zuhr (11:38), which
    // is read as 00:38 and flagged; with the summer hour Zuhr is 12:38 and the same happens.
    EXPECT_EQ(run(amman, midsummer, 18, 0, 40, 0), NoIsha);
    EXPECT_EQ(times[Isha].toString("HH:mm"), "11:38");
    // Zuhr at 12:38 is stored as 00:38, as London's 12:02 became 00:02, whereas 11:38 above is
    // stored unchanged.
    EXPECT_EQ(run(amman, midsummer, 18, 0, 40, 0, true), NoIsha);
    EXPECT_EQ(times[Isha].toString("HH:mm"), "00:38");
}

TEST_F(PrayerTimes, FajerBeforeMidnightCountsAsMissing)
{
    // 29° E at 46° N keeps its Fajer at 01:30 on its own meridian; kept on GMT the same Fajer
    // falls two hours earlier, before midnight, which the day cannot hold.
    const Place own{29, 0, 0, false, 46, 0, 0, false, 30, 0, false, 0};
    EXPECT_EQ(run(own, midsummer, 18, 0, 17, 0), 0);
    EXPECT_EQ(times[Fajer], QTime(1, 30));
    // Moving the meridian from 30° to 0° takes off 120 minutes, so 01:30 becomes 23:30 of the
    // previous day.
    const Place onGmt{29, 0, 0, false, 46, 0, 0, false, 0, 0, false, 0};
    EXPECT_EQ(run(onGmt, midsummer, 18, 0, 17, 0), NoFajer);
    // Midnight here stands for a missing Fajer, while an Isha at 00:00 can be real; the status bit
    // tells them apart.
    EXPECT_EQ(times[Fajer], QTime(0, 0));
}

TEST_F(PrayerTimes, IshaDelayIsAddedInEveryMode)
{
    run(amman, midsummer, 18, 0, 17, 0);
    const QTime angle = times[Isha];
    run(amman, midsummer, 18, 0, 0, 90);
    const QTime fixed = times[Isha];

    // Set after both baselines are taken with a delay of 0. Spaces around the number are accepted,
    // unlike the inner space of "1 0" in the next test.
    delay = QStringLiteral(" 10 ");
    EXPECT_EQ(run(amman, midsummer, 18, 0, 17, 0), 0);
    EXPECT_EQ(angle.secsTo(times[Isha]), 600);
    EXPECT_EQ(run(amman, midsummer, 18, 0, 0, 90), 0);
    EXPECT_EQ(fixed.secsTo(times[Isha]), 600);
}

TEST_F(PrayerTimes, BadIshaDelayStopsBeforeTheStatus)
{
    for (const QString &bad : {QString(), QStringLiteral("abc"), QStringLiteral("1 0"), QStringLiteral("inf")}) {
        delay = bad;
        // SetUp runs once per test, not per pass, so the count of one needs clearing here.
        reports.entries.clear();
        EXPECT_EQ(run(amman, midsummer, 18, 0, 17, 0), -1) << bad.toStdString();
        // The seven times are written; the status keeps the caller's value.
        EXPECT_EQ(hhmm(times), hhmm({"02:51", "04:31", "11:38", "15:18", "16:35", "18:45", "20:19"}));
        ASSERT_EQ(reports.entries.size(), 1);
        EXPECT_EQ(reports.entries[0].text, "City Setup Data Incorrect ( 13 )");
        EXPECT_EQ(reports.entries[0].operation, "Calc Times");
        EXPECT_EQ(reports.entries[0].style, 16);
    }
}

TEST_F(PrayerTimes, PolarNightHasNoAsrAndStopsWithoutTouchingTheTimes)
{
    const Place svalbard{15, 38, 0, false, 78, 13, 0, false, 15, 0, false, 0};
    DayTimes before;
    // A marker in every slot, so that any write shows. At 78°13' N in December the sun is some
    // 11.7° below the horizon even at noon, and there is no shadow to give Asr.
    before.fill(QTime(7, 7));
    times = before;
    EXPECT_EQ(run(svalbard, QDate(2024, 12, 21), 18, 0, 17, 0), -1);
    EXPECT_EQ(times, before);
    ASSERT_EQ(reports.entries.size(), 1);
    EXPECT_EQ(reports.entries[0].text, "City Setup Data Incorrect ( 5 )");
}

TEST_F(PrayerTimes, AFailureWithNoReportInstalledIsAWiringFault)
{
    const Place svalbard{15, 38, 0, false, 78, 13, 0, false, 15, 0, false, 0};
    Common::setCalcErrorReport(nullptr);
    EXPECT_THROW(run(svalbard, QDate(2024, 12, 21), 18, 0, 17, 0), std::logic_error);
    // Reached because EXPECT_THROW catches the exception; later failures need a report again.
    Common::setCalcErrorReport(&reports);
}

// A read whose failures are another's to report notes them only, and the program's report is
// back once the scope ends, by its end or by an exception leaving it.
TEST_F(PrayerTimes, AQuietScopeNotesFailuresAndHandsTheReportBackHoweverItEnds)
{
    const Place svalbard{15, 38, 0, false, 78, 13, 0, false, 15, 0, false, 0};
    {
        const Common::QuietCalcErrors quiet;
        EXPECT_FALSE(quiet.failed());
        run(svalbard, QDate(2024, 12, 21), 18, 0, 17, 0);
        EXPECT_TRUE(quiet.failed());
        EXPECT_TRUE(reports.entries.isEmpty());
    }
    EXPECT_EQ(Common::calcErrorReport(), &reports);
    try {
        const Common::QuietCalcErrors quiet;
        run(svalbard, QDate(2024, 12, 21), 18, 0, 17, 0);
        // Unwinding destroys the quiet scope before the handler is entered, so the check after it
        // sees the restored report.
        throw std::runtime_error("left early");
    } catch (const std::runtime_error &) {}
    EXPECT_EQ(Common::calcErrorReport(), &reports);
    run(svalbard, QDate(2024, 12, 21), 18, 0, 17, 0);
    // One entry, from the last call alone: neither quiet scope passed its failure on.
    EXPECT_EQ(reports.entries.size(), 1);
}

TEST_F(PrayerTimes, SecondAsrAlwaysFollowsTheFirst)
{
    // Steps through 53 dates a week apart, covering all seasons.
    for (QDate d(2024, 1, 1); d.year() == 2024; d = d.addDays(7)) {
        run(amman, d, 18, 0, 17, 0);
        EXPECT_LT(times[Asr1], times[Asr2]) << d.toString().toStdString();
        EXPECT_LT(times[Zuhr], times[Asr1]);
        EXPECT_LT(times[Sunrise], times[Zuhr]);
        EXPECT_LT(times[Fajer], times[Sunrise]);
        EXPECT_LT(times[Asr2], times[Maghrib]);
        EXPECT_LT(times[Maghrib], times[Isha]);
    }
}

TEST(ShiftTime, CarriesAndBorrowsOverMidnight)
{
    // UTC has no summer-time jumps, so the expected values are plain calendar arithmetic.
    const auto dt = [](int y, int mo, int d, int h, int mi, int s) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
    };
    // The last argument chooses the direction: true adds the time, false takes it away.
    EXPECT_EQ(ShiftTime(dt(2024, 1, 2, 0, 10, 0), QTime(0, 20), false), dt(2024, 1, 1, 23, 50, 0));
    EXPECT_EQ(ShiftTime(dt(2024, 1, 1, 23, 50, 0), QTime(0, 20), true), dt(2024, 1, 2, 0, 10, 0));
    EXPECT_EQ(ShiftTime(dt(2024, 1, 1, 12, 0, 59), QTime(0, 0, 1), true), dt(2024, 1, 1, 12, 1, 0));
    // The largest shift used here: the sum is 47:59:58, which carries a single day, and with it
    // the month and year.
    EXPECT_EQ(ShiftTime(dt(2024, 12, 31, 23, 59, 59), QTime(23, 59, 59), true), dt(2025, 1, 1, 23, 59, 58));
    // Borrowing from 1 March must find 29 February, as 2024 is a leap year.
    EXPECT_EQ(ShiftTime(dt(2024, 3, 1, 0, 0, 0), QTime(0, 0, 1), false), dt(2024, 2, 29, 23, 59, 59));
}
