// The shipped level catalogue: a JSON array of level records in the cloud record format.
#pragma once

#include <filesystem>
#include <vector>

#include "puzzle/LevelData.h"

namespace lockstep {

// Every level of the file, in its order. A file that cannot be read, or any record that is not
// a complete level (each key of the right type, each grid Row x Col cells filling every position
// once, each kind a BlockType), is refused whole with a std::runtime_error that names the file,
// the level's index and the key.
std::vector<LevelRef> ReadCatalogue(const std::filesystem::path& file);

}  // namespace lockstep
