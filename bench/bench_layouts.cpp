// The page layouts at start-up and on a page's first visit: reading the
// registry of the compiled-in files (which pages there are), and building one
// page the first time it is asked for, on a fresh registry each time.
#include "pages/LayoutLoader.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <memory>

using namespace q3;

namespace {

void BM_LayoutRegistry(benchmark::State& state)
{
    for (auto _ : state) {
        PageLayouts layouts;
        benchmark::DoNotOptimize(&layouts);
    }
}
BENCHMARK(BM_LayoutRegistry)->Unit(benchmark::kMillisecond);

// The largest pages of the main groups: the root, the second face and its
// Tokyo continuation, a fifth face of the 160, the outline's second face.
const char* const FirstVisits[] = {"Sub000", "Sub002002", "SubT002002_2", "Sub002007003", "Sub003005"};

void BM_FirstVisit(benchmark::State& state)
{
    const QString name = QString::fromLatin1(FirstVisits[state.range(0)]);
    state.SetLabel(FirstVisits[state.range(0)]);
    for (auto _ : state) {
        state.PauseTiming();
        auto layouts = std::make_unique<PageLayouts>();
        state.ResumeTiming();
        const PageLayout* page = layouts->find(name);
        benchmark::DoNotOptimize(page);
        state.PauseTiming();
        if (!page)
            state.SkipWithError("no such page");
        layouts.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstVisit)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
