// The verse search over the shipped Quran text: each mode with a common word ("الله", in 1,746
// verses) and a rare one ("زيتونة", in one verse), from the statement to the filled result list
// with every hit's vowelled verse cut out of its sura. Goal: under 20 ms a search.
// Then the whole of it as the user sees it: from Enter in the search window to its result list
// filled, laid out and painted, with the list's uniform item sizes (the window's) and without
// them. Goal: under 50 ms for "الله".
#include "app/openwindows.h"
#include "core/database/recordset.h"
#include "quran/search.h"
#include "quran/windows/frmquran.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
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
        benchmark::DoNotOptimize(
            Quran::SearchQuran(*g_quran, QStringLiteral("الله"), Quran::SearchMode::Normal).occurrences);
    }
}
BENCHMARK(FirstSearch)->Unit(benchmark::kMillisecond);

// The search window's needs outside the Quran, answered quietly.
struct BenchHost : Quran::SearchHost {
    QString folder;
    bool arabic() const override { return true; }
    QString programFolder() const override { return folder; }
    bool updatesChecked() const override { return true; }
    bool pagePicturesOpen() const override { return false; }
    DataBase::Connection *holyQuran() const override { return nullptr; }
    QString suraName(const QString &stored) const override { return stored; }
    int verseCount(int) const override { return 0; }
    QString accessWord() const override { return {}; }
    void openReader(int, int, bool) override {}
    bool openUrl(const QUrl &) override { return true; }
    void notice(const QString &, int, int, int, const QString &) override {}
    void report(const QString &, const QString &) override {}
};

// Enter pressed in the search window to the painted list; range(0): uniform item sizes.
void EnterToShownList(benchmark::State &state)
{
    BenchHost host;
    host.folder = g_dir->path();
    frmQuran w(*g_quran, host);
    w.show();
    QApplication::processEvents();
    w.QList->setUniformItemSizes(state.range(0) != 0);
    w.QText->setText(QStringLiteral("الله"));
    for (auto _ : state) {
        emit w.QText->returnPressed();
        QApplication::processEvents(); // the list's delayed layout and the window's repaint
        w.QList->viewport()->repaint();
    }
    state.counters["verses"] = w.QList->count();
}
BENCHMARK(EnterToShownList)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("ROVUZU_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    App::OpenWindows windows;
    Common::InstallWindowRegistry(&windows);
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
