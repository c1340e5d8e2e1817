// The shipped catalogue and the solution of each of its levels.
#pragma once

#include <cstdint>
#include <vector>

#include "puzzle/CatalogueFile.h"

namespace lockstep::test {

struct Shipped {
    const char* name;
    const char* solution;
};

// In catalogue order; kept out of the records so that players cannot read them.
inline constexpr Shipped Solutions[] = {
    {"First Steps", "U U R"},
    {"Bump", "R U R"},
    {"Parting Ways", "U R U R"},
    {"Stepping Stones", "R U U R"},
    {"Brink", "R U R D D L L"},
    {"Drift", "R U L U U L"},
    {"Conveyor", "D D R U U L L"},
    {"Updraft", "R R U U U L D L"},
    {"Waterfall", "R U R D D U R U"},
    {"Roundabout", "D U U D R R R D"},
    {"Crosscurrent", "R U U U L U R U R"},
    {"Far Shore", "U U R R D D D R R D"},
    {"Crosswinds", "U U R R D D R D D D L"},
    {"Weathervane", "U U L R D U U R L D L"},
    {"Lockstep", "D D R D R L L D R R D D"},
};

// The largest board the game screen shows in full, rows and columns alike.
inline constexpr int32_t LargestBoard = 7;

inline const std::vector<LevelRef>& Catalogue() {
    static const std::vector<LevelRef> levels =
        ReadCatalogue(LOCKSTEP_ASSET_DIR "/levels/catalogue.json");
    return levels;
}

}  // namespace lockstep::test
