// lockstep: the game's program. See the README for its options, scripts and traces.
#include <iostream>
#include <vector>

#include "Game.h"
#include "Options.h"
#include "platform/script/ScriptDriver.h"

int main(int argc, char** argv) {
    using namespace lockstep;
    Options options;
    try {
        options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const OptionsError& e) {
        // Only a command line that does not parse gets the usage text as well; options refused
        // later, by RunGame, get the message alone.
        std::cerr << "lockstep: " << e.what() << '\n' << Usage;
        return ExitBadOptions;
    }
    if (options.Help) {
        std::cout << Usage;
        return ExitOk;
    }
    if (options.Version) {
        std::cout << "lockstep " LOCKSTEP_VERSION "\n";
        return ExitOk;
    }
    // Handlers are tried in order, so the general one stands last: placed first, it would also
    // catch any listed type derived from std::exception and lose its own exit code.
    try {
        return RunGame(options);
    } catch (const OptionsError& e) {
        std::cerr << "lockstep: " << e.what() << '\n';
        return ExitBadOptions;
    } catch (const ScriptError& e) {
        std::cerr << "lockstep: " << e.what() << '\n';
        return ExitBadScript;
    } catch (const std::exception& e) {
        std::cerr << "lockstep: " << e.what() << '\n';
        return ExitFailure;
    }
}
