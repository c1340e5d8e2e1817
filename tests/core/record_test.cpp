// Levels as backend records: the grid layout every writer uses, and what the reader takes and
// refuses.
#include <algorithm>
#include <random>

#include "core/Fixture.h"
#include "core/Launch.h"
#include "puzzle/LevelRecord.h"

namespace lockstep::test {
namespace {

using nlohmann::json;

// A 7 x 7 level whose cells tell their position: kind (row + col) % 9.
LevelRef Numbered(const std::string& name) {
    std::vector<std::string> rows(7, std::string(7, '_'));
    const std::string kinds = "_#.SE<>^v";
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c) rows[r][c] = kinds[(r + c) % 9];
    return MakeLevel(rows, rows, name);
}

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

struct Writers : ::testing::Test {
    TempFolder folder;
    std::unique_ptr<Launch> launch;
    void SetUp() override {
        launch = std::make_unique<Launch>(folder.path / "data", fs::path());
        launch->Start();
        ASSERT_TRUE(launch->Released());
    }
    CloudObject Stored(const std::string& id) { return launch->Read("LevelData", id); }
};

TEST_F(Writers, CreateLinksTheRecordAndUpdateWritesOnlyGridsAndFlags) {
    const LevelRef level = Numbered("mine");
    launch->Wait(PlayerData::CreateLevelData(level));
    ASSERT_FALSE(level->ObjectId.empty());
    EXPECT_EQ(PlayerData::EditorLevelDatas.back(), level);
    const auto linked = PlayerData::CurrentUser->GetObjects("editorLevelDatas");
    ASSERT_FALSE(linked.empty());
    EXPECT_EQ(linked.back().ObjectId(), level->ObjectId);
    EXPECT_EQ(GameStar::AnalysisLevelData(Stored(level->ObjectId))->LevelName, "mine");

    level->LevelName = "renamed";
    level->Runnable = true;
    level->GetFormationCell(MapType::Black, 0, 0)->BlockId = 1;
    launch->Wait(PlayerData::UpdateLevelData(level));
    const LevelRef stored = GameStar::AnalysisLevelData(Stored(level->ObjectId));
    EXPECT_EQ(stored->LevelName, "mine");
    EXPECT_TRUE(stored->Runnable);
    EXPECT_EQ(stored->GetFormationCell(MapType::Black, 0, 0)->BlockId, 1);
    EXPECT_EQ(stored->ObjectId, level->ObjectId);
}

TEST_F(Writers, SendingMakesAPublicCopyAndLeavesTheLevelAsItWas) {
    const LevelRef level = Numbered("sent");
    launch->Wait(PlayerData::CreateLevelData(level));
    const std::string own = level->ObjectId;
    for (int i = 0; i < 2; ++i) launch->Wait(PlayerData::SendToServer(level));
    EXPECT_EQ(level->ObjectId, own);
    EXPECT_FALSE(level->Public);
    CloudQuery pending;
    pending.ClassName = "LevelData";
    pending.EqualTo = {{"public", true}, {"checked", false}};
    const auto copies = launch->Wait(launch->store.Find(pending));
    ASSERT_EQ(copies.size(), 2u);
    for (const auto& copy : copies) EXPECT_NE(copy.ObjectId(), own);
    EXPECT_EQ(Stored(own).Get("public"), false);
    EXPECT_EQ(PlayerData::EditorLevelDatas.size(), 1u);
}

TEST_F(Writers, WritingBackEveryLevelGoesOneAfterTheOther) {
    launch->Wait(PlayerData::UpdateAllLevelData());
    EXPECT_EQ(launch->Calls().back(), "query LevelData");  // nothing to write
    for (const char* name : {"a", "b"}) launch->Wait(PlayerData::CreateLevelData(Numbered(name)));
    for (auto& level : PlayerData::EditorLevelDatas) level->Runnable = true;
    const size_t before = launch->Calls().size();
    launch->Wait(PlayerData::UpdateAllLevelData());
    const auto calls = launch->Calls();
    EXPECT_EQ(std::vector<std::string>(calls.begin() + before, calls.end()),
              (std::vector<std::string>{"save LevelData", "save LevelData"}));
    for (auto& level : PlayerData::EditorLevelDatas)
        EXPECT_EQ(Stored(level->ObjectId).Get("runnable"), true);
}

}  // namespace
}  // namespace lockstep::test
