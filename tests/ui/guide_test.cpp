// The first-play guide over a level entered from the home list, on the real game scene with the
// guide flag kept in the device's preferences: when it shows, what it catches, what its click
// stores, and how its arrows swing.
#include <optional>
#include <string>

#include "core/Fixture.h"
#include "game/core/Const.h"
#include "game/core/LanguageManager.h"
#include "game/levels/LevelItem.h"
#include "game/levels/UIHome.h"
#include "game/ui/UIGame.h"
#include "game/ui/UIGuide.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/RecyclingList.h"
#include "ui/DeviceRun.h"

namespace lockstep::test {
namespace {

struct Guide : ::testing::Test {
    TempFolder data;
    std::optional<DeviceRun> run;

    void SetUp() override { Launch(); }
    void TearDown() override {
        EXPECT_TRUE(run->Events("error").empty()) << run->trace.str();
        run.reset();
    }
    // Ends the run there is and starts another on the same data folder, at the home screen.
    void Launch() {
        run.reset();
        run.emplace(data.path);
        Player().LevelDatas = {MakeLevel({"S.E"}, {"S.E"}, "A"), MakeLevel({"S.E"}, {"S.E"}, "B")};
        Player().UnlockLevelId = 2;
        run->Ui().Home->Show();
        run->Frames(1);
    }
    UIGuide& Screen() { return *run->Ui().Guide; }
    // A click on the row's Enter button, and time for the curtain to come and go.
    void Enter(int index) {
        run->Tap(run->Ui().Home->LevelScroll->RowAt(index)->Get<LevelItem>()->EnterButton->Owner());
        run->Seconds(1.0);
    }
    void BackHome() {
        run->Ui().Game->SetActive(false);
        run->Ui().Home->Show();
        run->Frames(1);
    }
    int StoredFlag() { return run->device.Prefs.GetInt(Const::Guide, -1); }
};

TEST_F(Guide, ShownOverTheFirstLevelEnteredOnlyWhileTheStoredFlagIs0) {
    struct Case {
        int flag;  // -1: never stored
        bool shown;
    };
    for (const Case c : {Case{-1, true}, Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE(c.flag);
        if (c.flag >= 0) run->device.Prefs.SetInt(Const::Guide, c.flag);
        Launch();
        Enter(0);
        EXPECT_TRUE(DeviceRun::Shown(*run->Ui().Game));
        EXPECT_EQ(DeviceRun::Shown(Screen()), c.shown);
        if (c.shown) {
            EXPECT_EQ(Screen().Tips->GetText(), Text(LanguageManager::Guide_Tips));
            const Node* top = run->engine.GetScene().HitTest({0, 0});
            EXPECT_TRUE(top && Screen().Owner().IsAncestorOf(*top));
        }
        run->device.Prefs.DeleteKey(Const::Guide);
    }
}

TEST_F(Guide, ASwipeUnderItReachesNothingAndItsFirstClickStoresTheFlagForGood) {
    Enter(0);
    ASSERT_TRUE(DeviceRun::Shown(Screen()));
    const size_t sounds = run->Events("sound").size();
    run->Swipe({0, 0}, {0, 200});
    run->engine.GetInput().Key("Up");
    run->Frames(1);
    EXPECT_TRUE(run->Events("move").empty());
    EXPECT_TRUE(DeviceRun::Shown(Screen()));
    EXPECT_EQ(StoredFlag(), -1);

    run->Tap(Screen().Owner());
    EXPECT_FALSE(DeviceRun::Shown(Screen()));
    EXPECT_EQ(StoredFlag(), 1);
    EXPECT_EQ(run->Events("sound").size(), sounds);
    run->Swipe({0, 0}, {0, 200});
    EXPECT_FALSE(run->Events("move").empty());

    BackHome();
    Enter(1);
    EXPECT_FALSE(DeviceRun::Shown(Screen()));
    Launch();
    Enter(0);
    EXPECT_FALSE(DeviceRun::Shown(Screen()));
}

TEST_F(Guide, AKeyDismissesItAsAClickWould) {
    Enter(0);
    ASSERT_TRUE(DeviceRun::Shown(Screen()));
    run->engine.GetInput().Key("Return");
    run->Frames(1);
    EXPECT_FALSE(DeviceRun::Shown(Screen()));
    EXPECT_EQ(StoredFlag(), 1);
    EXPECT_TRUE(run->Events("move").empty());
}

TEST_F(Guide, EachArrowSwingsBetweenItsPlaceAndItsTargetOncePerSecondWhileShown) {
    struct Swing {
        Node* arrow;
        bool alongX;
        float target;
    };
    const Swing swings[] = {{Screen().Left, true, -200},
                            {Screen().Right, true, 200},
                            {Screen().Down, false, 0},
                            {Screen().Up, false, 400}};
    std::vector<Vec3> placed;
    for (const Swing& s : swings) placed.push_back(s.arrow->LocalPosition);
    auto expectAll = [&](bool atTarget, const char* when) {
        for (size_t i = 0; i < std::size(swings); ++i) {
            const Swing& s = swings[i];
            const Vec3 at = s.arrow->LocalPosition;
            const float moving = s.alongX ? at.x : at.y;
            const float still = s.alongX ? at.y : at.x;
            const Vec3 from = placed[i];
            EXPECT_NEAR(moving, atTarget ? s.target : (s.alongX ? from.x : from.y), 1e-3)
                << s.arrow->Name() << " " << when;
            EXPECT_EQ(still, s.alongX ? from.y : from.x) << s.arrow->Name() << " " << when;
        }
    };

    Screen().Show();
    run->Seconds(0.5);
    expectAll(true, "after 0.5 s");
    run->Seconds(0.5);
    expectAll(false, "after 1 s");
    // Hidden by its click, the arrows rest where the layout put them, so nothing keeps the
    // frames coming; shown again (twice), they swing from there, once.
    run->Tap(Screen().Owner());
    EXPECT_EQ(run->engine.Tweens().Playing(), 0u);
    expectAll(false, "hidden");
    Screen().Show();
    Screen().Show();
    EXPECT_EQ(run->engine.Tweens().Playing(), std::size(swings));
    run->Seconds(0.5);
    expectAll(true, "0.5 s after showing again");
    run->Seconds(10.0);
    expectAll(true, "10.5 s after showing again");
}

}  // namespace
}  // namespace lockstep::test
