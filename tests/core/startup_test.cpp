// Start-up against the embedded store: the sign-in branches, the download and the failures the
// player is told of, each through real launches on one data folder.
#include <fstream>

#include "core/Launch.h"
#include "game/core/Const.h"
#include "game/core/MapManager.h"
#include "platform/widgets/Button.h"
#include "puzzle/LevelRecord.h"

namespace lockstep::test {
namespace {

using nlohmann::json;

// A published level of one row: both pieces one step from their goals.
json TinyLevel(const std::string& name) {
    // Both maps get this same array: column 0 holds block 3 and column 1 holds block 4, all in row
    // 0.
    json cells = json::array();
    for (int c = 0; c < 2; ++c)
        cells.push_back({{"RowIndex", 0}, {"ColIndex", c}, {"BlockId", 3 + c}});
    return {{"levelName", name}, {"row", 1},       {"col", 2},        {"map1", cells},
            {"map2", cells},     {"public", true}, {"checked", true}, {"runnable", true}};
}

// The launches of one test share this data folder and catalogue, so what one stores the next one
// finds. Each test gets a new folder.
struct StartUp : ::testing::Test {
    TempFolder folder;
    fs::path data = folder.path / "data";
    fs::path catalogue = folder.path / "catalogue.json";

    // The catalogue has to exist before the first launch; a test that needs another size writes it
    // again before launching.
    void SetUp() override { WriteCatalogue(3); }
    void WriteCatalogue(int count) {
        json levels = json::array();
        for (int i = 0; i < count; ++i) levels.push_back(TinyLevel("level" + std::to_string(i)));
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before a launch reads it.
        std::ofstream(catalogue) << levels.dump();
    }
    // A launch run to its settled state.
    std::unique_ptr<Launch> Started(
        const std::map<std::string, FaultyBackend::Fault>& faults = {}) {
        auto launch = std::make_unique<Launch>(data, catalogue);
        // The faults go in before Start, because Start already makes the requests they are meant
        // to hit.
        launch->faulty.Faults = faults;
        launch->Start();
        return launch;
    }
    std::string Token(Launch& launch) { return launch.device.Secrets.Get(Const::Token); }
    // The launch is built but not started: it only changes the stored token, makes no sign-in, and
    // is gone when the method returns.
    void SetToken(const std::string& token) {
        Launch launch(data, catalogue);
        launch.device.Secrets.Set(Const::Token, token);
    }
    // Reads the player of the current launch, so call it only after that launch has started.
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto& level : Player().LevelDatas) names.push_back(level->LevelName);
        return names;
    }
};

