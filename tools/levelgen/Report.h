// The review of a catalogue file: each level's measures and the difficulty curve.
#pragma once

#include <filesystem>
#include <ostream>

namespace lockstep {

// One line a level (position from 1, name, size, measures), then par by position as a bar
// chart, then the mean par of each chapter when the records carry a "chapter" field, of each
// block of 15 otherwise. Throws std::runtime_error for a file the catalogue reader refuses.
void WriteReport(const std::filesystem::path& file, std::ostream& out);

}  // namespace lockstep
