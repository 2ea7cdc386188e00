// Speed of the automation. Goals: getTimes for a city-month not yet listed well under 1 ms in
// the program, a round trip over the session bus under 1 ms (median), a month's list under
// 20 ms, and 10,000 calls at once all answered, also with the machine at load 15.
//   getTimes over the session bus: build/rovuzu started on a fresh program folder with the
//     shipped databases; each call asks another city (Makkah, Riyadh, Madrid) and another day.
//     A month is listed once for a city and kept while nothing it was listed from changes, so
//     after the first round of the 36 city-months a call reads the kept month. median_ms is
//     the median of every round trip.
//   10,000 concurrent getTimes: every call sent at once (asynchronous, all in flight), then the
//     answers and the errors counted (a call unanswered at the bus's 25 s time-out is an error),
//     and the time until the last answer. Two mixes: the three cities over a year (most months
//     kept), and 10,000 different city-months of the shipped cities (every call lists a month);
//     each alone and with 15 busy processes loading the machine (load_start, load_end: the
//     one-minute load average).
//   getTimes in the program: the same answer without the bus, by the program's timetable over a
//     copy of the shipped main database, each call a city-month not asked before; computed and
//     from the fixed table (the program's default source: a day without a row is computed).
//   ListMonth: one month of Makkah listed by the timetable over a copy of the shipped main
//     database, computed and from a filled fixed-times table (one query a month).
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
#include <csignal>

#include <sys/wait.h>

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
        call.setArguments({place[0], place[1],
                           QStringLiteral("2025-%1-%2")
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

// Busy processes that keep the machine loaded while they live: one spinning process per unit
// of load asked for, started before the program is asked and ended after.
class BusyLoad {
public:
    explicit BusyLoad(int processes)
    {
        for (int i = 0; i < processes; ++i) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                volatile unsigned long spin = 0;
                for (;;)
                    spin = spin + 1;
            }
            if (pid > 0)
                pids_.push_back(pid);
        }
        // the load average follows over a minute: wait until it shows the load asked for
        QElapsedTimer waited;
        waited.start();
        while (processes > 0 && loadAverage() < processes && waited.elapsed() < 120000)
            QThread::msleep(500);
    }
    ~BusyLoad()
    {
        for (const pid_t pid : pids_)
            ::kill(pid, SIGKILL);
        for (const pid_t pid : pids_)
            ::waitpid(pid, nullptr, 0);
    }
    // The one-minute load average of the machine.
    static double loadAverage()
    {
        QFile f(QStringLiteral("/proc/loadavg"));
        return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').value(0).toDouble() : -1;
    }

private:
    std::vector<pid_t> pids_;
};

// 10,000 calls in flight at once; counts answers (an answer is the day's times or "UNKNOWN")
// and errors. range(1): busy processes loading the machine meanwhile.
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
    const BusyLoad load(int(state.range(1)));
    state.counters["load_start"] = BusyLoad::loadAverage();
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
            QDBusMessage call =
                QDBusMessage::createMethodCall(QStringLiteral("org.rovuzu.Rovuzu"), QStringLiteral("/Times"),
                                               QStringLiteral("org.rovuzu.Times"), QStringLiteral("getTimes"));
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
        state.counters["load_end"] = BusyLoad::loadAverage();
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
    TimetableList list{data, [this] { return settings; }};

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

Timetable *SharedTimetable()
{
    static Timetable *timetable = new Timetable; // one database for every run
    return timetable;
}

void BM_ListMonth(benchmark::State &state)
{
    Timetable *timetable = SharedTimetable();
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
    Timetable *timetable = SharedTimetable();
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
    q.exec(
        QStringLiteral("SELECT n.Country, c.City FROM Cities c JOIN Countries n ON n.ID = c.CountryID ORDER BY c.ID"));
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
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2000);
    // the mix (three cities, or a new city-month each call), then the busy processes
    benchmark::RegisterBenchmark("10,000 concurrent getTimes", BM_ConcurrentGetTimes)
        ->Args({0, 0})
        ->Args({1, 0})
        ->Args({0, 15})
        ->Args({1, 15})
        ->Unit(benchmark::kSecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("getTimes in the program, a new city-month", BM_GetTimesInProgram)
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ListMonth", BM_ListMonth)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
