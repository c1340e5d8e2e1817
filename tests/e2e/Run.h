// Runs the game's program with a script and collects its exit status, trace and error output;
// runs the operator's tool on the same data folder.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace lockstep::e2e {

struct Outcome {
    int status = -1;
    std::vector<nlohmann::json> trace;
    std::string errors;

    // The events named `ev`, in order.
    std::vector<nlohmann::json> Events(const std::string& ev) const {
        std::vector<nlohmann::json> found;
        for (const auto& line : trace)
            if (line["ev"] == ev) found.push_back(line);
        return found;
    }
};

inline std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The test's own folder under the build tree's temporary area; `fresh` empties it first.
inline std::filesystem::path TestDir(bool fresh = true) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto dir = std::filesystem::temp_directory_path() / "lockstep-e2e" /
               (std::string(info->test_suite_name()) + "." + info->name());
    if (fresh) std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// How many levels the game ships with; a level published later comes after them.
inline constexpr int ShippedLevels = 100;

// The first shipped level won, which unlocks the second.
inline constexpr const char* WinFirstLevel = R"(wait 2.2
click-row UIHome/LevelScroll 0 EnterButton
# a new player's first level shows the guide: 58 frames and its click's 2 make one second
frames 58
click UIGuide
swipe up
wait 0.3
swipe up
wait 0.3
swipe right
wait 2
quit
)";

enum class Launch { Fresh, Again };

// Runs `lockstep --headless --trace - --script FILE` plus `extra` options; the trace comes from
// standard output. The data folder is the test's own, emptied first unless `Launch::Again`.
inline Outcome RunGame(const std::string& script, const std::string& extra = "",
                       Launch launch = Launch::Fresh) {
    const auto dir = TestDir(launch == Launch::Fresh);
    std::ofstream(dir / "script.txt") << script;
    const std::string command = std::string("'") + LOCKSTEP_PROGRAM + "' --headless --data-dir '" +
                                (dir / "data").string() + "' --script '" +
                                (dir / "script.txt").string() + "' --trace - " + extra + " >'" +
                                (dir / "trace.jsonl").string() + "' 2>'" +
                                (dir / "errors.txt").string() + "'";
    Outcome run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::istringstream lines(Slurp(dir / "trace.jsonl"));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) run.trace.push_back(nlohmann::json::parse(line));
    run.errors = Slurp(dir / "errors.txt");
    return run;
}

// Runs lockstep-admin on the test's data folder; its standard output.
inline std::string Admin(const std::string& arguments) {
    const auto out = TestDir(false) / "admin.txt";
    const std::string command = std::string("'") + LOCKSTEP_ADMIN + "' --data-dir '" +
                                (TestDir(false) / "data").string() + "' " + arguments + " >'" +
                                out.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return Slurp(out);
}

// A store of the test's own holding only the levels of `catalogue`: the recorded tour was made
// on the fifteen levels the game first shipped with and ends at the last one's dialog, so it
// plays on those alone, not on the catalogue that grew after them.
inline void HoldOnlyTheTourLevels(const std::filesystem::path& catalogue) {
    TestDir();
    Admin("init --empty");
    Admin("import '" + catalogue.string() + "' --approve");
}

}  // namespace lockstep::e2e
