// Sets up one run of the game from the command line and runs it to its end.
#pragma once

#include "Options.h"

namespace lockstep {

// Exit statuses of the program.
enum ExitStatus : int {
    ExitOk = 0,
    ExitFailure = 1,
    ExitBadOptions = 2,
    ExitBadScript = 3,
};

// Runs the game; throws OptionsError for option values that cannot be used (a script that cannot
// be read), ScriptError for a script command that cannot be carried out, std::runtime_error for
// anything else (a trace or screenshot that cannot be written).
ExitStatus RunGame(const Options& options);

}  // namespace lockstep
