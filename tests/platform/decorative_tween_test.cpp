// Decorative tweens: they keep the frames coming, but alone they let a window slow them down.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/tween/Tweens.h"

namespace lockstep {
namespace {

TEST(DecorativeTween, OnlyDecoratingWhileNothingButDecorationRuns) {
    Engine engine;
    Node& arrow = engine.GetScene().Root().AddChild("Arrow");
    Node& piece = engine.GetScene().Root().AddChild("Piece");
    engine.Frame(0);
    EXPECT_FALSE(engine.OnlyDecorating()) << "nothing plays";

    engine.Tweens().Play(
        LocalMoveAxis(arrow, Axis::X, 100, 0.5)->SetLoops(2, LoopType::Yoyo).SetDecorative());
    EXPECT_TRUE(engine.Busy());
    EXPECT_TRUE(engine.OnlyDecorating());

    // The key stays pending until the next Frame takes it, so a single step is enough to bring the
    // decorating state back.
    engine.GetInput().Key("A");
    EXPECT_FALSE(engine.OnlyDecorating()) << "input waits";
    engine.Frame(Clock::FixedStep);
    EXPECT_TRUE(engine.OnlyDecorating());

    engine.Tweens().Play(LocalMoveAxis(piece, Axis::Y, 100, 0.2));
    EXPECT_FALSE(engine.OnlyDecorating()) << "a move plays beside it";
    // These 30 steps must outlast the 0.2 s move yet end within the decoration's two loops of 0.5
    // s, 1 s in all; the 60 after them must pass that end. A change to FixedStep or to a duration
    // can upset both counts.
    for (int i = 0; i < 30; ++i) engine.Frame(Clock::FixedStep);
    EXPECT_TRUE(engine.OnlyDecorating()) << "the move is over";
    for (int i = 0; i < 60; ++i) engine.Frame(Clock::FixedStep);
    EXPECT_FALSE(engine.Busy()) << "the decoration is over";
}

}  // namespace
}  // namespace lockstep
