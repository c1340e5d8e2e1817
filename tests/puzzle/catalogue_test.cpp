// The catalogue file reader: a good file read cell by cell, malformed ones refused by name.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "puzzle/CatalogueFile.h"

namespace lockstep {
namespace {

using nlohmann::json;

// Two levels; the second lists its cells backwards, which the reader must not mind.
json GoodCatalogue() {
    // Builds one grid in row-major order, turning a running index into a position by division and
    // remainder. With 2 rows and 3 columns, index 5 becomes row 5 / 3 = 1 and column 5 % 3 = 2.
    // Backwards starts at index 5 and ends at 0, so the same six positions come out in reverse.
    auto grid = [](int rows, int cols, int kind, bool backwards) {
        json cells = json::array();
        for (int i = 0; i < rows * cols; ++i) {
            const int at = backwards ? rows * cols - 1 - i : i;
            cells.push_back({{"RowIndex", at / cols}, {"ColIndex", at % cols}, {"BlockId", kind}});
        }
        return cells;
    };
    json first = {{"levelName", "Tiny"},
                  {"row", 2},
                  {"col", 3},
                  {"map1", grid(2, 3, 2, false)},
                  {"map2", grid(2, 3, 1, false)},
                  {"public", true},
                  {"checked", true},
                  {"runnable", false}};
    first["map1"][4]["BlockId"] = 3;  // (1, 1) is the Start
    // Assigning a json value copies it deeply, so the changes to the second level leave the first
    // as it is. Its size, flags and map2 stay equal to the first level's.
    json second = first;
    second["levelName"] = "Backwards";
    // The whole grid is replaced, so the Start set above is gone from this level. Kind 4 differs
    // from the first level's 2, which lets a test tell the two levels' cells apart.
    second["map1"] = grid(2, 3, 4, true);
    second["map1"][0]["BlockId"] = 5;  // listed first, placed at (1, 2)
    return json::array({first, second});
}

// Parameterised tests have a '/' in their names.
std::string UniqueName() {
    // GoogleTest has a current test only while one is running. The call works here because the
    // fixture, whose member initialiser uses this name, is constructed as part of its test.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // A '/' left in the name would make the path point into a directory that does not exist.
    std::replace(name.begin(), name.end(), '/', '_');
    // The process id keeps test programs running at the same time from sharing a file, and the
    // test name does the same for tests within one process.
    return "catalogue_test_" + std::to_string(::getpid()) + "_" + name + ".json";
}

struct CatalogueFile : ::testing::Test {
    std::filesystem::path file = std::filesystem::temp_directory_path() / UniqueName();
    // The stream is a temporary, destroyed at the end of the statement, so the text is flushed and
    // the file closed before a test reads it.
    void Write(const std::string& text) { std::ofstream(file) << text; }
    // Removing a path that does not exist just returns false, so a test that never created the
    // file passes through here as well. The same call also removes the pipe one test makes.
    void TearDown() override { std::filesystem::remove(file); }
};

TEST_F(CatalogueFile, ReadsEveryLevelWithItsFlagsAndEachCellAtItsOwnPosition) {
    Write(GoodCatalogue().dump());
    const auto levels = ReadCatalogue(file);
    ASSERT_EQ(levels.size(), 2u);
    const LevelData& tiny = *levels[0];
    EXPECT_EQ(tiny.LevelName, "Tiny");
    EXPECT_EQ(tiny.Row, 2);
    EXPECT_EQ(tiny.Col, 3);
    EXPECT_TRUE(tiny.Public);
    EXPECT_TRUE(tiny.Checked);
    EXPECT_FALSE(tiny.Runnable);
    // Black reads from map1 and White from map2: map1 was filled with kind 2 and map2 with kind 1,
    // so mixing up the grids would show here.
    EXPECT_EQ(tiny.GetFormationCell(MapType::Black, 1, 1)->BlockId, 3);
    EXPECT_EQ(tiny.GetFormationCell(MapType::Black, 0, 2)->BlockId, 2);
    EXPECT_EQ(tiny.GetFormationCell(MapType::White, 1, 2)->BlockId, 1);
    const LevelData& backwards = *levels[1];
    // The cell of kind 5 comes first in the list but carries position (1, 2). A reader that placed
    // cells by list order would put it at (0, 0), where kind 4 is expected.
    EXPECT_EQ(backwards.GetFormationCell(MapType::Black, 1, 2)->BlockId, 5);
    EXPECT_EQ(backwards.GetFormationCell(MapType::Black, 0, 0)->BlockId, 4);
    EXPECT_EQ(backwards.GetFormationCell(MapType::Black, 1, 2)->RowIndex, 1);
}

TEST_F(CatalogueFile, ALevelWithoutANameIsReadWithoutOne) {
    json catalogue = GoodCatalogue();
    catalogue[1].erase("levelName");
    Write(catalogue.dump());
    EXPECT_EQ(ReadCatalogue(file).at(1)->LevelName, "");
}

// One row of the table below. The spoil function changes a freshly built good catalogue in place,
// so each row holds a single fault and does not depend on the others.
struct Malformed {
    const char* what;
    std::function<void(json&)> spoil;
    const char* named;  // the part of the message that says where
};

struct MalformedCatalogue : CatalogueFile, ::testing::WithParamInterface<Malformed> {};

// Spoils a good catalogue, writes it and expects a std::runtime_error whose message holds both the
// file's path and the row's text. An exception of another type is not caught here and fails the
// test through GoogleTest.
TEST_P(MalformedCatalogue, IsRefusedNamingTheFileTheLevelAndTheKey) {
    json catalogue = GoodCatalogue();
    GetParam().spoil(catalogue);
    Write(catalogue.dump());
    try {
        ReadCatalogue(file);
        FAIL() << "read a catalogue with " << GetParam().what;
    } catch (const std::runtime_error& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(file.string()), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().named), std::string::npos) << message;
    }
}

