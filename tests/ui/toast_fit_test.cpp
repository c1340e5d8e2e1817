// A toast's text stays on its pill: a line too long for it goes on to a second line inside.
#include <gtest/gtest.h>

#include "core/Fixture.h"
#include "game/core/UIManager.h"
#include "game/ui/UIPopTips.h"
#include "platform/widgets/Label.h"

namespace lockstep::test {
namespace {

TEST_F(GameFixture, AToastWrapsInsideItsPill) {
    UIPopTips& tips = *Managers::Instance()->UIManager->PopTips;
    tips.ShowPop("A message far too long to fit on one line of the pill it rises on");
    Frames(1);
    ASSERT_FALSE(tips.PopParent->Children().empty());
    const Node& pill = *tips.PopParent->Children().front();
    const Node& text = *pill.FindDescendant("Text");
    const Label& label = *text.Get<Label>();
    EXPECT_TRUE(label.Wrap);
    EXPECT_FALSE(label.Ellipsis);
    EXPECT_LE(text.WorldRect().size.x, pill.WorldRect().size.x);
    // Room for two lines of its letters.
    EXPECT_LE(2 * label.FontSize * 1.2f, pill.WorldRect().size.y);
}

}  // namespace
}  // namespace lockstep::test
