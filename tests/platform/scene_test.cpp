/*
 * Drives an engine by hand, one Frame call at a time, to pin down the order of component
 * callbacks, then checks path lookup and position arithmetic on nodes that see no frame. The
 * callback tests share a component that appends labelled entries to a log owned by the test, so
 * one vector comparison covers both which callbacks ran and in what order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace lockstep {
namespace {

using Log = std::vector<std::string>;

struct Recorder : Component {
    Recorder(Log& into, std::string label) : log(into), name(std::move(label)) {}
    void OnCreate() override { log.push_back(name + ".create"); }
    void OnStart() override { log.push_back(name + ".start"); }
    void OnEnable() override { log.push_back(name + ".enable"); }
    void OnFrame(float) override { log.push_back(name + ".frame"); }
    void OnDestroy() override { log.push_back(name + ".destroy"); }
    // A reference, so the log must outlive the engine: OnDestroy still writes to it during
    // teardown. That is why the tests declare the log first.
    Log& log;
    std::string name;
};

TEST(Scene, EveryCreateRunsBeforeAnyStartAndStartBeforeTheFirstFrame) {
    Log log;
    {
        Engine engine;
        auto& root = engine.GetScene().Root();
        root.AddChild("A").Add<Recorder>(log, "a");
        root.AddChild("B").Add<Recorder>(log, "b");
        engine.Frame(0);
        EXPECT_EQ(log, (Log{"a.create", "b.create", "a.enable", "b.enable", "a.start", "b.start",
                            "a.frame", "b.frame"}));
        // Emptied before the engine leaves its scope, so the comparison below sees teardown alone.
        log.clear();
    }
    EXPECT_EQ(log, (Log{"a.destroy", "b.destroy"}));
}

TEST(Scene, ComponentsAddedLaterAreCreatedAtOnceAndStartNextFrame) {
    Log log;
    Engine engine;
    // Runs the first frame on an empty scene, so the component arrives after startup and is
    // created at once rather than together with the others.
    engine.Frame(0);
    engine.GetScene().Root().AddChild("Late").Add<Recorder>(log, "late");
    EXPECT_EQ(log, (Log{"late.create", "late.enable"}));
    engine.Frame(Clock::FixedStep);
    EXPECT_EQ(log, (Log{"late.create", "late.enable", "late.start", "late.frame"}));
}

TEST(Scene, InactiveNodesSkipFramesAndEnableAgainWhenShown) {
    Log log;
    Engine engine;
    Node& node = engine.GetScene().Root().AddChild("Toast");
    node.Add<Recorder>(log, "t");
    engine.Frame(0);
    node.SetActive(false);
    log.clear();
    engine.Frame(Clock::FixedStep);
    EXPECT_TRUE(log.empty());
    node.SetActive(true);
    engine.Frame(Clock::FixedStep);
    // There is no second "t.start": showing the node again repeats enable only.
    EXPECT_EQ(log, (Log{"t.enable", "t.frame"}));
}

TEST(Scene, PathsFindScreensDescendantsAndChildIndexes) {
    Engine engine;
    Node& home = engine.GetScene().Root().AddChild("UIHome");
    Node& panel = home.AddChild("Panel");
    Node& deep = panel.AddChild("Deep").AddChild("SettingButton");
    Node& grid = home.AddChild("BlackContent");
    for (int i = 0; i < 12; ++i) grid.AddChild("Cell" + std::to_string(i));
    Scene& scene = engine.GetScene();
    EXPECT_EQ(scene.Find("UIHome"), &home);
    // A name matches at any depth below the one before it: the button sits under Panel/Deep, yet
    // neither path has to mention Deep.
    EXPECT_EQ(scene.Find("UIHome/SettingButton"), &deep);
    EXPECT_EQ(scene.Find("UIHome/Panel/SettingButton"), &deep);
    // Indexes count from 0, so twelve cells end at #11 and #12 below finds nothing.
    EXPECT_EQ(scene.Find("UIHome/BlackContent/#10"), grid.Child(10));
    EXPECT_EQ(scene.Find("UIHome/#0"), &panel);
    for (const char* missing :
         {"UIGame", "UIHome/Nope", "UIHome/BlackContent/#12", "UIHome/BlackContent/#x", "UIHome/#"})
        EXPECT_EQ(scene.Find(missing), nullptr) << missing;
    EXPECT_EQ(deep.Path(), "UIHome/Panel/Deep/SettingButton");
}

TEST(Node, WorldPositionsFollowParentsScaleRotationAndAnchors) {
    Node parent("Board");
    parent.Size = {750, 1334};
    parent.LocalPosition = {10, 20, 0};
    parent.LocalScale = {2, 2, 1};
    Node& child = parent.AddChild("Cell");
    child.LocalPosition = {5, -5, 0};
    // Parent position plus scale times local: 10 + 2 * 5 = 20 and 20 + 2 * -5 = 10.
    EXPECT_EQ(child.WorldPosition(), (Vec3{20, 10, 0}));
    // The inverse of the sum above: (0 - 10) / 2 = -5 and (0 - 20) / 2 = -10.
    child.SetWorldPosition({0, 0, 0});
    EXPECT_EQ(child.LocalPosition, (Vec3{-5, -10, 0}));

    parent.LocalScale = {1, 1, 1};
    parent.Rotation = 90;  // counter-clockwise: local +x points up
    child.LocalPosition = {10, 0, 0};
    // The quarter turn takes (10, 0) to (0, 10), giving (10, 20 + 10). Rotation goes through
    // rounded trigonometry, hence the tolerance.
    EXPECT_NEAR(child.WorldPosition().x, 10, 1e-4);
    EXPECT_NEAR(child.WorldPosition().y, 30, 1e-4);

    parent.Rotation = 0;
    Node& bar = parent.AddChild("TopBar");  // stretched across the top edge
    bar.AnchorMin = {0, 1};
    bar.AnchorMax = {1, 1};
    bar.Size = {0, 100};
    bar.LocalPosition = {0, -50, 0};
    // Anchors 0 to 1 in x span the parent's 750 and Size adds 0; the y anchors coincide, so the
    // height is Size's 100 alone.
    EXPECT_EQ(bar.RectSize(), (Vec2{750, 100}));
    // The top edge lies 1334 / 2 = 667 above the parent's centre, and the local offset takes 50
    // off again.
    EXPECT_EQ(bar.WorldPosition(), (Vec3{10, 20 + 667 - 50, 0}));
}

}  // namespace
}  // namespace lockstep
