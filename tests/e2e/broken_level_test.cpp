// A published level the boards cannot play, brought in by the operator: entering it lifts the
// curtain on the home screen with a toast, and the home screen goes on working.
#include <gtest/gtest.h>

#include <fstream>

#include "Run.h"

namespace lockstep::e2e {
namespace {

// One row of three cells; the White board has no Start.
constexpr const char* NoStart = R"([{"levelName": "NoStart", "row": 1, "col": 3,
  "map1": [{"RowIndex": 0, "ColIndex": 0, "BlockId": 3}, {"RowIndex": 0, "ColIndex": 1, "BlockId": 2},
           {"RowIndex": 0, "ColIndex": 2, "BlockId": 4}],
  "map2": [{"RowIndex": 0, "ColIndex": 0, "BlockId": 2}, {"RowIndex": 0, "ColIndex": 1, "BlockId": 2},
           {"RowIndex": 0, "ColIndex": 2, "BlockId": 4}],
  "public": true, "checked": true, "runnable": true}])";

TEST(BrokenLevel, EnteringItReturnsHomeWithAToastAndHomeStillWorks) {
    const auto dir = TestDir();
    std::ofstream(dir / "broken.json") << NoStart;
    Admin("init --empty");
    Admin("import '" + (dir / "broken.json").string() + "' --approve");
    const Outcome run = RunGame(R"(wait 2.2
click-row UIHome/LevelScroll 0 EnterButton
wait 1
click UIHome/EditorLevelButton
wait 1
quit
)",
                                "--lang English", Launch::Again);
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto toasts = run.Events("toast");
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0]["text"], "This level has no starting point.");
    const auto errors = run.Events("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0]["message"].get<std::string>().find("\"NoStart\" has no Start on the White"),
              std::string::npos);
    // Both curtains lifted, nothing was built, and the editor button led on.
    std::vector<std::string> phases;
    for (const auto& e : run.Events("curtain")) phases.push_back(e["phase"]);
    EXPECT_EQ(phases,
              (std::vector<std::string>{"cover", "black", "clear", "cover", "black", "clear"}));
    EXPECT_TRUE(run.Events("map").empty());
    bool editorShown = false;
    for (const auto& e : run.Events("screen"))
        if (e["name"] == "UIEditorLevel") editorShown = e["shown"];
    EXPECT_TRUE(editorShown);
}

}  // namespace
}  // namespace lockstep::e2e
