// The verse search over the shipped Quran text: each mode with a common word ("الله", in some
// 1,500 verses) and a rare one ("زيتونة", in one verse), from the statement to the filled result
// list with every hit's vowelled verse cut out of its sura. Goal: under 20 ms a search.
#include "core/database/recordset.h"
#include "quran/search.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

QTemporaryDir *g_dir = nullptr;
DataBase::Connection *g_cn = nullptr;
Quran::QuranText *g_quran = nullptr;

const char *const kWords[2] = {"الله", "زيتونة"};
const char *const kTwoWords[2] = {"الله عليم", "زيتونة شرقية"};

void Search(benchmark::State &state)
{
    const auto mode = static_cast<Quran::SearchMode>(state.range(0));
    const bool rare = state.range(1) != 0;
    const bool twoWords = mode == Quran::SearchMode::AllWords || mode == Quran::SearchMode::AnyWord;
    const QString text = QString::fromUtf8(twoWords ? kTwoWords[rare] : kWords[rare]);
    qsizetype hits = 0;
    for (auto _ : state) {
        const Quran::SearchResult r = Quran::SearchQuran(*g_quran, text, mode);
        hits = r.entries.size();
        benchmark::DoNotOptimize(r.occurrences);
    }
    state.counters["verses"] = static_cast<double>(hits);
}

void Modes(benchmark::internal::Benchmark *b)
{
    for (int mode = 0; mode < 6; ++mode)
        for (int rare = 0; rare < 2; ++rare)
            b->Args({mode, rare});
    b->Unit(benchmark::kMillisecond);
}
BENCHMARK(Search)->Apply(Modes);

// The first search after the window opens: every sura's text read and cut for the first time.
void FirstSearch(benchmark::State &state)
{
    for (auto _ : state) {
        g_quran->Reload();
        benchmark::DoNotOptimize(Quran::SearchQuran(*g_quran, QStringLiteral("الله"), Quran::SearchMode::Normal).occurrences);
    }
}
BENCHMARK(FirstSearch)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    const QString copy = dir.filePath(QStringLiteral("Quran.db"));
    if (!QFile::copy(QStringLiteral(ROVUZU_DATA_DIR "/Quran.db"), copy)) {
        std::fprintf(stderr, "quran: build the content first (%s/Quran.db)\n", ROVUZU_DATA_DIR);
        return 1;
    }
    DataBase::Connection cn(QStringLiteral("bench"));
    if (!cn.Open(copy))
        return 1;
    g_cn = &cn;
    Quran::QuranText quran(&cn);
    g_quran = &quran;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
