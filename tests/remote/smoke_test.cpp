// The server's own check script, as an operator runs it against a new server: every answer is the
// one expected, and what it prints holds no session token or key.
#include <sys/wait.h>

#include <fstream>
#include <regex>

#include "remote/Remote.h"

namespace lockstep::test {
namespace {

TEST(Smoke, TheCheckScriptPassesAndPrintsNoSecret) {
    REQUIRE_SERVER();
    const ServerBack back;
    TempFolder folder;
    const fs::path out = folder.path / "smoke.out";
    const std::string command =
        std::string("'") + LOCKSTEP_SERVER_DIR + "/smoke.sh' >'" + out.string() + "' 2>&1";
    const int raw = std::system(command.c_str());
    std::ifstream in(out);
    const std::string printed{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 0) << printed;
    EXPECT_NE(printed.find("every answer was the expected one"), std::string::npos) << printed;
    // Parse Server's session tokens are "r:" and 32 hexadecimal digits.
    EXPECT_FALSE(std::regex_search(printed, std::regex("r:[0-9a-f]{32}"))) << printed;
    for (const char* key : {"LOCKSTEP_TEST_APP_KEY", "LOCKSTEP_MASTER_KEY"})
        EXPECT_EQ(printed.find(Env(key)), std::string::npos) << key;
}

}  // namespace
}  // namespace lockstep::test