// Code 211 is the one refusal that leads on to another way in: from a token to the log-in, and
// from the log-in to a sign-up. The table follows each path by the exact list of calls.
TEST_F(StartUp, SignInBranches) {
    struct Case {
        const char* name;
        bool accountExists;
        const char* token;  // "" none, "valid" the account's own, else stored as it is
        std::vector<std::string> calls;
        bool tokenWritten;
    };
    const std::vector<Case> cases{
        {"first launch",
         false,
         "",
         {"login _User 211", "signup _User", "save _User", "query LevelData"},
         true},
        {"known device without token",
         true,
         "",
         {"login _User", "fetch _User", "query LevelData"},
         true},
        {"valid token", true, "valid", {"become _User", "fetch _User", "query LevelData"}, false},
        {"refused token, account kept",
         true,
         "gone",
         {"become _User 211", "login _User", "fetch _User", "query LevelData"},
         true},
        {"refused token, no account",
         false,
         "gone",
         {"become _User 211", "login _User 211", "signup _User", "save _User", "query LevelData"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, so no account or token is left from the case
        // before.
        fs::remove_all(data);
        std::string valid;
        // A full launch makes the account and yields its token. That launch is a temporary,
        // destroyed at the end of the statement, before SetToken opens the same folder.
        if (c.accountExists) valid = Token(*Started());
        SetToken(std::string(c.token) == "valid" ? valid : c.token);
        // Read back through a launch that is never started, so this is the token exactly as the
        // launch under test will find it.
        const std::string before = Launch(data, catalogue).device.Secrets.Get(Const::Token);

        auto launch = Started();
        EXPECT_EQ(launch->Calls(), c.calls);
        EXPECT_TRUE(launch->Released());
        EXPECT_FALSE(launch->Failed());
        ASSERT_TRUE(Player().CurrentUser);
        EXPECT_EQ(Player().CurrentUser->UserName(), launch->device.Identity.Id);
        EXPECT_EQ(Names(), (std::vector<std::string>{"level0", "level1", "level2"}));
        const std::string after = Token(*launch);
        if (c.tokenWritten) {
            // A log-in or sign-up must replace the stored token with the session's own; signing in
            // by a valid token must leave it as it was.
            EXPECT_NE(after, before);
            EXPECT_EQ(after, Player().CurrentUser->SessionToken());
        } else {
            EXPECT_EQ(after, before);
        }
    }
}

// The second launch is refused with "gone", logs in and stores a new token. The third must then
// get in by that token alone, with no log-in among its calls.
TEST_F(StartUp, TheNewTokenAfterARefusalServesTheNextLaunch) {
    Started();
    SetToken("gone");
    Started();
    auto third = Started();
    EXPECT_EQ(third->Calls(),
              (std::vector<std::string>{"become _User", "fetch _User", "query LevelData"}));
}

TEST_F(StartUp, ThePasswordCannotBeWorkedOutFromTheUserName) {
    auto launch = Started();
    const std::string& id = launch->device.Identity.Id;
    EXPECT_EQ(Player().UserName, id);
    // Looks for characters 2 to 15 of the id, not the whole id, so a password built around that
    // part is caught too.
    EXPECT_EQ(Player().PassWord.find(id.substr(2, 14)), std::string::npos);
    EXPECT_GE(Player().PassWord.size(), 32u);
    // Another device has another password; the same device keeps its own.
    const std::string first = Player().PassWord;
    // The id is a reference into this launch and must not be used after the reset. The first
    // password was copied, so it can still be compared once the other device has replaced the
    // player's data.
    launch.reset();
    Launch other(data, catalogue, "device-B");
    other.Start();
    EXPECT_NE(Player().PassWord, first);
}

// A fault is a code and how many times it is given: {100, 1} refuses the first such call with 100
// and lets the next through. None of these codes is 211 in a sign-in call, so start-up stops at
// the failed call instead of trying another way in.
TEST_F(StartUp, AFailureIsShownWithARetryThatStartsAgain) {
    struct Case {
        const char* name;
        std::map<std::string, FaultyBackend::Fault> faults;
        bool tokenFirst;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases{
        {"token refused with another code", {{"become", {100, 1}}}, true, {"become _User 100"}},
        {"log-in refused with another code", {{"login", {141, 1}}}, false, {"login _User 141"}},
        {"download fails",
         {{"query", {1, 1}}},
         true,
         {"become _User", "fetch _User", "query LevelData 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(data);
        Started();
        // The launch above left a valid token. It is cleared for the log-in case, since with a
        // token start-up would call become and never reach the faulty login.
        if (!c.tokenFirst) SetToken("");
        auto launch = Started(c.faults);
        EXPECT_EQ(launch->Calls(), c.calls);
        EXPECT_FALSE(launch->Released());
        ASSERT_TRUE(launch->Failed());
        EXPECT_FALSE(launch->engine.Errors().Messages().empty());

        // The fault has passed: Retry runs start-up again, and the levels come once each.
        Managers::Instance()
            ->UIManager->UISplash->Owner()
            .FindDescendant("RetryButton")
            ->Get<Button>()
            ->Click();
        // Either result ends the wait, so a second failure is reported by the checks below.
        RunUntil(launch->engine, [&] { return launch->Released() || launch->Failed(); });
        EXPECT_TRUE(launch->Released());
        EXPECT_FALSE(launch->Failed());
        // In the download case the first attempt had already signed in; exactly three names show
        // that running start-up twice did not add the levels twice.
        EXPECT_EQ(Names(), (std::vector<std::string>{"level0", "level1", "level2"}));
    }
}

TEST_F(StartUp, TheCatalogueIsPublicAndCheckedOnlyOldestFirst) {
    // The names run from level0 to level100, so a list cut at 100 would lack the last one.
    WriteCatalogue(101);
    {
        // A sent level waiting for approval and a private level are not published.
        auto launch = Started();
        // Each pair meets one of the two conditions and misses the other, so a query that tests
        // only one of them lets a level through.
        for (auto [isPublic, checked] : {std::pair{true, false}, std::pair{false, true}}) {
            json record = TinyLevel("unpublished");
            record["public"] = isPublic;
            record["checked"] = checked;
            CloudObject level = CloudObject::New("LevelData");
            for (const auto& [key, value] : record.items()) level.Set(key, value);
            launch->Wait(launch->store.Save(level));
        }
    }
    // Only a new launch downloads again and could pick up the two records saved above. The size
    // check then shows that neither came in.
    auto launch = Started();
    const auto names = Names();
    ASSERT_EQ(names.size(), 101u);
    EXPECT_EQ(names.front(), "level0");
    EXPECT_EQ(names.back(), "level100");
}

TEST_F(StartUp, AMalformedRecordIsLeftOutAndNamed) {
    std::string badId;
    {
        auto launch = Started();
        // The first pass saves a level without its row field, the second a whole one named
        // "after". The good record comes later on purpose: reading must go on past the bad one.
        for (const char* key : {"row", ""}) {
            json record = TinyLevel(*key ? "bad" : "after");
            if (*key) record.erase(key);
            CloudObject level = CloudObject::New("LevelData");
            for (const auto& [k, value] : record.items()) level.Set(k, value);
            launch->Wait(launch->store.Save(level));
            // Taken after the save has finished, when the store has given the object its id.
            if (*key) badId = level.ObjectId();
        }
    }
    auto launch = Started();
    EXPECT_TRUE(launch->Released());
    EXPECT_EQ(Names(), (std::vector<std::string>{"level0", "level1", "level2", "after"}));
    const auto& errors = launch->engine.Errors().Messages();
    // One bad record makes one message, which names both the record's id and the absent field, so
    // the level can be found in the store.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(badId), std::string::npos);
    EXPECT_NE(errors[0].find("\"row\""), std::string::npos);
}

TEST_F(StartUp, OwnLevelsComeInTheOrderOfCreation) {
    {
        auto launch = Started();
        EXPECT_TRUE(Player().EditorLevelDatas.empty());
        // Not in alphabetical order, so a list sorted by name would fail the check below.
        for (const char* name : {"b", "a", "c"}) {
            auto level = ReadLevelRecord(TinyLevel(name), "test");
            level->Public = false;
            level->Checked = false;
            launch->Wait(Player().CreateLevelData(level));
        }
    }
    auto launch = Started();
    // The second fetch of the user is absent from the launches of a player without levels of their
    // own. The levels stay out of the public list because both flags were cleared.
    EXPECT_EQ(launch->Calls(), (std::vector<std::string>{"become _User", "fetch _User",
                                                         "query LevelData", "fetch _User"}));
    std::vector<std::string> names;
    for (const auto& level : Player().EditorLevelDatas) names.push_back(level->LevelName);
    EXPECT_EQ(names, (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_FALSE(Player().EditorLevelDatas[0]->ObjectId.empty());
}

}  // namespace
}  // namespace lockstep::test
