// The loading curtain lifts whatever the change under it does.
#include <stdexcept>

#include "core/Fixture.h"
#include "game/core/UIManager.h"
#include "game/ui/UILoading.h"
#include "platform/scene/ScreenGroup.h"
#include "platform/widgets/Image.h"

namespace lockstep::test {
namespace {

using Curtain = GameFixture;

// Shows the loading curtain over a change that throws and checks that its phases still run through
// in order, that it ends clear and lets pointers through, and that the exception's text arrives as
// the one reported error.
TEST_F(Curtain, AChangeThatFailsUnderItStillLetsItLift) {
    engine.Errors().Quiet = true;
    UILoading& curtain = *Managers::Instance()->UIManager->Loading;
    curtain.Show([] { throw std::runtime_error("the change broke"); }, 0.2f);
    // The phases and the final tint are read right after this wait, so it has to outlast the whole
    // curtain.
    Seconds(0.5);
    std::vector<std::string> phases;
    for (const auto& e : Events("curtain")) phases.push_back(e["phase"]);
    EXPECT_EQ(phases, (std::vector<std::string>{"cover", "black", "clear"}));
    EXPECT_FALSE(curtain.ScreenGroup->BlocksPointers);
    EXPECT_FLOAT_EQ(curtain.Loading->Tint.a, 0.0f);
    ASSERT_EQ(engine.Errors().Messages().size(), 1u);
    EXPECT_NE(engine.Errors().Messages()[0].find("the change broke"), std::string::npos);
}

}  // namespace
}  // namespace lockstep::test
