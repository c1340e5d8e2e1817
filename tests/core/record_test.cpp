// The writers of level records: the player's own levels and the copies sent for approval, on a
// real store.
#include "core/Fixture.h"
#include "core/Launch.h"

namespace lockstep::test {
namespace {

// Starts a signed-in game on a store in a temporary folder, writes levels through the player and
// reads the records back from the store, so that a change made only in memory cannot pass.
// Creating a level gives it the ObjectId that later updates and reads rely on, so it comes first
// in these tests.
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
    launch->Wait(Player().CreateLevelData(level));
    ASSERT_FALSE(level->ObjectId.empty());
    EXPECT_EQ(Player().EditorLevelDatas.back(), level);
    const auto linked = launch->Read(CloudObject::UserClass, Player().CurrentUser->ObjectId())
                            .GetObjects("editorLevelDatas");
    ASSERT_FALSE(linked.empty());
    EXPECT_EQ(linked.back().ObjectId(), level->ObjectId);
    EXPECT_EQ(GameStar::AnalysisLevelData(Stored(level->ObjectId))->LevelName, "mine");

    // The name is changed beside the flag and a cell to show that an update leaves it out: the
    // record keeps "mine" while the other two arrive.
    level->LevelName = "renamed";
    level->Runnable = true;
    level->GetFormationCell(MapType::Black, 0, 0)->BlockId = 1;
    launch->Wait(Player().UpdateLevelData(level));
    const LevelRef stored = GameStar::AnalysisLevelData(Stored(level->ObjectId));
    EXPECT_EQ(stored->LevelName, "mine");
    EXPECT_TRUE(stored->Runnable);
    EXPECT_EQ(stored->GetFormationCell(MapType::Black, 0, 0)->BlockId, 1);
    EXPECT_EQ(stored->ObjectId, level->ObjectId);
}

TEST_F(Writers, SendingMakesAPublicCopyAndLeavesTheLevelAsItWas) {
    const LevelRef level = Numbered("sent");
    launch->Wait(Player().CreateLevelData(level));
    const std::string own = level->ObjectId;
    // Sent twice because a send makes a new record instead of reusing the earlier copy, so two
    // pending copies are expected, neither with the level's own id.
    for (int i = 0; i < 2; ++i) launch->Wait(Player().SendToServer(level));
    EXPECT_EQ(level->ObjectId, own);
    EXPECT_FALSE(level->Public);
    CloudQuery pending;
    pending.ClassName = "LevelData";
    pending.EqualTo = {{"public", true}, {"checked", false}};
    const auto copies = launch->Wait(launch->store.Find(pending));
    ASSERT_EQ(copies.size(), 2u);
    for (const auto& copy : copies) EXPECT_NE(copy.ObjectId(), own);
    EXPECT_EQ(Stored(own).Get("public"), false);
    // The copies do not join the player's own levels: one was created, and one is still listed
    // after two sends.
    EXPECT_EQ(Player().EditorLevelDatas.size(), 1u);
}

TEST_F(Writers, WritingBackEveryLevelGoesOneAfterTheOther) {
    // With no levels the wait must still finish, and the last call is still a query, not a save.
    launch->Wait(Player().UpdateAllLevelData());
    EXPECT_EQ(launch->Calls().back(), "query LevelData");  // nothing to write
    for (const char* name : {"a", "b"}) launch->Wait(Player().CreateLevelData(Numbered(name)));
    for (auto& level : Player().EditorLevelDatas) level->Runnable = true;
    // Creating the two levels made calls of its own, so the comparison starts from this count.
    const size_t before = launch->Calls().size();
    launch->Wait(Player().UpdateAllLevelData());
    const auto calls = launch->Calls();
    EXPECT_EQ(std::vector<std::string>(calls.begin() + before, calls.end()),
              (std::vector<std::string>{"save LevelData", "save LevelData"}));
    for (auto& level : Player().EditorLevelDatas)
        EXPECT_EQ(Stored(level->ObjectId).Get("runnable"), true);
}

}  // namespace
}  // namespace lockstep::test
