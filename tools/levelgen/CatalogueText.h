// Levels written as a catalogue file is laid out by hand: one record after another, each board
// one row of cells a line, so generated records paste straight into it.
#pragma once

#include <string>
#include <vector>

#include "puzzle/LevelData.h"

namespace lockstep {

// A JSON array of the levels as published records (public, checked and runnable).
std::string CatalogueText(const std::vector<LevelRef>& levels);

}  // namespace lockstep
