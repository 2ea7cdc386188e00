// Speed of a dictionary look-up over the shipped word tables (Stories.db, built from FreeDict):
// the query of a new term, its word list and the meanings of its first word, in each direction;
// the broad first terms that list thousands of words (the common beginning "الم", a two-letter
// term, "Search Similar" with "in"); and one step of narrowing while the term grows. Goal: under
// 10 ms a look-up.
#include "library/dictionaryengine.h"

#include <QCoreApplication>
#include <QSqlDatabase>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

QSqlDatabase g_stories;

void lookUp(benchmark::State &state, int direction, const QString &term, bool similar = false)
{
    Library::DictionaryEngine e(g_stories, QSqlDatabase());
    e.setFreeSearch(similar);
    qint64 words = 0;
    for (auto _ : state) {
        e.setDictionary(direction); // forgets the last query: every round queries the table
        e.search(term);
        const QStringList m = e.meanings(0);
        words = e.words().size();
        benchmark::DoNotOptimize(m);
    }
    state.counters["words"] = double(words);
}

void EnglishToArabic(benchmark::State &state)
{
    lookUp(state, Library::DictionaryEngine::EnglishToArabic, QStringLiteral("book"));
}
void ArabicToEnglish(benchmark::State &state)
{
    lookUp(state, Library::DictionaryEngine::ArabicToEnglish, QStringLiteral("كتاب"));
}

void ArabicBroadTerm(benchmark::State &state)
{
    lookUp(state, Library::DictionaryEngine::ArabicToEnglish, QStringLiteral("الم"));
}
void ArabicTwoLetters(benchmark::State &state)
{
    lookUp(state, Library::DictionaryEngine::ArabicToEnglish, QStringLiteral("حب"));
}
void EnglishTwoLetters(benchmark::State &state)
{
    lookUp(state, Library::DictionaryEngine::EnglishToArabic, QStringLiteral("co"));
}
void EnglishSimilar(benchmark::State &state)
{
    lookUp(state, Library::DictionaryEngine::EnglishToArabic, QStringLiteral("in"), true);
}

void NarrowingStep(benchmark::State &state)
{
    Library::DictionaryEngine e(g_stories, QSqlDatabase());
    e.setDictionary(Library::DictionaryEngine::EnglishToArabic);
    e.search(QStringLiteral("bo"));
    for (auto _ : state) {
        e.search(QStringLiteral("boo"));
        e.search(QStringLiteral("book"));
    }
}

BENCHMARK(EnglishToArabic)->Unit(benchmark::kMillisecond);
BENCHMARK(ArabicToEnglish)->Unit(benchmark::kMillisecond);
BENCHMARK(ArabicBroadTerm)->Unit(benchmark::kMillisecond);
BENCHMARK(ArabicTwoLetters)->Unit(benchmark::kMillisecond);
BENCHMARK(EnglishTwoLetters)->Unit(benchmark::kMillisecond);
BENCHMARK(EnglishSimilar)->Unit(benchmark::kMillisecond);
BENCHMARK(NarrowingStep)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    g_stories = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("stories"));
    g_stories.setDatabaseName(QStringLiteral(ROVUZU_DATA_DIR "/Stories.db"));
    g_stories.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!g_stories.open()) {
        std::fprintf(stderr, "Stories.db not found in %s: build the content first\n", ROVUZU_DATA_DIR);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
