// lockstep-levelgen: random levels that meet constraints, and the review of a catalogue file.
#include <iostream>

#include "levelgen/LevelgenCommands.h"

int main(int argc, char** argv) {
    return lockstep::RunLevelgen({argv + 1, argv + argc}, std::cout, std::cerr);
}
