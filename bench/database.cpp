// Speed of the database start-up and of the city look-ups on the shipped databases.
// Goals: every database open in under 100 ms; the city list of the largest country under 10 ms.
#include "core/database/database.h"
#include "core/msgbox.h"
#include "platform/system/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

QTemporaryDir *g_home = nullptr;
QString g_largest; // country with the most cities
int g_largestId = 0;
// the benchmark's open databases and its boxes, made by main
DataBase::Databases *g_db = nullptr;
Common::MsgBoxes *g_boxes = nullptr;

// Ends the process on failure, since no benchmark here can run without open databases. The reason
// printed is the prompt of a recent message box; value(0) yields an empty entry when there was
// none, so the print works either way.
void openAll()
{
    int16_t step = 0;
    if (!g_db->OpenDatabases(step)) {
        std::fprintf(stderr, "databases did not open: %s\n", qPrintable(g_boxes->recent().value(0).prompt));
        std::exit(1);
    }
}

// cnQuranPIC and cnStories are closed by name after CloseDatabases, so that the next openAll
// starts with them closed as well.
void closeAll()
{
    g_db->CloseDatabases();
    g_db->cnQuranPIC.Close();
    g_db->cnStories.Close();
}

// Expects the databases open and leaves them open. It closes them first so that the first timed
// round is a real opening, closes them again with the timer paused, and reopens them at the end
// because the look-up benchmarks use the same connections.
void BM_OpenDatabases(benchmark::State &state)
{
    closeAll();
    for (auto _ : state) {
        openAll();
        state.PauseTiming();
        closeAll();
        state.ResumeTiming();
    }
    openAll();
}
BENCHMARK(BM_OpenDatabases)->Unit(benchmark::kMillisecond);

// Needs g_largestId, which main works out before the benchmarks start. The label reads the record
// count after the loop, from the result the last round left in rsCities.
void BM_CityListOfLargestCountry(benchmark::State &state)
{
    for (auto _ : state) {
        DataBase::SQLSelect(g_db->rsCities,
                            QStringLiteral("SELECT * FROM Cities WHERE CountryID=%1 ORDER BY City").arg(g_largestId),
                            true);
        benchmark::DoNotOptimize(DataBase::GetRecordCount(g_db->rsCities));
    }
    state.SetLabel(g_largest.toStdString() + ", " + std::to_string(DataBase::GetRecordCount(g_db->rsCities))
                   + " cities");
}
BENCHMARK(BM_CityListOfLargestCountry)->Unit(benchmark::kMillisecond);

// Times two queries together: the country's row is found by name, then its ID narrows the search
// for the city. The second cannot be built before the first has answered.
void BM_OneCityByName(benchmark::State &state)
{
    for (auto _ : state) {
        DataBase::SQLSelect(g_db->rsCountries, QStringLiteral("SELECT * From Countries WHERE [Country]='Saudi Arabia'"),
                            true);
        const int id = g_db->rsCountries.Fields(QStringLiteral("ID")).toInt();
        DataBase::SQLSelect(g_db->rsCities,
                            QStringLiteral("SELECT * FROM Cities WHERE CountryID=%1 AND City='Makkah'").arg(id), true);
        benchmark::DoNotOptimize(DataBase::GetRecordCount(g_db->rsCities));
    }
}
BENCHMARK(BM_OneCityByName)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    g_home = &home;
    DataBase::Databases databases;
    g_db = &databases;
    Common::MsgBoxes boxes;
    g_boxes = &boxes;
    qputenv("ROVUZU_HOME", home.path().toUtf8());
    Platform::Paths::reset();
    const QString data = QStringLiteral(ROVUZU_DATA_DIR);
    // The benchmarks work on copies, so the shipped files are not touched. QFile::copy does not
    // overwrite and returns false on failure, which in this fresh folder usually means that the
    // source is absent.
    for (const char *f : {"Rovuzu.db", "Quran.db", "HolyQuran.db", "Stories.db"})
        if (!QFile::copy(data + u'/' + QLatin1String(f), home.filePath(QLatin1String(f)))) {
            std::fprintf(stderr, "%s/%s missing: build the content first\n", qPrintable(data), f);
            return 1;
        }
    openAll();
    DataBase::Recordset rs;
    rs.ActiveConnection = &g_db->cnDozade;
    // Counts the cities per country and keeps the top row: counts of 40, 900 and 120 would leave
    // the country with 900. Field 0 of that row is the CountryID.
    DataBase::SQLSelect(
        rs, QStringLiteral("SELECT CountryID, count(*) AS n FROM Cities GROUP BY CountryID ORDER BY n DESC LIMIT 1"),
        true);
    g_largestId = rs.Fields(0).toInt();
    // The same recordset is used again, so the ID had to be read out before this query replaces
    // the row.
    DataBase::SQLSelect(rs, QStringLiteral("SELECT Country FROM Countries WHERE ID=?"), true, {g_largestId});
    g_largest = rs.Fields(0).toString();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // The connections are closed while the temporary folder still exists; home removes it when
    // main returns.
    closeAll();
    return 0;
}
