// Scripts a careless operator might hand the driver: numbers no replay needs, keys that do not
// exist.
#include <gtest/gtest.h>

#include "Run.h"

namespace lockstep::e2e {
namespace {

struct Case {
    const char* script;
    const char* message;
};

TEST(DriverFaults, BadNumbersAndUnknownKeysExitWith3NamingTheLine) {
    const Case cases[] = {
        {"frames 1e10\n", "script line 1: the frame count must be at most 10000000"},
        {"frames 10000001\n", "script line 1: the frame count must be at most 10000000"},
        {"frames -3\n", "script line 1: the frame count must not be negative"},
        {"wait 1e300\n", "script line 1: the time must be at most 100000"},
        {"wait 1e400\n", "script line 1: the time must be a number, not \"1e400\""},
        {"wait nan\n", "script line 1: the time must be a number, not \"nan\""},
        {"frames 1\nwait inf\n", "script line 2: the time must be a number, not \"inf\""},
        {"drag 0 0 1e300 0\n", "script line 1: a coordinate must be at most 1000000"},
        {"drag -1e39 0 0 0\n", "script line 1: a coordinate must be at least -1000000"},
        {"drag 0 0x10 0 0\n", "script line 1: a coordinate must be a number, not \"0x10\""},
        {"click-row UIHome/LevelScroll 1e10 EnterButton\n",
         "script line 1: the row index must be at most 10000000"},
        {"wait 2.2\nclick UIHome/SettingButton\nwait 0.5\nslide UISetting/MusicSlider 1e39\n",
         "script line 4: the value must be at most 1000000"},
        {"key Nope\n", "script line 1: no key is called \"Nope\""},
        {"frames 1\nkey Ctrl+Z\n", "script line 2: no key is called \"Ctrl+Z\""},
    };
    for (const auto& c : cases) {
        const Outcome run = RunGame(c.script);
        EXPECT_EQ(run.status, 3) << c.script;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.script << run.errors;
        EXPECT_TRUE(run.Events("quit").empty()) << c.script;
    }
}

// The game hears a key by the name a real press gives it.
TEST(DriverFaults, AKeyNamedInAnotherCaseIsPressedAsSdlSpellsIt) {
    const std::string open = "wait 2.2\nclick UIHome/SettingButton\nwait 0.5\n";
    auto settingsClosed = [](const Outcome& run) {
        for (const auto& screen : run.Events("screen"))
            if (screen["name"] == "UISetting" && screen["shown"] == false) return true;
        return false;
    };
    const Outcome asSpelled = RunGame(open + "key Escape\nwait 0.5\n");
    ASSERT_EQ(asSpelled.status, 0) << asSpelled.errors;
    ASSERT_TRUE(settingsClosed(asSpelled));
    const Outcome lowerCase = RunGame(open + "key escape\nwait 0.5\n");
    ASSERT_EQ(lowerCase.status, 0) << lowerCase.errors;
    EXPECT_EQ(lowerCase.trace, asSpelled.trace);
}

}  // namespace
}  // namespace lockstep::e2e
