// The home list's rows hand a drag to the list as a release velocity taken from the drag's last
// stretch in one vertical direction: measured on the real rows, at known game times.
#include <cmath>
#include <string>
#include <vector>

#include "core/Fixture.h"
#include "game/core/UIManager.h"
#include "game/levels/UIHome.h"
#include "game/ui/DragScrollViewCheck.h"
#include "platform/widgets/RecyclingList.h"
#include "platform/widgets/ScrollView.h"

namespace lockstep::test {
namespace {

struct ListDrag : GameFixture {
    UIHome& Home() { return *Managers::Instance()->UIManager->Home; }
    ScrollView& View() { return *Home().LevelScroll->Owner().Get<ScrollView>(); }
    DragScrollViewCheck& Check(int row) {
        return *Home().LevelScroll->RowAt(row)->Get<DragScrollViewCheck>();
    }
    void SetUp() override {
        GameFixture::SetUp();
        for (int i = 1; i <= 30; ++i) Player().LevelDatas.push_back(MakeLevel({"SE"}, {"SE"}));
        Player().UnlockLevelId = 30;
        Home().Show();
        // From the top, whatever row the list opens on.
        Home().LevelScroll->ScrollTo(0);
        Frames(1);
    }
};

// One notice to the component, some frames after the one before.
struct Notice {
    int frames;
    PointerKind kind;
    Vec2 position;
    Vec2 delta;
};

// `count` drag notices one frame apart from `at`, moving evenly by `by` in all; the first comes
// `first` frames after whatever came before. `at` ends where the last notice was.
void Stretch(std::vector<Notice>& notices, Vec2& at, Vec2 by, int count, int first = 1) {
    const Vec2 step = by * (1.0f / static_cast<float>(count));
    for (int i = 0; i < count; ++i) {
        at = at + step;
        notices.push_back({i == 0 ? first : 1, PointerKind::Drag, at, step});
    }
}

TEST_F(ListDrag, TheReleaseVelocityIsTheMeanOverTheLastStretchInOneDirection) {
    struct Case {
        const char* what;
        std::vector<Notice> notices;  // the release is the last
        Vec2 velocity;
    };
    std::vector<Case> cases;
    {
        // Down for 0.3 s, then up: 150 units and 0.2 s from the first upward notice.
        Case c{"down then up", {}, {0, 750}};
        Vec2 at{100, 200};
        Stretch(c.notices, at, {0, -90}, 18);
        Stretch(c.notices, at, {0, 150}, 12);
        c.notices.push_back({1, PointerKind::DragEnd, at + Vec2{0, 12.5f}, {}});
        cases.push_back(c);
    }
    {
        // Only up, drifting right: from the first notice, 200 up and 40 right in 0.25 s.
        Case c{"up only", {}, {160, 800}};
        Vec2 at{-50, -100};
        Stretch(c.notices, at, {4, 20}, 1);
        Stretch(c.notices, at, {36, 180}, 9);
        c.notices.push_back({6, PointerKind::DragEnd, at + Vec2{4, 20}, {}});
        cases.push_back(c);
    }
    {
        // Up, then down at once: the downward stretch alone counts, even though short.
        Case c{"up then down", {}, {0, -600}};
        Vec2 at{0, 0};
        Stretch(c.notices, at, {0, 300}, 10);
        Stretch(c.notices, at, {0, -20}, 2);
        c.notices.push_back({1, PointerKind::DragEnd, at + Vec2{0, -10}, {}});
        cases.push_back(c);
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        DragScrollViewCheck& check = Check(static_cast<int>(i));
        ASSERT_EQ(check._scrollViewMy, &View());
        for (const Notice& n : cases[i].notices) {
            Frames(n.frames);
            check.OnPointer({n.kind, n.position, n.delta});
        }
        EXPECT_NEAR(View().Velocity.x, cases[i].velocity.x, 0.05);
        EXPECT_NEAR(View().Velocity.y, cases[i].velocity.y, 0.05);
        EXPECT_EQ(check.lastForward, -1);
    }
}

TEST_F(ListDrag, ADragWithoutVerticalMovementMeasuresFromTheStartOfTheGame) {
    // Nothing was recorded on this row yet: the moment is game time 0 and the place the origin.
    Seconds(2.0);
    DragScrollViewCheck& check = Check(0);
    check.OnPointer({PointerKind::Drag, {30, 50}, {20, 0}});
    Frames(1);
    check.OnPointer({PointerKind::Drag, {60, 50}, {30, 0}});
    check.OnPointer({PointerKind::DragEnd, {60, 50}, {}});
    EXPECT_NEAR(View().Velocity.x, 60 / Now(), 1e-3);
    EXPECT_NEAR(View().Velocity.y, 50 / Now(), 1e-3);
}

TEST_F(ListDrag, AReleaseInTheMomentOfTheRecordGivesNoVelocity) {
    View().Velocity = {0, 900};  // a glide still running
    DragScrollViewCheck& check = Check(0);
    check.OnPointer({PointerKind::Drag, {0, 40}, {0, 40}});
    check.OnPointer({PointerKind::DragEnd, {0, 90}, {}});
    EXPECT_EQ(View().Velocity, (Vec2{0, 0}));
}

TEST_F(ListDrag, AFlickOnARowLeavesTheListStillUntilTheReleaseThenGlidesTheLastWay) {
    const Vec3 row = Home().LevelScroll->RowAt(2)->WorldPosition();
    Vec2 at{row.x, row.y};
    Input& input = engine.GetInput();
    input.PointerDown(at);
    Frames(1);
    for (int i = 0; i < 18; ++i) {
        at.y -= 5;
        input.PointerMove(at);
        Frames(1);
    }
    for (int i = 0; i < 12; ++i) {
        at.y += 12.5f;
        input.PointerMove(at);
        Frames(1);
    }
    EXPECT_EQ(View().ScrollOffset(), 0);
    // The release comes 150 units and 0.2 s after the first upward notice.
    input.PointerUp({at.x, at.y + 12.5f});
    Frames(1);
    // That frame's own glide step has already been taken.
    const float dt = static_cast<float>(Clock::FixedStep);
    EXPECT_NEAR(View().Velocity.y, 750 * std::pow(View().DecelerationRate, dt), 0.05);
    EXPECT_NEAR(View().ScrollOffset(), 750 * dt, 1e-3);
    Seconds(1.0);
    EXPECT_GT(View().ScrollOffset(), 200);
}

TEST_F(ListDrag, AnElementWithoutAScrollViewAboveKeepsLookingEachTimeItIsEnabled) {
    Node& holder = engine.GetScene().Root().AddChild("Holder");
    Node& item = holder.AddChild("Item");
    auto& check = item.Add<DragScrollViewCheck>();
    Frames(1);
    EXPECT_EQ(check._scrollViewMy, nullptr);
    check.OnPointer({PointerKind::Drag, {0, 10}, {0, 10}});
    check.OnPointer({PointerKind::DragEnd, {0, 30}, {}});  // nothing to give a velocity to

    auto& view = holder.Add<ScrollView>();
    item.SetActive(false);
    item.SetActive(true);
    EXPECT_EQ(check._scrollViewMy, &view);
}

}  // namespace
}  // namespace lockstep::test
