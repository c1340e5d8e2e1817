#include "levelgen/Generate.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "levelgen/RandomBoards.h"
#include "puzzle/Solver.h"

namespace lockstep {

namespace {

// The best boards so far, which half of the later tries vary rather than start afresh: random
// boards alone seldom reach a long par.
constexpr size_t PoolSize = 24;

bool SameBoards(const LevelData& a, const LevelData& b) {
    if (a.Row != b.Row || a.Col != b.Col) return false;
    for (MapType map : BothMaps)
        for (int r = 0; r < a.Row; ++r)
            for (int c = 0; c < a.Col; ++c)
                if (a.GetFormationCell(map, r, c)->BlockId !=
                    b.GetFormationCell(map, r, c)->BlockId)
                    return false;
    return true;
}

// Only the very same boards count as a repeat here. A check for mirror images, turns and swapped
// boards belongs in this function, so that neither the pool nor the output holds them.
bool Repeats(const LevelData& level, const std::vector<Candidate>& kept) {
    return std::any_of(kept.begin(), kept.end(),
                       [&](const Candidate& other) { return SameBoards(level, *other.Level); });
}

// The pool climbs toward the score, but not past the largest par asked for.
double Fitness(const Candidate& candidate, const GenerateOptions& options) {
    const int32_t over = std::max(0, *candidate.Measures.Par - options.MaxPar);
    return candidate.Score - 2.0 * over;
}

void Keep(std::vector<Candidate>& best, Candidate candidate, size_t most, const auto& rank) {
    if (Repeats(*candidate.Level, best)) return;
    // After every equal one, so that earlier tries win ties.
    const auto at =
        std::upper_bound(best.begin(), best.end(), candidate,
                         [&](const Candidate& a, const Candidate& b) { return rank(a) > rank(b); });
    best.insert(at, std::move(candidate));
    if (best.size() > most) best.pop_back();
}

}  // namespace

bool MeetsConstraints(const LevelMeasures& measures, const GenerateOptions& options) {
    return measures.Par && *measures.Par >= options.MinPar && *measures.Par <= options.MaxPar &&
           measures.OrderDependentSwipes == 0 &&
           measures.ShortestSolutions <= options.MaxSolutions && measures.IdleKinds.empty() &&
           measures.StrayWalls.empty();
}

double Score(const LevelMeasures& measures) {
    if (!measures.Par) return 0;
    return *measures.Par + 4.0 * measures.TrapShare() -
           std::log2(static_cast<double>(std::max<uint64_t>(1, measures.ShortestSolutions)));
}

std::vector<Candidate> Generate(const GenerateOptions& options) {
    RandomBoards boards(options.Seed, options.Rows, options.Cols, options.Kinds);
    std::vector<Candidate> pool;
    std::vector<Candidate> kept;
    const auto fitness = [&](const Candidate& c) { return Fitness(c, options); };
    const auto score = [](const Candidate& c) { return c.Score; };
    const auto wanted = static_cast<size_t>(options.Count);
    for (int32_t attempt = 0; attempt < options.Tries; ++attempt) {
        const bool vary = !pool.empty() && boards.Below(2) == 0;
        LevelRef level =
            vary ? boards.Varied(*pool[boards.Below(pool.size())].Level) : boards.Fresh();
        // Most random boards cannot be won; the solver says so before the costlier measures.
        if (!Solve(*level)) continue;
        Candidate candidate{level, MeasureLevel(*level), 0};
        candidate.Score = Score(candidate.Measures);
        if (MeetsConstraints(candidate.Measures, options)) Keep(kept, candidate, wanted, score);
        Keep(pool, std::move(candidate), PoolSize, fitness);
    }
    for (size_t i = 0; i < kept.size(); ++i)
        kept[i].Level->LevelName = "Generated " + std::to_string(i + 1);
    return kept;
}

}  // namespace lockstep
