// The landscape arrangement of the real screens: everything on the canvas at any window shape,
// the boards side by side, and the pieces staying on their cells when the window turns live.
#include <gtest/gtest.h>

#include <string>

#include "core/Fixture.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Label.h"

namespace lockstep::test {
namespace {

// Show sets the output size and then runs one frame, so the layout has followed the new window
// before a test reads a position. At dereferences what Find returns, so the path must name a node
// that exists.
struct Turn : GameFixture {
    void Show(float width, float height) {
        engine.GetScene().Output = {width, height};
        Frames(1);
    }
    Vec3 At(const char* path) { return engine.GetScene().Find(path)->WorldPosition(); }
};

// Shown things outside any clipping node (a list's rows scroll out of sight on purpose).
void ExpectInside(const Node& node, const Rect& canvas, const std::string& shape) {
    if (node.Get<Image>() || node.Get<Label>()) {
        const Rect r = node.WorldRect();
        // One unit of slack on each side, so that rounding in the layout does not fail an element
        // lying right at the edge.
        constexpr float Slack = 1;
        const bool inside =
            r.center.x - r.size.x / 2 >= canvas.center.x - canvas.size.x / 2 - Slack &&
            r.center.x + r.size.x / 2 <= canvas.center.x + canvas.size.x / 2 + Slack &&
            r.center.y - r.size.y / 2 >= canvas.center.y - canvas.size.y / 2 - Slack &&
            r.center.y + r.size.y / 2 <= canvas.center.y + canvas.size.y / 2 + Slack;
        EXPECT_TRUE(inside) << shape << ": " << node.Path() << " at " << r.center.x << ", "
                            << r.center.y << " size " << r.size.x << " x " << r.size.y;
    }
    // The clipping node itself has been measured by now; what is skipped is everything beneath it.
    if (node.Clip) return;
    for (const auto& child : node.Children()) ExpectInside(*child, canvas, shape);
}

TEST_F(Turn, EveryScreenStaysOnTheCanvasAtEveryWindowShape) {
    Build(MakeLevel({"S.....E", ".......", ".......", ".......", ".......", ".......", "......."},
                    {"S.....E", ".......", ".......", ".......", ".......", ".......", "......."}));
    const std::pair<float, float> shapes[] = {{750, 1334},  {518, 921},   {1334, 750}, {1200, 700},
                                              {1920, 1080}, {1000, 1000}, {400, 1200}};
    for (const auto& [w, h] : shapes) {
        Show(w, h);
        const Node& root = engine.GetScene().Root();
        const std::string shape = std::to_string(int(w)) + " x " + std::to_string(int(h));
        // The root's rectangle is read again for each shape, since the canvas changes size with
        // the window. The walk does not ask whether a screen is shown.
        for (const auto& screen : root.Children()) ExpectInside(*screen, root.WorldRect(), shape);
    }
}

TEST_F(Turn, TheCanvasCoversTheWindowAndTurnsWithIt) {
    // The canvas is the window divided by the smaller of its two ratios to 750 x 1334, or to 1334
    // x 750 when wide. For 400 x 1334 that is 400 / 750, so the height grows to 1334 * 750 / 400 =
    // 2501.25; for 1920 x 1080 it is 1920 / 1334, giving a height of 750.375.
    const struct {
        Vec2 output;
        Vec2 canvas;
    } cases[] = {
        {{750, 1334}, {750, 1334}},   {{1500, 2668}, {750, 1334}}, {{400, 1334}, {750, 2501.25f}},
        {{1000, 1334}, {1000, 1334}}, {{1334, 750}, {1334, 750}},  {{1920, 1080}, {1334, 750.375f}},
        {{1334, 1000}, {1334, 1000}},
    };
    for (const auto& c : cases) {
        Show(c.output.x, c.output.y);
        const Vec2 size = engine.GetScene().Root().Size;
        EXPECT_NEAR(size.x, c.canvas.x, 0.01) << c.output.x << " x " << c.output.y;
        EXPECT_NEAR(size.y, c.canvas.y, 0.01) << c.output.x << " x " << c.output.y;
    }
}

TEST_F(Turn, TheBoardsStandSideBySideBlackOnTheLeft) {
    Show(1334, 750);
    EXPECT_LT(At("UIGame/BlackMap").x, At("UIGame/WhiteMap").x);
    EXPECT_FLOAT_EQ(At("UIGame/BlackMap").y, At("UIGame/WhiteMap").y);
    EXPECT_LT(At("UIEditorLevel/BlackContent").x, At("UIEditorLevel/WhiteContent").x);
    // Back in portrait the same nodes must change axis: black has the larger y and both share one
    // x.
    Show(750, 1334);
    EXPECT_GT(At("UIGame/BlackMap").y, At("UIGame/WhiteMap").y);
    EXPECT_FLOAT_EQ(At("UIGame/BlackMap").x, At("UIGame/WhiteMap").x);
}

TEST_F(Turn, PiecesAndGoalsStayOnTheirCellsWhileTheWindowTurns) {
    Build(MakeLevel({"S.E"}, {"S.E"}));
    Game().HeroMove(MoveDirection::Right);
    Seconds(1);  // off its start, so the piece must follow its board, not be put back
    // Two landscape shapes and then portrait, so the pieces are checked after turning there, after
    // a resize and after turning back.
    for (const auto& [w, h] : {std::pair{1334.0f, 750.0f}, {1200.0f, 700.0f}, {750.0f, 1334.0f}}) {
        Show(w, h);
        for (Hero* hero : {Map().BlackHero, Map().WhiteHero}) {
            ASSERT_TRUE(hero && hero->CurBlock);
            // Compared exactly: a piece has to take its cell's very position, not one near it.
            EXPECT_EQ(hero->Owner().WorldPosition(), hero->CurBlock->Owner().WorldPosition())
                << w << " x " << h;
        }
        for (auto [marker, end] : {std::pair{Map().BlackDes, Map().BlackEnd},
                                   std::pair{Map().WhiteDes, Map().WhiteEnd}}) {
            ASSERT_TRUE(marker && end);
            EXPECT_EQ(marker->WorldPosition(), end->Owner().WorldPosition()) << w << " x " << h;
        }
    }
}

}  // namespace
}  // namespace lockstep::test
