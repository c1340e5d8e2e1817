// The guide left waiting: its arrows come to rest after a while, and a key that does not dismiss
// it sets them swinging again.
#include <optional>

#include "core/Fixture.h"
#include "game/ui/UIGuide.h"
#include "ui/DeviceRun.h"

namespace lockstep::test {
namespace {

struct GuideRest : ::testing::Test {
    TempFolder data;
    std::optional<DeviceRun> run;

    Vec3 placed;  // where the layout put the left arrow

    void SetUp() override {
        run.emplace(data.path);
        placed = Screen().Left->LocalPosition;
        Screen().Show();
    }
    UIGuide& Screen() { return *run->Ui().Guide; }
};

TEST_F(GuideRest, ArrowsRestAfterTwelveSwingsAndSwingAgainOnAKey) {
    run->Seconds(11.5);
    EXPECT_NEAR(Screen().Left->LocalPosition.x, -200, 1) << "still swinging";
    run->Seconds(1.0);
    EXPECT_EQ(run->engine.Tweens().Playing(), 0u);
    EXPECT_EQ(Screen().Left->LocalPosition, placed);

    run->engine.GetInput().Key("A");
    run->Frames(1);
    EXPECT_EQ(run->engine.Tweens().Playing(), static_cast<size_t>(UIGuide::Arrows));
    run->Seconds(0.5);
    EXPECT_NEAR(Screen().Left->LocalPosition.x, -200, 1);
    EXPECT_TRUE(DeviceRun::Shown(Screen()));
}

}  // namespace
}  // namespace lockstep::test
