// The settings screen through the real program: patient moves, the language and the reset of the
// progress, each applied at once and still there at the next launch.
#include <gtest/gtest.h>

#include "Run.h"

namespace lockstep::e2e {
namespace {

constexpr const char* OpenSettings = "wait 2.2\nclick UIHome/SettingButton\nwait 0.3\n";

// The texts the label at `path` was given, in order.
std::vector<std::string> Texts(const Outcome& run, const std::string& path) {
    std::vector<std::string> texts;
    for (const auto& e : run.Events("text"))
        if (e["path"] == path) texts.push_back(e["text"]);
    return texts;
}

// Whether each home row was open, as the last binding of the row showed it.
std::map<int, bool> OpenRows(const Outcome& run) {
    std::map<int, bool> open;
    for (const auto& e : run.Events("row"))
        if (e["list"] == "UIHome") open[e["index"]] = e["open"];
    return open;
}

TEST(Settings, PatientMovesAreKeptAcrossLaunches) {
    const std::string toggle = std::string(OpenSettings) + "click UISetting/PatientToggle\nquit\n";
    const Outcome first = RunGame(toggle);
    ASSERT_EQ(first.status, 0) << first.errors;
    const Outcome again = RunGame(toggle, "", Launch::Again);
    ASSERT_EQ(again.status, 0) << again.errors;
    // Off at first, so the click turns it on; on at the next launch, so the click turns it off.
    const auto on = [](const Outcome& run) {
        const auto changes = run.Events("setting");
        return changes.empty() ? nlohmann::json() : changes.back()["on"];
    };
    EXPECT_EQ(on(first), true);
    EXPECT_EQ(on(again), false);
}

TEST(Settings, TheLanguageChangesEveryTextOnScreenAtOnceAndIsKept) {
    const std::string twice = std::string(OpenSettings) +
                              "click UISetting/LanguageButton\nwait 0.1\n"
                              "click UISetting/LanguageButton\nwait 0.1\nquit\n";
    const Outcome first = RunGame(twice, "--lang English");
    ASSERT_EQ(first.status, 0) << first.errors;
    // System (English here), English, then Chinese.
    EXPECT_EQ(Texts(first, "UISetting/LanguageButtonText"),
              (std::vector<std::string>{"System", "English", "中文"}));
    EXPECT_EQ(Texts(first, "UISetting/MusicText").back(), "音乐");
    EXPECT_EQ(Texts(first, "UISetting/ResetButtonText").back(), "重置进度");
    // The home list beneath is bound anew.
    EXPECT_GT(first.Events("row").size(), Texts(first, "UISetting/VersionText").size());

    // Kept: Chinese from the start, whatever the system says; one more click goes back to it.
    const std::string once =
        std::string(OpenSettings) + "click UISetting/LanguageButton\nwait 0.1\nquit\n";
    const Outcome again = RunGame(once, "--lang English", Launch::Again);
    ASSERT_EQ(again.status, 0) << again.errors;
    EXPECT_EQ(Texts(again, "UISetting/MusicText"), (std::vector<std::string>{"音乐", "Music"}));
    EXPECT_EQ(Texts(again, "UISetting/LanguageButtonText"),
              (std::vector<std::string>{"中文", "System"}));
    const Outcome system = RunGame("wait 2.2\nquit\n", "--lang ChineseSimplified", Launch::Again);
    EXPECT_EQ(Texts(system, "UISetting/MusicText"), (std::vector<std::string>{"音乐"}));
}

TEST(Settings, ResetAsksThenLocksEveryLevelButTheFirstForGood) {
    const Outcome won = RunGame(WinFirstLevel);
    ASSERT_EQ(won.status, 0) << won.errors;
    const std::string reset = std::string(OpenSettings) +
                              "click UISetting/ResetButton\nwait 0.3\n"
                              "click UICommonTips/Button1\nwait 0.3\n"  // cancel
                              "click UISetting/ResetButton\nwait 0.3\n"
                              "click UICommonTips/Button2\nwait 0.3\nquit\n";
    const Outcome run = RunGame(reset, "--lang English", Launch::Again);
    ASSERT_EQ(run.status, 0) << run.errors;
    // Asked in the dialog the game asks everything in.
    EXPECT_EQ(Texts(run, "UICommonTips/Tips"),
              (std::vector<std::string>{"Reset all progress? The levels will lock again and your "
                                        "best moves will be cleared."}));
    // The won level's successor was open at first; only the yes binds the rows again, with
    // nothing open but the first.
    const auto rows = run.Events("row");
    const auto second =
        std::find_if(rows.begin(), rows.end(), [](const auto& e) { return e["index"] == 1; });
    ASSERT_NE(second, rows.end());
    EXPECT_TRUE((*second)["open"].get<bool>());
    // Between the first question and the second, the cancelled one, no row changed.
    int questions = 0, rowsBetween = 0;
    for (const auto& e : run.trace) {
        if (e["ev"] == "screen" && e["name"] == "UICommonTips" && e["shown"]) ++questions;
        if (e["ev"] == "row" && questions == 1) ++rowsBetween;
    }
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(rowsBetween, 0);
    const auto open = OpenRows(run);
    ASSERT_GE(open.size(), 2u);
    for (const auto& [index, isOpen] : open) EXPECT_EQ(isOpen, index == 0) << index;

    const Outcome later = RunGame("wait 2.2\nquit\n", "", Launch::Again);
    ASSERT_EQ(later.status, 0) << later.errors;
    const auto kept = OpenRows(later);
    ASSERT_GE(kept.size(), 2u);
    for (const auto& [index, isOpen] : kept) EXPECT_EQ(isOpen, index == 0) << index;
}

TEST(Settings, EscapeAnswersTheQuestionAloneThenClosesTheScreen) {
    const Outcome run = RunGame(std::string(OpenSettings) +
                                "click UISetting/ResetButton\nwait 0.3\n"
                                "key Escape\nwait 0.3\nkey Escape\nwait 0.3\nquit\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<std::string> hidden;
    for (const auto& e : run.Events("screen"))
        if (!e["shown"] && e["name"] != "UISplash") hidden.push_back(e["name"]);
    EXPECT_EQ(hidden, (std::vector<std::string>{"UICommonTips", "UISetting"}));
    const auto last = run.Events("screen").back();
    EXPECT_EQ(last["name"], "UISetting");
    EXPECT_GT(last["f"], run.Events("screen").end()[-2]["f"]);
}

}  // namespace
}  // namespace lockstep::e2e
