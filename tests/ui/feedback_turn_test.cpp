// What the game screen lays over the boards (the failure note, the result banner, the hint arrows
// and the win rings) keeps to what it marks when the window turns while it is shown.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/Play.h"
#include "game/core/UIManager.h"
#include "game/ui/UIGame.h"

namespace lockstep::test {
namespace {

using D = MoveDirection;

// Puts each overlay up once, then takes the window through four shapes and checks after each that
// the overlay still lies on what it marks. Build makes the level, a played outcome, a hint or a
// direct call brings up the overlay, and Show sets the new output size and runs a frame. Nothing
// shows the overlay again between shapes, so it has to follow the layout by itself.
struct Shape {
    float width, height;
    std::string Name() const {
        return std::to_string(int(width)) + " x " + std::to_string(int(height));
    }
};
// Turned both ways, so a place kept from the first arrangement shows in the next.
constexpr Shape Shapes[] = {{1334, 750}, {750, 1334}, {1200, 700}, {518, 921}};

struct OverBoards : GameFixture {
    UIGame& Screen() { return *Managers::Instance()->UIManager->Game; }
    Node& Part(const char* name) { return *Screen().Owner().FindDescendant(name); }
    // Looks only at direct children of the screen and skips inactive ones, so a hidden leftover is
    // not counted. The result keeps the child order, which the tests below use to tell the two
    // arrows or rings apart.
    std::vector<Node*> Shown(const char* name) {
        std::vector<Node*> found;
        for (const auto& child : Screen().Owner().Children())
            if (child->Name() == name && child->ActiveSelf()) found.push_back(child.get());
        return found;
    }
    void Show(const Shape& shape) {
        engine.GetScene().Output = {shape.width, shape.height};
        // The new size takes effect with a frame, so positions read before it would still belong
        // to the old shape.
        Frames(1);
    }
};

// Two boxes overlap when their centres are closer than half their summed sizes on both axes. With
// widths 100 and 60 the limit is 80: centres 79 apart overlap on that axis, while 80 apart only
// touch and do not count.
bool Overlap(const Rect& a, const Rect& b) {
    return std::abs(a.center.x - b.center.x) < (a.size.x + b.size.x) / 2 &&
           std::abs(a.center.y - b.center.y) < (a.size.y + b.size.y) / 2;
}

TEST_F(OverBoards, TheFailureNoteStandsAtItsSpotAndOffBoardsSideBySide) {
    Build(MakeLevel({"S.E"}, {".SE"}));
    // In the first board S has no cell to its left, in the second it has one, so one of the two
    // pieces cannot follow a swipe left and the level is lost.
    ASSERT_EQ(PlaySwipe(*this, D::Left, 10).State, GameState::GameOver);
    for (const Shape& shape : Shapes) {
        Show(shape);
        const auto notes = Shown("FailNote");
        ASSERT_EQ(notes.size(), 1u) << shape.Name();
        EXPECT_EQ(notes[0]->WorldPosition(), Part("FailSpot").WorldPosition()) << shape.Name();
        // Only the wide shapes, 1334 x 750 and 1200 x 700, go on to the overlap check. In the tall
        // ones the note need only stand at its spot.
        if (shape.width < shape.height) continue;
        for (const char* panel : {"BlackPanel", "WhitePanel"})
            EXPECT_FALSE(Overlap(notes[0]->WorldRect(), Part(panel).WorldRect()))
                << shape.Name() << ": over " << panel;
    }
}

TEST_F(OverBoards, TheResultBannerStandsAtItsSpotInEitherArrangement) {
    Build(MakeLevel({"SE"}, {"SE"}));
    // Called directly, so the banner is up without a level being played.
    Screen().ShowResult(3, 1, 1);
    for (const Shape& shape : Shapes) {
        Show(shape);
        const auto banners = Shown("ResultBanner");
        ASSERT_EQ(banners.size(), 1u) << shape.Name();
        const Node& spot = Part("ResultSpot");
        EXPECT_EQ(banners[0]->WorldPosition(), spot.WorldPosition()) << shape.Name();
        // The banner must take over the spot's scale as well as its place, or it would have the
        // wrong size after a turn.
        EXPECT_EQ(banners[0]->LocalScale, spot.LocalScale) << shape.Name();
    }
}

TEST_F(OverBoards, HintArrowsFollowThePiecesWhenTheWindowTurns) {
    Build(MakeLevel({"S..E"}, {"S..E"}));
    // A hint has to be available, or there would be no arrows to follow.
    ASSERT_TRUE(Game().Hint());
    for (const Shape& shape : Shapes) {
        Show(shape);
        const auto arrows = Shown("HintArrow");
        ASSERT_EQ(arrows.size(), 2u) << shape.Name();
        // The first arrow in child order belongs to the black piece and the second to the white
        // one, so the order in which they are added matters here.
        const std::pair<Node*, Hero*> marked[] = {{arrows[0], Map().BlackHero},
                                                  {arrows[1], Map().WhiteHero}};
        for (auto [arrow, hero] : marked)
            EXPECT_EQ(arrow->WorldPosition(), hero->Owner().WorldPosition()) << shape.Name();
    }
}

TEST_F(OverBoards, WinRingsFollowTheGoalsWhenTheWindowTurns) {
    Build(MakeLevel({"SE"}, {"SE"}));
    // The goal is right beside the start on both boards, so one swipe wins.
    ASSERT_EQ(PlaySwipe(*this, D::Right, 10).State, GameState::GameWin);
    for (const Shape& shape : Shapes) {
        Show(shape);
        const auto rings = Shown("WinRing");
        ASSERT_EQ(rings.size(), 2u) << shape.Name();
        // Paired by child order, black before white. The goals are nodes themselves, so their
        // positions are compared directly.
        const std::pair<Node*, Node*> marked[] = {{rings[0], Map().BlackDes},
                                                  {rings[1], Map().WhiteDes}};
        for (auto [ring, goal] : marked)
            EXPECT_EQ(ring->WorldPosition(), goal->WorldPosition()) << shape.Name();
    }
}

}  // namespace
}  // namespace lockstep::test
