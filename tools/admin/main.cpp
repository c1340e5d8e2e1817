// lockstep-admin: the operator's command line for the embedded store or the server; `--help`
// lists the commands.
#include <iostream>

#include "admin/AdminCommands.h"

int main(int argc, char** argv) {
    return lockstep::RunAdmin({argv + 1, argv + argc}, std::cout, std::cerr);
}
