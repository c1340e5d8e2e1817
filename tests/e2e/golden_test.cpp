// The determinism test: a recorded session through every level of levels.json, the settings and
// a level made in the editor (a failure off the board, a restart, bumps, carries, a carry loop,
// the last level's dialog, a leave) must give the recorded trace line for line. A change that
// moves an event or its game time shows here first; record the trace anew only when that change
// is meant, on a store that holds those levels alone:
//   d="$(mktemp -d)"; lockstep-admin --data-dir "$d" init --empty
//   lockstep-admin --data-dir "$d" import levels.json --approve
//   lockstep --headless --data-dir "$d" --script tour.txt --trace tour.jsonl
#include <gtest/gtest.h>

#include <set>

#include "Run.h"

namespace lockstep::e2e {
namespace {

const std::filesystem::path Golden = std::filesystem::path(LOCKSTEP_GOLDEN_DIR);

// Lines of what the game has gained since the recording: the move counter, the result of a win
// with its banner, the new settings, the editor's solver line, and the cards that introduce a
// cell. They sit beside the recorded flow, which must come line for line all the same.
bool AddedSinceRecording(const nlohmann::json& line) {
    static const std::set<std::string> AddedEvents = {"moves", "undo", "result", "setting",
                                                      "solvable"};
    static const std::set<std::string> AddedTexts = {
        "UIGame/MovesLabel",         "UIGame/ResultTitle",        "UIGame/ResultText",
        "UISetting/PatientText",     "UISetting/LanguageText",    "UISetting/LanguageButtonText",
        "UISetting/ResetButtonText", "UIEditorLevel/SolverLabel", "UIGame/CellCardText"};
    // The captions of the share code buttons.
    static const std::set<std::string> AddedCaptions = {"UIEditorLevel/CopyCodeText",
                                                        "UICommonTextField/PasteCodeText"};
    const auto ev = line["ev"].get<std::string>();
    return AddedEvents.contains(ev) ||
           (ev == "text" && (AddedTexts.contains(line["path"].get<std::string>()) ||
                             AddedCaptions.contains(line["path"].get<std::string>())));
}

// The editor's title then numbered a level from 0, one below its row in the level panel.
std::string TitleAsRecorded(const std::string& title) {
    const size_t dash = title.find('-');
    return std::to_string(std::stoi(title.substr(0, dash)) - 1) + title.substr(dash);
}

// The home rows have gained their stars since the recording; the rest of a row is as recorded.
nlohmann::json AsRecorded(nlohmann::json line) {
    if (line["ev"] == "row") line.erase("stars");
    if (line["ev"] == "editor-level") line["title"] = TitleAsRecorded(line["title"]);
    if (line["ev"] == "text" && line["path"] == "UIEditorLevel/LevelName" && line["text"] != "")
        line["text"] = TitleAsRecorded(line["text"]);
    return line;
}

TEST(Golden, ATourOfTheGameGivesTheRecordedTraceLineForLine) {
    HoldOnlyTheTourLevels(Golden / "levels.json");
    Outcome run = RunGame(Slurp(Golden / "tour.txt"), "", Launch::Again);
    ASSERT_EQ(run.status, 0) << run.errors;
    std::erase_if(run.trace, AddedSinceRecording);
    std::istringstream recorded(Slurp(Golden / "tour.jsonl"));
    size_t line = 0;
    for (std::string text; std::getline(recorded, text); ++line) {
        ASSERT_LT(line, run.trace.size()) << "the run ends before recorded line " << line + 1;
        ASSERT_EQ(AsRecorded(run.trace[line]), nlohmann::json::parse(text))
            << "at line " << line + 1;
    }
    EXPECT_EQ(run.trace.size(), line) << "the run goes on past the recording";
}

}  // namespace
}  // namespace lockstep::e2e
