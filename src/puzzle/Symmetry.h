// Levels that play alike: the same boards seen in a mirror, turned by quarters, or with the two
// boards swapped. A player solves any of them with the same swipes turned along, so the operator
// treats them as one level.
#pragma once

#include <optional>
#include <string>

#include "puzzle/LevelData.h"

namespace lockstep {

// How one level's boards are made from another's: first mirrored left to right, then turned
// clockwise by quarters, then the boards swapped. Roads' arrows turn with the board.
struct Likeness {
    bool Mirrored = false;
    int QuarterTurns = 0;  // 0 to 3
    bool Swapped = false;
    bool operator==(const Likeness&) const = default;
};

// The level `of` made by `how`: the size turns with the boards. A position never filled reads
// as None.
LevelRef Transformed(const LevelData& of, Likeness how);

// The simplest likeness that makes `level` out of `original`, or none when no turn, mirror or
// swap does. Cells never filled read as None, so an unfilled grid matches a grid of gaps.
std::optional<Likeness> LikenessOf(const LevelData& level, const LevelData& original);

// In words for the operator: "same", "mirror", "turned a quarter", "turned half", "turned three
// quarters", "boards swapped", joined by ", " in that order.
std::string Describe(Likeness how);

}  // namespace lockstep
