// Random boards drawn from one seeded generator, by arithmetic of our own rather than the
// standard distributions, whose results differ between standard libraries.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "puzzle/LevelData.h"
#include "puzzle/Types.h"

namespace lockstep {

class RandomBoards {
  public:
    RandomBoards(uint64_t seed, int32_t rows, int32_t cols, std::vector<BlockType> kinds)
        : _random(seed), _rows(rows), _cols(cols), _kinds(std::move(kinds)) {}

    // Both boards road with a random share of the kinds painted, a Start and an End on each.
    LevelRef Fresh();
    // A copy of `level` with one or two cells changed: a cell repainted, or two cells of one
    // board swapped (which moves a Start or an End).
    LevelRef Varied(const LevelData& level);
    // 0 to n - 1.
    size_t Below(size_t n) { return static_cast<size_t>(_random() % n); }

  private:
    double Unit() { return static_cast<double>(_random() >> 11) * 0x1.0p-53; }
    BlockType RandomKind();

    std::mt19937_64 _random;
    int32_t _rows;
    int32_t _cols;
    std::vector<BlockType> _kinds;
};

}  // namespace lockstep