// Levels and cells are counted from 0 in the expected messages. The first level is 2 by 3, so a
// ColIndex of 3 is the first column outside it. Moving map1[1] from (0, 1) to (0, 0) keeps the
// count at six cells but collides with map1[0], so a check of the count alone would miss it.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedCatalogue,
    ::testing::Values(
        Malformed{"no array", [](json& c) { c = c[0]; }, "not an array"},
        Malformed{"a record that is no object", [](json& c) { c[1] = 7; },
                  "level 1 is not an object"},
        Malformed{"no row", [](json& c) { c[1].erase("row"); }, "level 1: \"row\" is missing"},
        Malformed{"a text col", [](json& c) { c[0]["col"] = "3"; }, "level 0: \"col\" is not"},
        Malformed{"a zero row", [](json& c) { c[0]["row"] = 0; }, "level 0: \"row\""},
        Malformed{"a number flag", [](json& c) { c[1]["checked"] = 1; },
                  "level 1: \"checked\" is not"},
        Malformed{"no map2", [](json& c) { c[0].erase("map2"); }, "level 0: \"map2\" is missing"},
        Malformed{"a short grid", [](json& c) { c[1]["map2"].erase(5); },
                  "level 1: \"map2\" has 5 cells"},
        Malformed{"a cell outside the grid", [](json& c) { c[0]["map1"][2]["ColIndex"] = 3; },
                  "level 0: \"map1[2]\" lies outside"},
        Malformed{"a cell without its kind", [](json& c) { c[0]["map2"][1].erase("BlockId"); },
                  "level 0: \"map2[1].BlockId\" is missing"},
        Malformed{"an unknown kind", [](json& c) { c[1]["map1"][3]["BlockId"] = 9; },
                  "level 1: \"map1[3].BlockId\" is not a block kind"},
        Malformed{"a board larger than the game draws",
                  [](json& c) {
                      // Both sizes are too large and the grids still hold six cells, yet the
                      // expected message names the row. The sizes therefore have to be checked
                      // before the cells are counted.
                      c[0]["row"] = 8;
                      c[0]["col"] = 8;
                  },
                  "level 0: \"row\" must be 1 to 7"},
        Malformed{"a position listed twice", [](json& c) { c[0]["map1"][1]["ColIndex"] = 0; },
                  "level 0: \"map1[1]\" repeats the position (0, 0)"}));

// The text stops where a value should follow. The JSON library's own exceptions do not derive from
// std::runtime_error, so the reader has to turn a parse error into one for this to pass.
TEST_F(CatalogueFile, TextThatIsNoJsonIsRefused) {
    Write("[{\"levelName\": ");
    EXPECT_THROW(ReadCatalogue(file), std::runtime_error);
}

// Opening a pipe for reading normally blocks until something opens it for writing. Nothing does
// here, so a reader that opened it that way would hang the test instead of failing it.
TEST_F(CatalogueFile, APipeInPlaceOfTheFileIsRefusedWithoutWaitingForAWriter) {
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    try {
        ReadCatalogue(file);
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("is not a regular file"), std::string::npos);
    }
}

// The fixture's path gets a suffix that no test writes, and the message must carry the path as it
// was asked for, suffix included.
TEST_F(CatalogueFile, AMissingFileIsRefusedByName) {
    try {
        ReadCatalogue(file.string() + ".absent");
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(".absent: cannot be opened"), std::string::npos);
    }
}

}  // namespace
}  // namespace lockstep
