// A level creation the store refuses (a full disk, a server that is down), at either of its two
// saves: the player is told, the editor goes on as it was, and no later launch finds the level.
#include "game/ui/UICommonTextField.h"
#include "levels/EditorRun.h"
#include "platform/widgets/Label.h"

namespace lockstep::test {
namespace {

struct FailedCreation : EditorRun {
    std::vector<std::string> OwnNames() const {
        std::vector<std::string> names;
        for (const auto& level : Player().EditorLevelDatas) names.push_back(level->LevelName);
        return names;
    }
    // Through the name dialog, up to the store's answer, whatever it is.
    void TryCreate(const std::string& name) {
        Tap(Screen().CreateButton);
        GetEngine().GetInput().Text(name);
        Frames(1);
        Tap("UICommonTextField/Button1");
        Seconds(0.5);
    }
};

TEST_F(FailedCreation, IsToldAndLeavesNothingHalfMade) {
    ExpectNoErrors = false;
    for (const char* save : {"save LevelData", "save _User"}) {
        SCOPED_TRACE(save);
        fs::remove_all(data);
        Relaunch();
        Open();
        Create("a");
        const size_t toasts = Texts("toast").size();
        launch->faulty.Faults = {{save, {1, 1}}};
        TryCreate("lost");
        EXPECT_EQ(Texts("toast").size(), toasts + 1);
        EXPECT_EQ(Texts("toast").back(), Text(LanguageManager::Create_Failed));
        EXPECT_EQ(OwnNames(), std::vector<std::string>{"a"});
        EXPECT_EQ(Screen().LevelName->GetText(), "1-a");
        EXPECT_TRUE(Shown(Screen()));
        EXPECT_FALSE(Shown(*Ui().CommonTextField));

        // The editor goes on: the next creation is the second level, here and at the next launch.
        Create("b");
        EXPECT_EQ(OwnNames(), (std::vector<std::string>{"a", "b"}));
        EXPECT_EQ(Screen().LevelName->GetText(), "2-b");
        Relaunch();
        EXPECT_EQ(OwnNames(), (std::vector<std::string>{"a", "b"}));
    }
}

}  // namespace
}  // namespace lockstep::test
