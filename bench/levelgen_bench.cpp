// What a generator run costs: the measures of one level, and a short search on a large board.
#include <benchmark/benchmark.h>

#include "levelgen/Generate.h"
#include "puzzle/CatalogueFile.h"
#include "puzzle/LevelMeasures.h"

namespace {

using namespace lockstep;

void MeasuresOfEveryShippedLevel(benchmark::State& state) {
    // Read once before the timed loop, so file access and parsing are not measured.
    const auto levels = ReadCatalogue(LOCKSTEP_ASSET_DIR "/levels/catalogue.json");
    for (auto _ : state)
        for (const LevelRef& level : levels) benchmark::DoNotOptimize(MeasureLevel(*level));
    // One iteration measures the whole catalogue, so items are levels and the reported rate is
    // levels per second.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(levels.size()));
}
BENCHMARK(MeasuresOfEveryShippedLevel);

void HundredTriesOnA7x7Board(benchmark::State& state) {
    GenerateOptions options;
    options.Rows = options.Cols = 7;
    options.Kinds = {BlockType::Wall, BlockType::None, BlockType::LeftRoad, BlockType::UpRoad};
    options.MinPar = 10;
    options.Tries = 100;
    for (auto _ : state) benchmark::DoNotOptimize(Generate(options));
    // Counts tries, not calls to Generate: three iterations make 300 items, which keeps the rate
    // comparable if Tries changes.
    state.SetItemsProcessed(state.iterations() * options.Tries);
}
BENCHMARK(HundredTriesOnA7x7Board);

}  // namespace
