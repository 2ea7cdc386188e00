// Speed of the automation. Goals: a getTimes round trip over the session bus under 1 ms
// (median), a month's list under 20 ms.
//   getTimes over the session bus: build/rovuzu started on a fresh program folder with the
//     shipped databases; each call asks another city (Makkah, Riyadh, Madrid) and another day.
//     A month is listed once for a city and kept while nothing it was listed from changes, so
//     after the first round of the 36 city-months a call reads the kept month. median_ms is
//     the median of every round trip.
//   ListMonth: one month of Makkah listed by the timetable over a copy of the shipped main
//     database, computed and from a filled fixed-times table (one query a day).
// Runs inside a session bus of its own.
#include "programrun.h"

#include "calendar/citytimetable.h"
#include "calendar/timetable.h"
#include "core/msgbox.h"
#include "core/uistate.h"
#include "engine/citysetup/cityhost.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

void BM_GetTimesOverBus(benchmark::State &state)
{
    QTemporaryDir home;
    BenchRun::Program program(home.path());
    if (program.startAndWaitReady() < 0) {
        state.SkipWithError("the program did not get ready");
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.rovuzu.Rovuzu"), QStringLiteral("/Times"),
                                                       QStringLiteral("org.rovuzu.Times"), QStringLiteral("getTimes"));
    const QStringList places[] = {{QStringLiteral("Saudi Arabia"), QStringLiteral("Makkah")},
                                  {QStringLiteral("Saudi Arabia"), QStringLiteral("Riyadh")},
                                  {QStringLiteral("Spain"), QStringLiteral("Madrid")}};
    std::vector<double> ms;
    int n = 0;
    for (auto _ : state) {
        const QStringList &place = places[n % 3];
        call.setArguments({place[0], place[1], QStringLiteral("2025-%1-%2")
                                                   .arg(n % 12 + 1, 2, 10, QLatin1Char('0'))
                                                   .arg(n % 28 + 1, 2, 10, QLatin1Char('0'))});
        ++n;
        const auto t0 = std::chrono::steady_clock::now();
        const QDBusMessage reply = bus.call(call);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        if (reply.type() != QDBusMessage::ReplyMessage
            || !reply.arguments().value(0).toString().contains(QLatin1String(",Qibla="))) {
            state.SkipWithError("getTimes failed");
            return;
        }
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
    state.SetLabel("goal: median under 1 ms");
}

// The city store's host as the timetable asks it: the copied database, the plain box (kept quiet).
struct BenchCityHost final : CitySetup::CityHost {
    QSqlDatabase db;
    bool isArabic() override { return Common::CurrentInterface().OpArabic; }
    QString sourceCountry(int) override { return {}; }
    QString sourceCity(int) override { return {}; }
    void refreshSettingsCities(const QString &) override {}
    QSqlDatabase database() override { return db; }
    int mbox(const QString &prompt, int, int, int, const QString &title) override
    {
        return Common::ShowMsgBox(prompt, 0, title);
    }
};

// The timetable of the program over a copy of the shipped main database.
struct Timetable {
    BenchCityHost host;
    QTemporaryDir home;
    QSqlDatabase db;
    CityTimetableData data;
    TimetableSettings settings;
    TimetableList list {data, [this] { return settings; }};

    Timetable()
    {
        const QString file = home.filePath(QStringLiteral("Rovuzu.db"));
        QFile::copy(QStringLiteral(ROVUZU_DATA_DIR "/Rovuzu.db"), file);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        db.setDatabaseName(file);
        db.open();
        // a whole year of fixed times for the country
        QSqlQuery q(db);
        db.transaction();
        q.prepare(QStringLiteral("INSERT INTO Calendar (Country, Month, Day, T1, t2, t3, T4, T5, Sunrise) "
                                 "SELECT ID, ?, ?, '05:20', '12:30', '15:50', '18:20', '19:50', '06:38' "
                                 "FROM Countries WHERE Country = 'Saudi Arabia'"));
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= 31; ++d) {
                q.addBindValue(m);
                q.addBindValue(d);
                q.exec();
            }
        db.commit();
        host.db = db;
        CitySetup::install(&host);
        settings.cmbCountry = QStringLiteral("Saudi Arabia");
        settings.cmbCity = QStringLiteral("Makkah");
        list.Form_Load();
        list.txtYear = QStringLiteral("2025");
    }
};

void BM_ListMonth(benchmark::State &state)
{
    static Timetable *timetable = new Timetable; // one database for every run
    Common::QuietBoxes quiet;
    timetable->settings.OpDB = state.range(0) != 0;
    int month = 0;
    for (auto _ : state) {
        timetable->list.Combo1.ListIndex = month++ % 12;
        if (!timetable->list.ListMonth() || timetable->list.pList.size() < 28) {
            state.SkipWithError("listing failed");
            return;
        }
    }
    state.SetLabel(state.range(0) ? "fixed table; goal under 20 ms" : "computed; goal under 20 ms");
}

} // namespace

int main(int argc, char **argv)
{
    BenchRun::ownSessionBus(argc, argv);
    QCoreApplication app(argc, argv);
    benchmark::RegisterBenchmark("getTimes over the session bus", BM_GetTimesOverBus)
        ->Unit(benchmark::kMillisecond)->Iterations(2000);
    benchmark::RegisterBenchmark("ListMonth", BM_ListMonth)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
