// Speed of the automation. Goals: a getTimes round trip over the session bus under 1 ms
// (median), a month's list under 20 ms.
//   getTimes over the session bus: build/rovuzu started on a fresh program folder with the
//     shipped databases; each call asks another city (Makkah, Riyadh, Madrid) and another day.
//     A month is listed once for a city and kept while nothing it was listed from changes, so
//     after the first round of the 36 city-months a call reads the kept month. median_ms is
//     the median of every round trip.
//   10,000 concurrent getTimes: every call sent at once (asynchronous, all in flight), then the
//     answers and the errors counted (a call unanswered at the bus's 25 s time-out is an error),
//     and the time until the last answer. Two mixes: the three cities over a year (most months
//     kept), and 10,000 different city-months of the shipped cities (every call lists a month).
//   ListMonth: one month of Makkah listed by the timetable over a copy of the shipped main
//     database, computed and from a filled fixed-times table (one query a day).
// Runs inside a session bus of its own.
#include "programrun.h"

#include "calendar/citytimetable.h"
#include "calendar/timetable.h"
#include "core/msgbox.h"
#include "core/programstate.h"
#include "core/uistate.h"
#include "mainwindow/automation.h"
#include "platform/system/locale.h"
#include "engine/citysetup/cityhost.h"

#include <QCoreApplication>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>
#include <QTimer>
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

// 10,000 calls in flight at once; counts answers (an answer is the day's times or "UNKNOWN")
// and errors.
void BM_ConcurrentGetTimes(benchmark::State &state)
{
    constexpr int calls = 10000;
    QTemporaryDir home;
    BenchRun::Program program(home.path());
    if (program.startAndWaitReady() < 0) {
        state.SkipWithError("the program did not get ready");
        return;
    }
    // the places asked: three cities, or the shipped cities one after another
    QList<QStringList> places;
    if (state.range(0) == 0) {
        places = {{QStringLiteral("Saudi Arabia"), QStringLiteral("Makkah")},
                  {QStringLiteral("Saudi Arabia"), QStringLiteral("Riyadh")},
                  {QStringLiteral("Spain"), QStringLiteral("Madrid")}};
    } else {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("cities"));
        db.setDatabaseName(QStringLiteral(ROVUZU_DATA_DIR "/Rovuzu.db"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT n.Country, c.City FROM Cities c JOIN Countries n ON n.ID = c.CountryID "
                              "ORDER BY c.ID"));
        while (q.next())
            places.append({q.value(0).toString(), q.value(1).toString()});
    }
    if (places.isEmpty()) {
        state.SkipWithError("no cities");
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    for (auto _ : state) {
        const double cpu0 = BenchRun::cpuSeconds(program.pid());
        int answered = 0, unknown = 0, errors = 0, done = 0;
        QString firstError;
        QEventLoop loop;
        const auto t0 = std::chrono::steady_clock::now();
        double lastMs = 0;
        for (int n = 0; n < calls; ++n) {
            const QStringList &place = places[n % places.size()];
            // the three cities: the twelve months of one year, kept once listed; the shipped
            // cities: a new month for each round through them, so no call finds its month kept
            const int round = state.range(0) == 0 ? n % 12 : n / int(places.size());
            QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.rovuzu.Rovuzu"), QStringLiteral("/Times"),
                                                               QStringLiteral("org.rovuzu.Times"),
                                                               QStringLiteral("getTimes"));
            call.setArguments({place[0], place[1],
                               QStringLiteral("%1-%2-%3")
                                   .arg(2025 + round / 12)
                                   .arg(round % 12 + 1, 2, 10, QLatin1Char('0'))
                                   .arg(n % 28 + 1, 2, 10, QLatin1Char('0'))});
            auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), &loop);
            QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [&](QDBusPendingCallWatcher *w) {
                const QDBusMessage reply = w->reply();
                if (reply.type() == QDBusMessage::ReplyMessage) {
                    const QString text = reply.arguments().value(0).toString();
                    if (text.contains(QLatin1String(",Qibla=")))
                        ++answered;
                    else
                        ++unknown;
                } else {
                    if (firstError.isEmpty())
                        firstError = reply.errorName();
                    ++errors;
                }
                w->deleteLater();
                lastMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                if (++done == calls)
                    loop.quit();
            });
        }
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        loop.exec();
        state.counters["answered"] = answered;
        state.counters["unknown"] = unknown;
        state.counters["errors"] = errors;
        state.counters["lost"] = calls - done;
        state.counters["last_answer_s"] = lastMs / 1000.0;
        state.counters["program_cpu_s"] = BenchRun::cpuSeconds(program.pid()) - cpu0;
        if (!firstError.isEmpty())
            state.SetLabel(firstError.toStdString());
    }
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

// The computer's zone as the program reads it for a city's boxes; no network.
struct BenchCityNetwork final : CitySetup::CityNetwork {
    std::int32_t utcOffset(QString &zoneName) override { return TimeZone::GetUTCOffset(zoneName); }
    bool isOnline() override { return false; }
    QString citySearchServer() override { return {}; }
};

// The timetable of the program over a copy of the shipped main database.
struct Timetable {
    BenchCityHost host;
    BenchCityNetwork network;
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
        CitySetup::install(&network);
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


// getTimes in the program, without the bus: Times over the timetable of the program on a copy of
// the shipped database; every call asks a city-month not asked before (the shipped cities one
// after another, then the next month).
void BM_GetTimesInProgram(benchmark::State &state)
{
    static Timetable *timetable = new Timetable;
    Common::QuietBoxes quiet;
    timetable->settings.OpDB = state.range(0) != 0;
    struct Link final : Automation::ProgramLink {
        TimetableList *list = nullptr;
        TimetableList *frmList() override { return list; }
        std::array<QString, 6> lT() override { return {}; }
        QString QiblaD() override { return {}; }
        void OpenApp() override {}
        void LookupWord(const QString &) override {}
        void DictionarySearch(const QString &) override {}
    } link;
    link.list = &timetable->list;
    Common::ProgramState program;
    program.ProgramReady = true;
    Times times(link, program);
    QList<QStringList> places;
    QSqlQuery q(timetable->db);
    q.exec(QStringLiteral("SELECT n.Country, c.City FROM Cities c JOIN Countries n ON n.ID = c.CountryID ORDER BY c.ID"));
    while (q.next())
        places.append({q.value(0).toString(), q.value(1).toString()});
    static int n = 0; // never the same city-month twice, over every run
    for (auto _ : state) {
        const QStringList &place = places[n % places.size()];
        const QDate day(2025 + n / int(places.size()) / 12, n / int(places.size()) % 12 + 1, n % 28 + 1);
        ++n;
        if (!times.getTimes(place[0], place[1], day).contains(QLatin1String(",Qibla="))) {
            state.SkipWithError("getTimes failed");
            return;
        }
    }
    state.SetLabel(state.range(0) ? "fixed table; goal well under 1 ms" : "computed; goal well under 1 ms");
}

} // namespace

int main(int argc, char **argv)
{
    BenchRun::ownSessionBus(argc, argv);
    QCoreApplication app(argc, argv);
    benchmark::RegisterBenchmark("getTimes over the session bus", BM_GetTimesOverBus)
        ->Unit(benchmark::kMillisecond)->Iterations(2000);
    benchmark::RegisterBenchmark("10,000 concurrent getTimes", BM_ConcurrentGetTimes)
        ->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);
    benchmark::RegisterBenchmark("getTimes in the program, a new city-month", BM_GetTimesInProgram)
        ->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ListMonth", BM_ListMonth)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
