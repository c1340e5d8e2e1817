// The operator's command line on a store file in a folder of the test's own, run as the shell
// would run it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "admin/AdminCommands.h"
#include "platform/device/AtomicFile.h"

namespace lockstep::test {

namespace fs = std::filesystem;
using nlohmann::json;
using Lines = std::vector<std::string>;

// Runs operator commands inside the test process and keeps what they print. Run puts the data
// folder in front of the arguments, calls RunAdmin and stores its two streams in out and err,
// replacing those of the command before. The other helpers build on it: Expect checks the exit
// code, Import and List parse out into ids or rows. A test must therefore read err before it runs
// the next command.
inline const fs::path ShippedCatalogue = fs::path(LOCKSTEP_ASSET_DIR) / "levels" / "catalogue.json";

// The smallest complete level: a start and an end on each board, `rows` x `cols` cells.
inline json Level(const std::string& name, int rows = 1, int cols = 2) {
    // The cell at 0, 0 gets block 3, the start, and every other cell block 4, an end: the default
    // 1 x 2 level is 3, 4. Both maps use this same list.
    json cells = json::array();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            cells.push_back({{"RowIndex", r}, {"ColIndex", c}, {"BlockId", r + c == 0 ? 3 : 4}});
    return {{"levelName", name}, {"row", rows},     {"col", cols},      {"map1", cells},
            {"map2", cells},     {"public", false}, {"checked", false}, {"runnable", true}};
}

// One line of a listing, its fields kept as the text that was printed.
struct Listed {
    std::string id;
    std::string name;
    std::string size;
    std::string created;
    std::string damaged;  // "damaged", or empty
};

struct AdminFixture : ::testing::Test {
    fs::path dir;
    fs::path data;  // the data folder the commands use unless told another
    std::string out;
    std::string err;

    void SetUp() override {
        // mkdtemp writes the name it chose over the X's in this string, so the string must be
        // writable and holds the real path afterwards.
        std::string pattern = (fs::temp_directory_path() / "lockstep-admin-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // Only a path so far: the folder does not exist until a command or the test makes it.
        data = dir / "data";
    }
    void TearDown() override { fs::remove_all(dir); }

    int Run(Lines args) {
        // Reads data at each call, so a test that assigns another path to it sends all later
        // commands to another store.
        args.insert(args.begin(), {"--data-dir", data.string()});
        std::ostringstream o;
        std::ostringstream e;
        const int code = RunAdmin(args, o, e);
        out = o.str();
        err = e.str();
        return code;
    }
    void Expect(Lines args, int code = 0) {
        // Copied out first because args is moved from before the failure message is built. The
        // list must not be empty.
        const std::string command = args.front();
        EXPECT_EQ(Run(std::move(args)), code) << command << ": " << err;
    }
    fs::path File(const std::string& name, const std::string& contents) {
        const fs::path file = dir / name;
        WriteFileAtomically(file, contents);
        return file;
    }
    // Imports the levels and gives their new ids in file order.
    Lines Import(const std::vector<json>& levels, bool approve) {
        // A second import in the same test overwrites import.json, which is fine once the first
        // command has ended.
        Lines args = {"import", File("import.json", json(levels).dump()).string()};
        if (approve) args.push_back("--approve");
        Expect(args);
        Lines ids;
        for (const auto& level : Parse(out)) ids.push_back(level.id);
        return ids;
    }
    // Splits each line at its tabs. A line with only four fields leaves damaged empty, which is
    // how callers tell good rows from damaged ones.
    static std::vector<Listed> Parse(const std::string& text) {
        std::vector<Listed> levels;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream fields(line);
            Listed level;
            std::getline(fields, level.id, '\t');
            std::getline(fields, level.name, '\t');
            std::getline(fields, level.size, '\t');
            std::getline(fields, level.created, '\t');
            std::getline(fields, level.damaged, '\t');
            levels.push_back(level);
        }
        return levels;
    }
    std::vector<Listed> List(const std::string& command) {
        Expect({command});
        return Parse(out);
    }
    Lines Names(const std::string& command) {
        Lines names;
        for (const auto& level : List(command)) names.push_back(level.name);
        return names;
    }
};

}  // namespace lockstep::test
