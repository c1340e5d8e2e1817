// A button switched off still hears a player's click, to say why it will not act; one whose
// screen lets no control react hears nothing at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/scene/ScreenGroup.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"

namespace lockstep {
namespace {

TEST(ButtonRefused, AClickGoesToTheListenersOrTheRefusalOrNowhere) {
    struct Case {
        const char* what;
        bool interactable;
        bool screenInteractable;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"on", true, true, {"click"}},
        {"switched off", false, true, {"refused"}},
        {"screen off", true, false, {}},
        {"both off", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        Node& screen = engine.GetScene().Root().AddChild("UITest");
        screen.Size = {750, 1334};
        screen.Add<ScreenGroup>().Interactable = c.screenInteractable;
        Node& node = screen.AddChild("Button");
        node.Size = {200, 100};
        node.Add<Image>();
        Button& button = node.Add<Button>();
        button.Interactable = c.interactable;
        std::vector<std::string> heard;
        const Subscription click = button.AddListener([&] { heard.push_back("click"); });
        const Subscription refused = button.AddRefusedListener([&] { heard.push_back("refused"); });
        engine.Frame(0);
        engine.GetInput().PointerDown({0, 0});
        engine.Frame(Clock::FixedStep);
        engine.GetInput().PointerUp({0, 0});
        engine.Frame(Clock::FixedStep);
        EXPECT_EQ(heard, c.heard);
        // A click from code is never refused aloud: only a player is told.
        heard.clear();
        button.Click();
        EXPECT_EQ(heard,
                  c.interactable && c.screenInteractable ? c.heard : std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace lockstep
