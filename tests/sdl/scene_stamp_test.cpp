// Whether a frame needs drawing: the scene's stamp changes with everything drawn, and with
// nothing out of sight.
#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/Engine.h"
#include "platform/scene/ScreenGroup.h"
#include "platform/sdl/SceneStamp.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Label.h"

namespace lockstep {
namespace {

// Checks that SceneStamp gives a different number when the visible scene changes and the same
// number when it does not. The fixture builds a screen with an opacity group, one image and one
// label. Shows takes the stamp, makes a change, runs one fixed frame and compares. The scene is
// not reset between calls, so each change within a test starts from what the ones before it left.
class SceneStampTest : public ::testing::Test {
  protected:
    SceneStampTest() {
        Node& screen = engine.GetScene().Root().AddChild("Screen");
        screen.Size = {750, 1334};
        group = &screen.Add<ScreenGroup>();
        Node& piece = screen.AddChild("Piece");
        piece.Size = {80, 80};
        image = &piece.Add<Image>();
        label = &screen.AddChild("Caption").Add<Label>();
        label->SetText("Level 1");
        // Runs a first frame here, so that whatever it settles is not taken for a change by the
        // first Shows.
        engine.Frame(0);
    }
    // Whether the change shows: the stamp before and after it differ.
    bool Shows(const std::function<void()>& change) {
        // Must be read before the change, as nothing else keeps the old stamp.
        const uint64_t before = SceneStamp(engine.GetScene());
        change();
        engine.Frame(Clock::FixedStep);
        return SceneStamp(engine.GetScene()) != before;
    }
    Node& Piece() { return *engine.GetScene().Find("Screen/Piece"); }

    Engine engine;
    // This and the next two point into components owned by the engine's scene, and hold while
    // those nodes exist.
    ScreenGroup* group = nullptr;
    Image* image = nullptr;
    Label* label = nullptr;
};

TEST_F(SceneStampTest, EveryDrawnChangeShows) {
    // Order matters: the image's sprite and tint change before it is disabled, because afterwards
    // they would be out of sight.
    const std::function<void()> changes[] = {
        [&] { Piece().LocalPosition.x += 1; },
        [&] { Piece().LocalScale.y = 2; },
        [&] { Piece().Rotation = 90; },
        [&] { Piece().Size.x = 90; },
        [&] { Piece().Clip = true; },
        [&] { image->Sprite = "Hero"; },
        [&] { image->Tint.a = 0.5f; },
        [&] { image->SetEnabled(false); },
        [&] { group->Alpha = 0.5f; },
        [&] { label->SetText("Level 2"); },
        [&] { label->Tint.r = 1; },
        [&] { label->FontSize = 40; },
        [&] {
            // A bare node with a size and no widget is enough to alter the stamp.
            Piece().AddChild("Spark").Size = {4, 4};
        },
        // Last: the piece is out of sight from here on.
        [&] { Piece().SetActive(false); },
    };
    for (size_t i = 0; i < std::size(changes); ++i)
        EXPECT_TRUE(Shows(changes[i])) << "change " << i;
}

TEST_F(SceneStampTest, AFrameThatChangesNothingShowsNothing) {
    // Guards the other tests: if the passing frame altered the stamp by itself, any change would
    // seem to show.
    EXPECT_FALSE(Shows([] {}));
}

TEST_F(SceneStampTest, ChangesOutOfSightShowNothing) {
    group->Alpha = 0;
    // Lets the hiding itself pass before Shows takes its first stamp.
    engine.Frame(Clock::FixedStep);
    EXPECT_FALSE(Shows([&] { Piece().LocalPosition.x += 10; }));
    Piece().SetActive(false);
    engine.Frame(Clock::FixedStep);
    // The group is visible again, so the inactive node is now the one thing that hides the image.
    group->Alpha = 1;
    engine.Frame(Clock::FixedStep);
    EXPECT_FALSE(Shows([&] { image->Tint.g = 0; }));
}

}  // namespace
}  // namespace lockstep
