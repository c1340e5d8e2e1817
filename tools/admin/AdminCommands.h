// The operator's commands on the embedded store or the server, apart from main() so that tests run
// them as the shell would.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace lockstep {

// Runs one command line (without the program's name) and returns its exit status: 0 when done,
// 1 when refused (the message on `err` names what is wrong, and the store is unchanged), 2 for
// bad usage (the usage text goes to `err`).
int RunAdmin(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace lockstep
