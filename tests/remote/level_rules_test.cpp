// The server's check of the levels players save: only a level the game can build is stored,
// judged as it will be stored (an update is merged with the record), and a body too large for
// any level is refused before it is read.
#include "remote/Remote.h"

namespace lockstep::test {
namespace {

using nlohmann::json;

// Parse Server's code for a value of the wrong kind, what a refused level is answered with.
constexpr int NotALevel = 111;

json Cells(int row, int col, int block = 0) {
    json cells = json::array();
    for (int r = 0; r < row; ++r)
        for (int c = 0; c < col; ++c)
            cells.push_back({{"RowIndex", r}, {"ColIndex", c}, {"BlockId", block}});
    return cells;
}

json Level(int row, int col) {
    json level = TinyLevel(Unique("rules"), false, false);
    level["row"] = row;
    level["col"] = col;
    level["map1"] = Cells(row, col);
    level["map2"] = Cells(row, col);
    return level;
}

struct LevelRules : ::testing::Test {
    std::string token;

    void SetUp() override {
        REQUIRE_SERVER();
        token = SignedUp();
    }
    Answer Create(const json& level) {
        return AsClient("POST", "/classes/LevelData", level.dump(), token);
    }
    std::string Created(const json& level) {
        const Answer answer = Create(level);
        EXPECT_EQ(answer.status, 201) << answer.body.dump();
        return answer.body.value("objectId", "");
    }
    Answer Update(const std::string& id, const json& change) {
        return AsClient("PUT", "/classes/LevelData/" + id, change.dump(), token);
    }
};

TEST_F(LevelRules, OnlyALevelTheGameCanBuildIsMade) {
    const auto with = [](std::function<void(json&)> change) {
        json level = Level(2, 3);
        change(level);
        return level;
    };
    const struct {
        const char* what;
        json level;
    } refused[] = {
        {"8 x 8", Level(8, 8)},
        {"10000 rows of one cell", with([](json& l) { l["row"] = 10000; })},
        {"no rows", Level(0, 3)},
        {"a fractional size", with([](json& l) { l["col"] = 2.5; })},
        {"a size as text", with([](json& l) { l["row"] = "2"; })},
        {"no size", with([](json& l) { l.erase("col"); })},
        {"a cell missing", with([](json& l) { l["map1"].erase(5); })},
        {"a cell too many", with([](json& l) { l["map2"].push_back(l["map2"][0]); })},
        {"a position twice", with([](json& l) { l["map1"][1] = l["map1"][0]; })},
        {"a cell outside", with([](json& l) { l["map2"][5]["ColIndex"] = 3; })},
        {"a negative index", with([](json& l) { l["map1"][0]["RowIndex"] = -1; })},
        {"block 9", with([](json& l) { l["map1"][2]["BlockId"] = 9; })},
        {"block -1", with([](json& l) { l["map2"][2]["BlockId"] = -1; })},
        {"a cell that is no object", with([](json& l) { l["map1"][3] = 4; })},
        {"a grid that is no array", with([](json& l) { l["map2"] = "cells"; })},
        {"a flag that is no boolean", with([](json& l) { l["runnable"] = 1; })},
        {"no flag", with([](json& l) { l.erase("public"); })},
        {"a name of 25 characters", with([](json& l) { l["levelName"] = std::string(25, 'n'); })},
        {"a name that is no text", with([](json& l) { l["levelName"] = 7; })},
    };
    for (const auto& c : refused) {
        const Answer answer = Create(c.level);
        EXPECT_EQ(answer.status, 400) << c.what << ": " << answer.body.dump();
        EXPECT_EQ(answer.body.value("code", 0), NotALevel) << c.what;
    }

    const struct {
        const char* what;
        json level;
    } made[] = {
        {"1 x 1", Level(1, 1)},
        {"7 x 7 of the last block", with([](json& l) {
             l = Level(7, 7);
             l["map1"] = Cells(7, 7, 8);
         })},
        {"cells in any order", with([](json& l) { std::swap(l["map1"][0], l["map1"][5]); })},
        // Characters, not bytes or UTF-16 units: each of these is 4 bytes and two units.
        {"a name of 24 characters outside the basic plane", with([](json& l) {
             std::string name;
             for (int i = 0; i < 24; ++i) name += "\xF0\xA0\x80\x80";  // letters, not emoji
             l["levelName"] = name;
         })},
        {"a name of 24 Chinese characters", with([](json& l) {
             std::string name;
             for (int i = 0; i < 24; ++i) name += "\xE5\xAD\x97";
             l["levelName"] = name;
         })},
    };
    for (const auto& c : made) EXPECT_EQ(Create(c.level).status, 201) << c.what;
}

TEST_F(LevelRules, AnUpdateIsJudgedWithTheStoredSizeAndAnOldNameStillReads) {
    const std::string id = Created(Level(2, 3));
    const struct {
        const char* what;
        json change;
        long status;
    } cases[] = {
        // The game sends the grids and flags only: the stored row and col decide their size.
        {"grids of the stored size", {{"map1", Cells(2, 3, 4)}, {"map2", Cells(2, 3, 1)}}, 200},
        {"a grid of another size", {{"map1", Cells(3, 3)}}, 400},
        {"a grid grown by an append",
         {{"map2", {{"__op", "Add"}, {"objects", json::array({Cells(1, 1)[0]})}}}},
         400},
        {"a size that no longer fits the grids", {{"row", 3}}, 400},
        {"the size taken away", {{"col", {{"__op", "Delete"}}}}, 400},
        {"a block id out of range", {{"map1", Cells(2, 3, 12)}}, 400},
        {"a renamed level with too long a name", {{"levelName", std::string(30, 'x')}}, 400},
    };
    for (const auto& c : cases) {
        const Answer answer = Update(id, c.change);
        EXPECT_EQ(answer.status, c.status) << c.what << ": " << answer.body.dump();
    }
    const json stored = AsOperator("GET", "/classes/LevelData/" + id);
    EXPECT_EQ(stored["row"], 2);
    EXPECT_EQ(stored["map1"], Cells(2, 3, 4));

    // A name stored before names were checked stays, and its level can still be changed.
    const std::string old(40, 'o');
    AsOperator("PUT", "/classes/LevelData/" + id, json{{"levelName", old}});
    EXPECT_EQ(Update(id, {{"map1", Cells(2, 3, 2)}, {"levelName", old}}).status, 200);
    EXPECT_EQ(AsOperator("GET", "/classes/LevelData/" + id)["levelName"], old);
}

TEST_F(LevelRules, ABodyTooLargeForAnyLevelIsRefusedBeforeItIsRead) {
    json level = Level(7, 7);
    level["padding"] = std::string(10 * 1024 * 1024, ' ');
    const Answer answer = Create(level);
    EXPECT_EQ(answer.status, 413) << answer.body.dump();
    // Sign-up has the same bound.
    const json user = {{"username", std::string(1024 * 1024, 'u')}, {"password", "pw"}};
    EXPECT_EQ(AsClient("POST", "/users", user.dump()).status, 413);
}

}  // namespace
}  // namespace lockstep::test
