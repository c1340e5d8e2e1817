// The player's own levels managed from the editor's level panel: renamed, duplicated and deleted
// through each row's actions, and each row's status as the operator's review moves on.
#include "levels/EditorRun.h"

#include "game/core/PlayerData.h"
#include "game/levels/EditorLevelItem.h"
#include "game/levels/LevelStatus.h"
#include "game/ui/UICommonTextField.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/RecyclingList.h"

namespace lockstep::test {
namespace {

struct OwnLevels : EditorRun {
    void OpenPanel() {
        Tap(Screen().MenuButton);
        Frames(1);
    }
    EditorLevelItem& Row(int index) {
        Node* row = Screen().LevelScroll->RowAt(index);
        if (!row) throw std::runtime_error("row " + std::to_string(index) + " is not shown");
        return *row->Get<EditorLevelItem>();
    }
    // Presses an action of the panel's row, then runs until `done`.
    template <class Done>
    void Act(int index, const char* action, Done done) {
        const size_t deletes = Deletes();
        Tap(*Row(index).Owner().FindDescendant(action));
        Frames(1);
        if (std::string(action) == "DeleteButton") Tap("UICommonTips/Button2");
        if (std::string(action) == "RenameButton") {
            InputField& field = *Ui().CommonTextField->InputField;
            EXPECT_EQ(field.GetText(), Player().EditorLevelDatas.at(index)->LevelName);
            field.SetText("beta");
            Tap("UICommonTextField/Button1");
        }
        ASSERT_TRUE(RunUntil(GetEngine(), done));
        // The list changes before the record goes; the editor follows once it has.
        if (std::string(action) == "DeleteButton") {
            ASSERT_TRUE(RunUntil(GetEngine(), [&] { return Deletes() > deletes; }));
        }
        Frames(1);
    }
    size_t Deletes() const {
        size_t count = 0;
        for (const auto& call : Events("backend")) count += call["op"] == "delete";
        return count;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& level : Player().EditorLevelDatas) names.push_back(level->LevelName);
        return names;
    }
    std::string StatusShown(int index) { return Row(index).Status->GetText(); }
    std::string Said(int id) const { return Managers::Instance()->LanguageManager->GetText(id); }
};

TEST_F(OwnLevels, RenameDuplicateAndDeleteReachTheStoreAndOutlastALaunch) {
    Open();
    Create("alpha");
    PaintSolvable();
    Create("gamma");
    OpenPanel();

    Act(0, "RenameButton", [&] { return Names()[0] == "beta"; });
    EXPECT_EQ(Own(0).Get("levelName"), "beta");

    Act(0, "DuplicateButton", [&] { return Names().size() == 3; });
    EXPECT_EQ(Names(), (std::vector<std::string>{"beta", "gamma", "beta 2"}));
    const LevelRef copy = GameStar::AnalysisLevelData(Own(2));
    EXPECT_EQ(copy->GetFormationCell(MapType::Black, 3, 2)->BlockId,
              static_cast<int>(BlockType::Start));
    // A copy of the cells, not the same cells: painting one leaves the other.
    EXPECT_NE(Player().EditorLevelDatas[2]->GetFormationCell(MapType::Black, 3, 2),
              Player().EditorLevelDatas[0]->GetFormationCell(MapType::Black, 3, 2));
    EXPECT_EQ(Row(2).Text->GetText(), "3-beta 2");

    // The level on the grids is gamma; deleting the row above it moves it up a row.
    const std::string goneId = Player().EditorLevelDatas[0]->ObjectId;
    Act(0, "DeleteButton", [&] { return Names().size() == 2; });
    EXPECT_EQ(Names(), (std::vector<std::string>{"gamma", "beta 2"}));
    EXPECT_EQ(Screen().LevelName->GetText(), "1-gamma");
    EXPECT_THROW(launch->Read("LevelData", goneId), BackendError);

    Relaunch();
    EXPECT_EQ(Names(), (std::vector<std::string>{"gamma", "beta 2"}));
}

TEST_F(OwnLevels, DeletingTheLastLevelLeavesTheEditorEmpty) {
    Open();
    Create("only");
    OpenPanel();
    Act(0, "DeleteButton", [&] { return Names().empty(); });
    EXPECT_EQ(Screen()._curLevelData, nullptr);
    EXPECT_EQ(Screen().LevelName->GetText(), "");
    // Play asks for a level again, as on an editor never used.
    Tap("UIEditorLevel/LevelsCloseButton");
    Frames(1);
    Tap(Screen().PlayButton);
    Frames(1);
    ASSERT_FALSE(Texts("toast").empty());
    EXPECT_EQ(Texts("toast").back(), Said(LanguageManager::Create_Map_First));
}

TEST_F(OwnLevels, EachRowShowsHowFarItsLevelGotAndADeleteKeepsTheSentCopy) {
    Open();
    Create("draft");
    Create("passed");
    Create("waiting");
    Create("published");
    Create("rejected");
    Create("plain");
    auto& levels = Player().EditorLevelDatas;
    for (size_t i = 1; i < levels.size(); ++i) levels[i]->Runnable = true;
    for (size_t i = 2; i < levels.size(); ++i) launch->Wait(Player().SendToServer(levels[i]));
    launch->Wait(Player().UpdateAllLevelData());
    {
        StoreAdmin admin(data / EmbeddedBackend::FileName, launch->engine.Errors());
        admin.Approve({levels[3]->SentId});
        admin.Reject({levels[4]->SentId}, "Too close to level 3");
        admin.Reject({levels[5]->SentId});
    }
    const std::string sentOfWaiting = levels[2]->SentId;
    Relaunch();
    Open();
    OpenPanel();
    const std::vector<std::string> shown = {
        Said(LanguageManager::Status_Draft),   Said(LanguageManager::Status_Passed),
        Said(LanguageManager::Status_Waiting), Said(LanguageManager::Status_Published),
        "Rejected: Too close to level 3",      Said(LanguageManager::Status_Rejected)};
    for (int i = 0; i < static_cast<int>(shown.size()); ++i)
        EXPECT_EQ(StatusShown(i), shown[static_cast<size_t>(i)]) << Names()[static_cast<size_t>(i)];

    // Opening the rejected level says the whole reason, which its row may cut short.
    Tap(Row(4).Owner());
    Frames(1);
    ASSERT_FALSE(Texts("toast").empty());
    EXPECT_EQ(Texts("toast").back(), "Rejected: Too close to level 3");
    OpenPanel();

    Act(2, "DeleteButton", [&] { return Names().size() == 5; });
    std::vector<std::string> pending;
    for (const auto& level : Pending()) pending.push_back(level.ObjectId);
    EXPECT_NE(std::ranges::find(pending, sentOfWaiting), pending.end());
}

}  // namespace
}  // namespace lockstep::test
