// The level generator's commands, apart from main() so that tests run them as the shell would.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace lockstep {

// Runs one command line (without the program's name) and returns its exit status: 0 when done,
// 1 when a file is refused or no level meets the constraints (what is wrong goes to `err`), 2 for
// bad usage (the usage text goes to `err`).
int RunLevelgen(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace lockstep
