// How the values of the pure rules read in a failed expectation.
#pragma once

#include <ostream>

#include "puzzle/Motion.h"
#include "puzzle/Rules.h"
#include "puzzle/Verdict.h"

namespace lockstep {

// GoogleTest finds PrintTo by argument-dependent lookup, so these overloads must stay in the
// namespace of the types they print.
inline void PrintTo(BlockType kind, std::ostream* out) {
    *out << NameOf(kind);
}
inline void PrintTo(SwipeOutcome outcome, std::ostream* out) {
    // Indexed by the enum's value, so the names must keep the enumerators' order, and a new
    // enumerator needs an entry here or the read runs past the end.
    constexpr const char* Names[] = {"Continue", "Win", "Fail", "Loop"};
    *out << Names[static_cast<int>(outcome)];
}
inline void PrintTo(const GridCell& cell, std::ostream* out) {
    *out << "(" << cell.Row << ", " << cell.Col << ")";
}
inline void PrintTo(const RestState& rest, std::ostream* out) {
    *out << "Black ";
    PrintTo(rest.Black, out);
    *out << " White ";
    PrintTo(rest.White, out);
}
inline void PrintTo(MotionKind kind, std::ostream* out) {
    constexpr const char* Names[] = {"Step", "Bump", "Off"};
    *out << Names[static_cast<int>(kind)];
}
inline void PrintTo(const GridOffset& offset, std::ostream* out) {
    *out << "(" << offset.Rows << " rows, " << offset.Cols << " cols)";
}
// The target is optional; without one only the kind is printed.
inline void PrintTo(const Motion& motion, std::ostream* out) {
    PrintTo(motion.Kind, out);
    if (motion.Target) {
        *out << " to ";
        PrintTo(*motion.Target, out);
    }
}
inline void PrintTo(Verdict verdict, std::ostream* out) {
    constexpr const char* Names[] = {"GoOn", "Win", "SelfFails", "OtherFails"};
    *out << Names[static_cast<int>(verdict)];
}
// The cell is printed for a resting piece alone, and one resting without a cell reads "Resting on
// no cell".
inline void PrintTo(const OtherPiece& other, std::ostream* out) {
    constexpr const char* Names[] = {"Absent", "Moving", "Resting"};
    *out << Names[static_cast<int>(other.Is)];
    if (other.Is == OtherPiece::State::Resting)
        *out << " on " << (other.Cell ? NameOf(*other.Cell) : "no cell");
}

}  // namespace lockstep
