#include "catalogue/DocumentCatalogue.h"

#include <benchmark/benchmark.h>

namespace {

// The largest trees: eight buildings of 20 floors, every attachment, two
// owners; 確認申請 in the 大阪市用 edition (356 nodes) and 計画通知 (322).
q3::DocumentOptions largest(q3::DocumentStyle paperStyle)
{
    q3::DocumentOptions o;
    o.PaperStyle = paperStyle;
    o.OwnerCount = 2;
    o.ConfirmLimit = true;
    o.ConfirmPref = q3::Authority::Osaka;
    o.BuildCount = 8;
    o.BuildFloor.fill(20);
    o.AttachPerson.fill(true);
    o.BeforeProcess = o.AfterProcess = o.ChangeOutline = o.AttachConfirm = o.AttachOutline = true;
    return o;
}

void buildTree(benchmark::State& state)
{
    // The argument is the style's stored number.
    const q3::DocumentOptions options = largest(static_cast<q3::DocumentStyle>(state.range(0)));
    for (auto _ : state) {
        q3::DocumentTree tree = q3::BuildDocumentTree(options);
        benchmark::DoNotOptimize(tree);
    }
    state.counters["nodes"] = double(q3::BuildDocumentTree(options).size());
}
BENCHMARK(buildTree)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void buildDefaultTree(benchmark::State& state)
{
    const q3::DocumentOptions options;
    for (auto _ : state) {
        q3::DocumentTree tree = q3::BuildDocumentTree(options);
        benchmark::DoNotOptimize(tree);
    }
}
BENCHMARK(buildDefaultTree)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
