// Levels as backend records: the grid layout every writer uses, and what the reader takes and
// refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>

#include "TextLevel.h"
#include "puzzle/LevelRecord.h"

namespace lockstep::test {
namespace {

using nlohmann::json;

// The two grids go through EncodeGrid, the writer under test, so the records below have the layout
// that real writers produce.
json Record(const LevelData& level) {
    return {{"levelName", level.LevelName},
            {"row", level.Row},
            {"col", level.Col},
            {"map1", EncodeGrid(level, MapType::Black)},
            {"map2", EncodeGrid(level, MapType::White)},
            {"public", level.Public},
            {"checked", level.Checked},
            {"runnable", level.Runnable}};
}

TEST(LevelRecord, GridsAreWrittenRowMajorAndReadByTheCellsOwnIndices) {
    const LevelRef level = Numbered("n");
    json record = Record(*level);
    ASSERT_EQ(record["map1"].size(), 49u);
    ASSERT_EQ(record["map2"].size(), 49u);
    // Index 8 in a grid seven wide is row 8 / 7 = 1 and column 8 % 7 = 1, and its kind is (1 + 1)
    // % 9 = 2. The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(record["map1"][8], (json{{"RowIndex", 1}, {"ColIndex", 1}, {"BlockId", 2}}));

    // After the shuffle a cell's place in the array says nothing about its position, so a reader
    // that relied on array order would fail below. The fixed seed repeats the same order on each
    // run with a given standard library.
    for (const char* map : {"map1", "map2"}) {
        auto& cells = record[map];
        std::shuffle(cells.begin(), cells.end(), std::mt19937(7));
    }
    const LevelRef read = ReadLevelRecord(record, "shuffled");
    // Both maps hold (r + c) % 9. The far corner, for example, is 12 % 9 = 3.
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c)
            for (MapType map : BothMaps)
                EXPECT_EQ(read->GetFormationCell(map, r, c)->BlockId, (r + c) % 9);
}

TEST(LevelRecord, WhatTheReaderTakesAndRefuses) {
    const json good = Record(*Numbered("n"));
    struct Case {
        const char* name;
        // Changes the record in place; the loop below hands it a fresh copy for each case.
        std::function<void(json&)> change;
        const char* refusal;  // null: read
    };
    // Each case breaks one thing and leaves the rest valid, so the expected refusal has a single
    // cause. "position twice" overwrites cell 1 with cell 0, which keeps the count at 49 and gets
    // past the size check to the duplicate check. "cell outside" uses row 7, the first index
    // beyond a grid of seven rows. A missing or mistyped name is the one defect that is tolerated.
    const std::vector<Case> cases{
        {"empty Black map", [](json& r) { r["map1"] = json::array(); }, "\"map1\" has 0 cells"},
        {"missing name", [](json& r) { r.erase("levelName"); }, nullptr},
        {"name not a string", [](json& r) { r["levelName"] = 5; }, nullptr},
        {"missing row", [](json& r) { r.erase("row"); }, "\"row\" is missing"},
        {"flag not a boolean", [](json& r) { r["public"] = 1; }, "\"public\" is not a boolean"},
        {"map not an array", [](json& r) { r["map2"] = json::object(); },
         "\"map2\" is not an array"},
        {"White map shorter", [](json& r) { r["map2"].erase(r["map2"].begin()); },
         "\"map2\" has 48 cells"},
        {"White map longer", [](json& r) { r["map2"].push_back(r["map2"][0]); },
         "\"map2\" has 50 cells"},
        // A board the game cannot draw, and one that would cost every client its memory before
        // a single cell was looked at.
        {"eight rows", [](json& r) { r["row"] = 8; }, "\"row\" must be 1 to 7"},
        {"huge", [](json& r) { r["col"] = 10000; }, "\"col\" must be 1 to 7"},
        {"no columns", [](json& r) { r["col"] = 0; }, "\"col\" must be 1 to 7"},
        {"unknown kind", [](json& r) { r["map2"][5]["BlockId"] = 9; }, "not a block kind"},
        {"negative kind", [](json& r) { r["map1"][5]["BlockId"] = -1; }, "not a block kind"},
        {"position twice", [](json& r) { r["map1"][1] = r["map1"][0]; }, "repeats the position"},
        {"cell outside", [](json& r) { r["map1"][0]["RowIndex"] = 7; }, "outside the grid"},
        {"cell member missing", [](json& r) { r["map1"][3].erase("BlockId"); }, "map1[3].BlockId"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json record = good;
        c.change(record);
        // A null refusal has to be handled before the search further down, because find() must not
        // be given a null pointer.
        if (!c.refusal) {
            EXPECT_NO_THROW(ReadLevelRecord(record, "record x"));
            continue;
        }
        try {
            ReadLevelRecord(record, "record x");
            // Reached only if the reader accepted a bad record. It records the failure without
            // throwing, so the remaining cases still run.
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& e) {
            // The message must name the record as well as the defect, so that someone reading a
            // log can tell which of many records was refused.
            EXPECT_NE(std::string(e.what()).find("record x"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
        }
    }
    // The table only shows that a nameless record is read; this pins what the name becomes.
    json nameless = good;
    nameless.erase("levelName");
    EXPECT_EQ(ReadLevelRecord(nameless, "")->LevelName, "");
}

TEST(LevelRecord, ANameIsCountedInCharactersNotBytes) {
    EXPECT_TRUE(IsValidLevelName(""));
    EXPECT_TRUE(IsValidLevelName(std::string(24, 'a')));
    EXPECT_FALSE(IsValidLevelName(std::string(25, 'a')));
    std::string chinese;
    // The loop builds 24 characters in 72 bytes, so a limit on bytes would refuse this name.
    // Adding "x" makes 25 characters and goes over the limit.
    for (int i = 0; i < 24; ++i) chinese += "\xe5\x85\xb3";  // 关, three bytes
    EXPECT_TRUE(IsValidLevelName(chinese));
    EXPECT_FALSE(IsValidLevelName(chinese + "x"));
    // A name stored before the limit is still read.
    json record = Record(*Numbered("n"));
    // The reader does not apply IsValidLevelName: 40 characters are over the limit of 24 and still
    // come back whole.
    record["levelName"] = std::string(40, 'n');
    EXPECT_EQ(ReadLevelRecord(record, "")->LevelName.size(), 40u);
}

}  // namespace
}  // namespace lockstep::test
