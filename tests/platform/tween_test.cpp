/*
 * Plays tweens on a real Engine and checks positions, scales and alpha at chosen frames. The
 * numbers rest on a fixed step of 1/60 s: 12 frames make 0.2 s and 30 make 0.5 s. Each test hands
 * tweens to the engine, steps it with Frames, and reads the animated object between steps, so the
 * order of stepping and reading is part of what is tested. Completion callbacks write to locals of
 * the test.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweens.h"
#include "platform/widgets/Fade.h"
#include "platform/widgets/Image.h"

namespace lockstep {
namespace {

constexpr double Step = Clock::FixedStep;

struct TweenFixture : ::testing::Test {
    Engine engine;
    // The scene owns the node and this is only a reference to it, so the engine has to be declared
    // before it.
    Node& node = engine.GetScene().Root().AddChild("Piece");

    void SetUp() override { engine.Frame(0); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(Step);
    }
};

struct EaseCase {
    Ease ease;
    double t;
    double expected;
};

TEST(Ease, CurvesHitTheirEndpointsAndShape) {
    // The middle values come from the curves: at 0.5, InQuad is 0.5² = 0.25, OutQuad is 1 - 0.5² =
    // 0.75 and OutQuart is 1 - 0.5⁴ = 0.9375.
    const EaseCase cases[] = {
        {Ease::Linear, 0.25, 0.25},    {Ease::InQuad, 0.5, 0.25}, {Ease::OutQuad, 0.5, 0.75},
        {Ease::OutQuart, 0.5, 0.9375}, {DefaultEase, 0.5, 0.75},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(Evaluate(c.ease, 0), 0);
        EXPECT_DOUBLE_EQ(Evaluate(c.ease, 1), 1);
        EXPECT_DOUBLE_EQ(Evaluate(c.ease, c.t), c.expected);
    }
}

TEST_F(TweenFixture, MoveCompletesInTheFrameItsDurationEnds) {
    bool done = false;
    double doneAt = -1;
    engine.Tweens().Play(LocalMoveTo(node, {75, 0, 0}, 0.2)->SetEase(Ease::Linear).OnComplete([&] {
        done = true;
        doneAt = engine.GetClock().Time();
    }));
    Frames(6);
    EXPECT_NEAR(node.LocalPosition.x, 37.5f, 1e-3);  // halfway, linearly
    // Stops at frame 11, one short of the 12 that make 0.2 s, so completing a frame early would be
    // noticed.
    Frames(5);
    EXPECT_FALSE(done);
    Frames(1);
    EXPECT_TRUE(done);
    EXPECT_NEAR(doneAt, 0.2, 1e-9);
    EXPECT_FLOAT_EQ(node.LocalPosition.x, 75);
}

TEST_F(TweenFixture, EasedEndpointsAreExactAndMidpointFollowsTheCurve) {
    for (Ease ease : {Ease::InQuad, Ease::OutQuad, Ease::OutQuart}) {
        // Each curve starts from the origin again. The check at the end of the loop that nothing
        // is playing ensures that no earlier tween still moves the node.
        node.LocalPosition = {};
        engine.Tweens().Play(LocalMoveAxis(node, Axis::Y, 100, 0.5)->SetEase(ease));
        Frames(15);
        EXPECT_NEAR(node.LocalPosition.y, 100 * Evaluate(ease, 0.5), 1e-2);
        Frames(15);
        EXPECT_FLOAT_EQ(node.LocalPosition.y, 100);
        EXPECT_EQ(engine.Tweens().Playing(), 0u);
    }
}

TEST_F(TweenFixture, SequenceRunsItemsFromWhereTheLastLeftAndCompletesOnce) {
    int completions = 0;
    double doneAt = -1;
    auto sequence = std::make_shared<Sequence>();
    sequence->Append(LocalMoveTo(node, {22.5f, 0, 0}, 0.1));
    // Puts the node at 0 while the second item is being added. If an item took its start when
    // appended, the second would run from 0 to 0; it has to start from 22.5, where the first one
    // ends.
    node.LocalPosition = {};
    sequence->Append(LocalMoveTo(node, {0, 0, 0}, 0.1));
    sequence->OnComplete([&] {
        ++completions;
        doneAt = engine.GetClock().Time();
    });
    engine.Tweens().Play(sequence);
    Frames(6);
    EXPECT_NEAR(node.LocalPosition.x, 22.5f, 1e-3);  // the bump's far point
    // Frame 9 lies halfway through the second item, so the node must be strictly between the two
    // ends.
    Frames(3);
    EXPECT_GT(node.LocalPosition.x, 0);
    EXPECT_LT(node.LocalPosition.x, 22.5f);
    Frames(3);
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(doneAt, 0.2, 1e-9);
    EXPECT_TRUE(sequence->IsComplete());
    // Half a second more, to show that a finished sequence does not run or report again.
    Frames(30);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenFixture, KilledTweenStopsWhereItIsAndNeverCompletes) {
    bool done = false;
    auto tween =
        engine.Tweens().Play(LocalMoveTo(node, {75, 0, 0}, 0.2)->OnComplete([&] { done = true; }));
    Frames(3);
    tween->Kill();
    // Read after Kill, so the later comparison shows that the node stays put; the target of 75 is
    // still far off after 3 of 12 frames.
    const float stoppedAt = node.LocalPosition.x;
    Frames(30);
    EXPECT_FALSE(done);
    EXPECT_FALSE(tween->IsComplete());
    EXPECT_FLOAT_EQ(node.LocalPosition.x, stoppedAt);
}

TEST_F(TweenFixture, EndlessYoyoSwingsBetweenStartAndTarget) {
    node.LocalPosition = {-100, 0, 0};
    auto tween =
        engine.Tweens().Play(LocalMoveAxis(node, Axis::X, -200, 0.5)->SetLoops(-1, LoopType::Yoyo));
    // Each round is one 0.5 s leg: even rounds end at the target, -200, and odd ones back at the
    // start, -100. A loop count of -1 has no last round, so the tween still plays after four.
    for (int round = 0; round < 4; ++round) {
        Frames(30);
        EXPECT_NEAR(node.LocalPosition.x, round % 2 == 0 ? -200 : -100, 1e-2) << round;
    }
    EXPECT_TRUE(tween->IsPlaying());
}

TEST_F(TweenFixture, FiniteYoyoEndsBackAtTheStart) {
    auto& image = node.Add<Image>();
    image.Tint.a = 1;
    bool done = false;
    engine.Tweens().Play(
        FadeTo(image, 0, 0.4)->SetLoops(2, LoopType::Yoyo).OnComplete([&] { done = true; }));
    Frames(24);  // each round lasts the duration: out to 0 ...
    EXPECT_NEAR(image.Tint.a, 0, 1e-4);
    EXPECT_FALSE(done);
    Frames(24);  // ... and back to 1
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(image.Tint.a, 1);
}

TEST_F(TweenFixture, FixedUnscaledTweensIgnoreTheTimeScale) {
    Node& other = engine.GetScene().Root().AddChild("Other");
    engine.Tweens().Play(ScaleTo(node, {1.1f, 1.1f, 1.1f}, 1.0)
                             ->SetEase(Ease::Linear)
                             .SetUpdate(UpdateKind::FixedUnscaled));
    engine.Tweens().Play(ScaleTo(other, {2, 2, 2}, 1.0)->SetEase(Ease::Linear));
    // After 30 frames the unscaled tween has seen 0.5 s and stands at 1 + 0.1 × 0.5 = 1.05. The
    // other has seen 0.25 s and stands at 1 + 1 × 0.25 = 1.25.
    engine.GetClock().TimeScale = 0.5;
    Frames(30);
    EXPECT_NEAR(node.LocalScale.x, 1.05f, 1e-4);   // half of its unscaled second
    EXPECT_NEAR(other.LocalScale.x, 1.25f, 1e-4);  // a quarter of its scaled second
}

TEST_F(TweenFixture, WorldMoveReachesTheWorldTargetUnderAMovedParent) {
    Node& parent = engine.GetScene().Root().AddChild("Board");
    parent.LocalPosition = {100, 200, 0};
    Node& child = parent.AddChild("Cell");
    // The target is in world space, so under a parent at (100, 200) the child has to end at local
    // (-100, -200) to stand at the world origin.
    engine.Tweens().Play(MoveTo(child, {0, 0, 0}, 0.2));
    Frames(12);
    EXPECT_NEAR(child.WorldPosition().x, 0, 1e-3);
    EXPECT_NEAR(child.LocalPosition.y, -200, 1e-3);
}

}  // namespace
}  // namespace lockstep
