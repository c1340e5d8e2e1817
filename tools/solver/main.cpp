// lockstep-solver CATALOGUE: a shortest solution of every level of a catalogue file, or
// "unsolvable". Exits 1 when a level is unsolvable, 2 when the file is refused.
#include <exception>
#include <iostream>
#include <string_view>

#include "puzzle/CatalogueFile.h"
#include "puzzle/Solver.h"

constexpr const char* Usage =
    "usage: lockstep-solver CATALOGUE\n"
    "       lockstep-solver --help | --version\n";

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << Usage;
        return 2;
    }
    const std::string_view arg = argv[1];
    if (arg == "--help" || arg == "--version") {
        std::cout << (arg == "--help" ? Usage : "lockstep-solver " LOCKSTEP_VERSION "\n");
        return 0;
    }
    try {
        int status = 0;
        for (const auto& level : lockstep::ReadCatalogue(argv[1])) {
            const auto solution = lockstep::Solve(*level);
            std::cout << level->LevelName << ": "
                      << (solution ? lockstep::FormatSwipes(*solution) : "unsolvable") << '\n';
            if (!solution) status = 1;
        }
        return status;
    } catch (const std::exception& error) {
        std::cerr << "lockstep-solver: " << error.what() << '\n';
        return 2;
    }
}
