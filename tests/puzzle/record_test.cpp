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
    EXPECT_EQ(record["map1"][8], (json{{"RowIndex", 1}, {"ColIndex", 1}, {"BlockId", 2}}));

    for (const char* map : {"map1", "map2"}) {
        auto& cells = record[map];
        std::shuffle(cells.begin(), cells.end(), std::mt19937(7));
    }
    const LevelRef read = ReadLevelRecord(record, "shuffled");
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c)
            for (MapType map : BothMaps)
                EXPECT_EQ(read->GetFormationCell(map, r, c)->BlockId, (r + c) % 9);
}

TEST(LevelRecord, WhatTheReaderTakesAndRefuses) {
    const json good = Record(*Numbered("n"));
    struct Case {
        const char* name;
        std::function<void(json&)> change;
        const char* refusal;  // null: read
    };
    const std::vector<Case> cases{
        {"empty Black map", [](json& r) { r["map1"] = json::array(); }, nullptr},
        {"missing name", [](json& r) { r.erase("levelName"); }, nullptr},
        {"name not a string", [](json& r) { r["levelName"] = 5; }, nullptr},
        {"missing row", [](json& r) { r.erase("row"); }, "\"row\" is missing"},
        {"flag not a boolean", [](json& r) { r["public"] = 1; }, "\"public\" is not a boolean"},
        {"map not an array", [](json& r) { r["map2"] = json::object(); },
         "\"map2\" is not an array"},
        {"White map shorter", [](json& r) { r["map2"].erase(r["map2"].begin()); }, "fewer cells"},
        {"cell outside", [](json& r) { r["map1"][0]["RowIndex"] = 7; }, "outside the grid"},
        {"cell member missing", [](json& r) { r["map1"][3].erase("BlockId"); }, "map1[3].BlockId"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json record = good;
        c.change(record);
        if (!c.refusal) {
            EXPECT_NO_THROW(ReadLevelRecord(record, "record x"));
            continue;
        }
        try {
            ReadLevelRecord(record, "record x");
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("record x"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
        }
    }
    json empty = good;
    empty["map1"] = json::array();
    EXPECT_FALSE(ReadLevelRecord(empty, "")->HasGrids());
    json nameless = good;
    nameless.erase("levelName");
    EXPECT_EQ(ReadLevelRecord(nameless, "")->LevelName, "");
}

}  // namespace
}  // namespace lockstep::test
