// Speed of the prayer-time engine and the Hijri conversions.
//   year_of_days: a whole year of days for 1,000 places (days/s = days of seven times a second)
//   gregorian_to_hijri / hijri_to_gregorian: 100,000 conversions each way
// The allocations/day counter counts heap allocations made inside CalcTimes; it must stay 0.
#include "core/calendar/hijri.h"
#include "engine/astronomy/prayertimes.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

namespace {
// Switched on only around the timed calculations, so that building the places and days is not
// counted.
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
} // namespace

// Replaces the global operator for the whole program; the standard new[] forwards to it, so arrays
// are counted too. The counter is atomic and the operator itself allocates nothing through new,
// which would otherwise recurse.
void *operator new(std::size_t n)
{
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, while new must return a
    // valid pointer even for size 0. Hence at least one byte is asked for.
    if (void *p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
// Memory from the operator above comes from malloc, so both forms of delete, plain and sized, must
// hand it to free.
void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }

namespace {

// Degrees and minutes are magnitudes without a sign; the hemisphere is held only in the west and
// south flags.
struct Place {
    std::int16_t lonDeg, lonMin, lonSec;
    bool west;
    std::int16_t latDeg, latMin, latSec;
    bool south;
    std::int16_t refDeg;
    bool refWest;
    std::int16_t altitude;
    float fajer, isha;
};

// The fixed seed gives the same 1,000 places on each run with the same standard library, so
// results can be compared.
std::vector<Place> places()
{
    // Inhabited latitudes, where every day has its seven times; any longitude.
    std::mt19937 rng(20240621);
    std::uniform_real_distribution<double> lat(-55, 60), lon(-180, 180);
    std::uniform_int_distribution<int> alt(0, 2500);
    // The two arrays are read at the same index, i % 5, and so form pairs: 19.5 goes with 17.5.
    // Change them together.
    const float fajers[] = {18, 19.5f, 15, 18, 20};
    const float ishas[] = {17, 17.5f, 15, 18, 18};
    std::vector<Place> out;
    for (int i = 0; i < 1000; ++i) {
        const double la = lat(rng), lo = lon(rng);
        const double alo = std::abs(lo), ala = std::abs(la);
        Place p{};
        // The casts truncate: a longitude of -46.71 becomes 46 degrees, 42 minutes (0.71 * 60 =
        // 42.6) and west.
        p.lonDeg = std::int16_t(alo);
        p.lonMin = std::int16_t((alo - p.lonDeg) * 60);
        p.lonSec = 0;
        p.west = lo < 0;
        p.latDeg = std::int16_t(ala);
        p.latMin = std::int16_t((ala - p.latDeg) * 60);
        p.latSec = 0;
        p.south = la < 0;
        // Rounds to the nearest multiple of 15: 46.71 gives 45, 52.6 gives 60, and the largest
        // value is 180.
        p.refDeg = std::int16_t(std::floor(alo / 15 + 0.5) * 15);
        p.refWest = lo < 0;
        p.altitude = std::int16_t(alt(rng));
        p.fajer = fajers[i % 5];
        p.isha = ishas[i % 5];
        out.push_back(p);
    }
    return out;
}

// As the settings window will hand it over: a text held by the live settings.
QString g_ishaDelay = QString::number(0);

void year_of_days(benchmark::State &state)
{
    const std::vector<Place> ps = places();
    std::vector<QDate> days;
    // 2024 is a leap year, so this makes 366 days and each round makes 366,000 calls.
    for (QDate d(2024, 1, 1); d.year() == 2024; d = d.addDays(1))
        days.push_back(d);
    Common::DayTimes times;
    std::int16_t status = 0;
    long computed = 0, allocations = 0;
    for (auto _ : state) {
        // The count is cleared before counting is switched on, and added to the total only after
        // it is switched off.
        g_allocations = 0;
        g_counting = true;
        for (const Place &p : ps) {
            for (const QDate &d : days) {
                Common::CalcTimes(p.lonDeg, p.lonMin, p.lonSec, p.west, p.latDeg, p.latMin, p.latSec, p.south, p.refDeg,
                                  0, p.refWest, p.altitude, d, p.fajer, 0, p.isha, 0, false, g_ishaDelay, times,
                                  status);
                benchmark::DoNotOptimize(times);
                benchmark::DoNotOptimize(status);
            }
        }
        g_counting = false;
        allocations += g_allocations;
        computed += long(ps.size() * days.size());
    }
    state.counters["days/s"] = benchmark::Counter(double(computed), benchmark::Counter::kIsRate);
    state.counters["allocations/day"] = double(allocations) / double(computed);
}
// Rates are per CPU second: one core's work, whatever else the machine is doing.
BENCHMARK(year_of_days)->Unit(benchmark::kMillisecond);

void gregorian_to_hijri(benchmark::State &state)
{
    const std::int32_t first = M_civil::GregorianToJD(1900, 1, 1);
    long computed = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100000; ++i) {
            std::int16_t y, m, d;
            // Walks in steps of 7 days through 73,000 days, about 200 years from 1900. As 7 does
            // not divide 73,000, each wrap lands on other days: i = 10429 gives offset 3. The
            // day-number conversion is part of the measured time.
            M_civil::JDToGregorian(first + (i * 7) % 73000, y, m, d);
            M_convert::GregorianToHijri(y, m, d);
            benchmark::DoNotOptimize(d);
        }
        computed += 100000;
    }
    state.counters["conversions/s"] = benchmark::Counter(double(computed), benchmark::Counter::kIsRate);
}
BENCHMARK(gregorian_to_hijri)->Unit(benchmark::kMillisecond);

void hijri_to_gregorian(benchmark::State &state)
{
    long computed = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100000; ++i) {
            // Years run from 1300 to 1499, and days stop at 29 because a Hijri month may have no
            // 30th. For i = 45000 this gives year 1425, month 1, day 22.
            std::int16_t y = std::int16_t(1300 + (i / 360) % 200), m = std::int16_t(1 + (i / 30) % 12),
                         d = std::int16_t(1 + i % 29);
            M_convert::HijriToGregorian(y, m, d);
            benchmark::DoNotOptimize(d);
        }
        computed += 100000;
    }
    state.counters["conversions/s"] = benchmark::Counter(double(computed), benchmark::Counter::kIsRate);
}
BENCHMARK(hijri_to_gregorian)->Unit(benchmark::kMillisecond);

} // namespace

// The library's own main is enough, as nothing here sets up a Qt application first.
BENCHMARK_MAIN();
