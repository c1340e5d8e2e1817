// The solver where the game asks it: par when a level is built, a hint from where the pieces
// rest, and the worst a 7 x 7 level can ask of it.
#include <benchmark/benchmark.h>

#include "puzzle/CatalogueFile.h"
#include "puzzle/Rules.h"
#include "puzzle/Solver.h"

namespace {

using namespace lockstep;

// Roads walled in, the pieces starting in opposite corners with each other's corner as the goal:
// every swipe moves or bumps both, no win is reachable, and the search visits every state it can.
LevelRef WalledBoard() {
    auto level = std::make_shared<LevelData>();
    level->Row = level->Col = 7;
    for (MapType map : BothMaps)
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 7; ++c) {
                auto cell = std::make_shared<CellData>();
                cell->RowIndex = r;
                cell->ColIndex = c;
                const bool black = map == MapType::Black;
                const bool wall = r == 0 || c == 0 || r == 6 || c == 6;
                const bool topLeft = r == 1 && c == 1;
                const bool bottomRight = r == 5 && c == 5;
                cell->BlockId =
                    static_cast<int32_t>(wall                              ? BlockType::Wall
                                         : (black ? topLeft : bottomRight) ? BlockType::Start
                                         : (black ? bottomRight : topLeft) ? BlockType::End
                                                                           : BlockType::Road);
                level->AddMapCell(map, cell);
            }
    return level;
}

void ParOfEveryShippedLevel(benchmark::State& state) {
    const auto levels = ReadCatalogue(LOCKSTEP_ASSET_DIR "/levels/catalogue.json");
    for (auto _ : state)
        for (const LevelRef& level : levels) benchmark::DoNotOptimize(Solve(*level));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(levels.size()));
}
BENCHMARK(ParOfEveryShippedLevel);

void ParOfAWalled7x7BoardWithoutAWin(benchmark::State& state) {
    const LevelRef level = WalledBoard();
    for (auto _ : state) benchmark::DoNotOptimize(Solve(*level));
}
BENCHMARK(ParOfAWalled7x7BoardWithoutAWin);

void HintFromTheStart(benchmark::State& state) {
    const LevelRef level = WalledBoard();
    const Boards boards(*level);
    const RestState start = *StartState(boards);
    for (auto _ : state) benchmark::DoNotOptimize(Solve(boards, start));
}
BENCHMARK(HintFromTheStart);

}  // namespace
