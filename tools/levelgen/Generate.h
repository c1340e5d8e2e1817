// A search over random boards for levels that meet a set of constraints, best first.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "puzzle/LevelData.h"
#include "puzzle/LevelMeasures.h"
#include "puzzle/Types.h"

namespace lockstep {

struct GenerateOptions {
    int32_t Rows = 5;
    int32_t Cols = 5;
    std::vector<BlockType> Kinds;  // painted among plain road, on both boards
    int32_t MinPar = 1;
    int32_t MaxPar = std::numeric_limits<int32_t>::max();
    uint64_t MaxSolutions = std::numeric_limits<uint64_t>::max();
    uint64_t Seed = 1;
    int32_t Count = 5;
    int32_t Tries = 2000;
};

struct Candidate {
    LevelRef Level;
    LevelMeasures Measures;
    double Score = 0;
};

// Whether a level may be printed: par in range, no swipe whose result rests on the order of two
// completions, few enough shortest solutions, every painted kind needed and no stray wall.
bool MeetsConstraints(const LevelMeasures& measures, const GenerateOptions& options);
// Higher is better: a longer par first, then a single way through and many traps.
double Score(const LevelMeasures& measures);

// At most `Count` distinct levels meeting the constraints, best score first. The same options
// give the same levels: every random choice comes from one generator seeded with `Seed`.
std::vector<Candidate> Generate(const GenerateOptions& options);

}  // namespace lockstep
