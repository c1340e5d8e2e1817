// The shipped level catalogue: a JSON array of level records in the cloud record format.
#pragma once

#include <filesystem>
#include <vector>

#include "puzzle/LevelData.h"

namespace lockstep {

// Every level of the file, in its order. A file that is not a regular file of at most 16 MB, or
// any record ReadLevelRecord refuses, is refused whole with a std::runtime_error that names the
// file, the level's index and the key.
std::vector<LevelRef> ReadCatalogue(const std::filesystem::path& file);

}  // namespace lockstep
