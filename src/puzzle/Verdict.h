// The result check a piece runs after each of its motions, also when a road has just carried it
// on: whether play goes on, the level is won, or which piece fails.
#pragma once

#include <optional>

#include "puzzle/Types.h"

namespace lockstep {

// The other piece at the moment of the check.
struct OtherPiece {
    enum class State {
        Absent,   // no piece, or one a board without a Start keeps hidden: it takes no part
        Moving,   // its own check, when that motion ends, decides
        Resting,  // on `Cell`
    };
    State Is = State::Absent;
    std::optional<BlockType> Cell;  // the kind it rests on; none once it has left its board
    bool operator==(const OtherPiece&) const = default;

    static constexpr OtherPiece Absent() { return {State::Absent, std::nullopt}; }
    static constexpr OtherPiece Moving() { return {State::Moving, std::nullopt}; }
    static constexpr OtherPiece RestingOn(std::optional<BlockType> cell) {
        return {State::Resting, cell};
    }
};

enum class Verdict { GoOn, Win, SelfFails, OtherFails };

// `self` is the kind of the checking piece's cell, none once it has left its board. Leaving the
// board or landing on None fails a piece whatever the other does; otherwise a piece on End
// wins only beside the other resting on its End, and fails beside it resting anywhere else.
constexpr Verdict CheckResult(std::optional<BlockType> self, OtherPiece other) {
    if (!self || *self == BlockType::None) return Verdict::SelfFails;
    if (other.Is != OtherPiece::State::Resting) return Verdict::GoOn;
    const bool otherOnEnd = other.Cell == BlockType::End;
    if (*self == BlockType::End) return otherOnEnd ? Verdict::Win : Verdict::SelfFails;
    return otherOnEnd ? Verdict::OtherFails : Verdict::GoOn;
}

}  // namespace lockstep
