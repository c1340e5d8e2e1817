// A frame redrawn only where it changed shows the very pixels of the same frame drawn in full:
// whatever moved, turned, faded, vanished or appeared, nothing of the last picture is left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/engine/Engine.h"
#include "platform/sdl/Screenshot.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Label.h"

namespace lockstep {
namespace {

// Draws one small scene twice, once by redrawing after a change and once in full, and counts the
// pixels that differ. SetUp builds the scene and its one sprite file, and each entry of the table
// becomes a test that makes a single change to it. The output does not have the canvas's
// proportions: 750 x 1334 fits at 1000 / 1334, about 562 pixels wide, so bars of about 19 pixels
// at the left and right are compared as well.
constexpr int Width = 600;
constexpr int Height = 1000;

struct Change {
    // Becomes part of the test's name, so GoogleTest needs it unique and free of spaces and
    // punctuation. It also names the test's folder.
    const char* name;
    std::function<void(Node& root)> apply;
};

// Children are found by position, so a node inserted midway in SetUp shifts the indexes the table
// uses.
Node& Child(Node& root, size_t i) {
    return *root.Children()[i];
}

// Children of the root, in order: 0 background, 1 arrow, 2 turned arrow, 3 veil, 4 label,
// 5 a hidden square.
const Change Changes[] = {
    {"AnArrowMoves", [](Node& root) { Child(root, 1).LocalPosition.x += 37; }},
    {"AnArrowTurns", [](Node& root) { Child(root, 2).Rotation += 20; }},
    {"AnArrowFades", [](Node& root) { Child(root, 1).Get<Image>()->Tint.a = 0.4f; }},
    {"AnArrowVanishes", [](Node& root) { Child(root, 2).SetActive(false); }},
    {"ASquareAppears", [](Node& root) { Child(root, 5).SetActive(true); }},
    {"TheVeilDarkens", [](Node& root) { Child(root, 3).Get<Image>()->Tint.a = 0.8f; }},
    {"TheTextChanges", [](Node& root) { Child(root, 4).Get<Label>()->SetText("Tap the board"); }},
    {"ANodeIsAdded",
     [](Node& root) {
         Node& extra = root.AddChild("Extra");
         extra.Size = {90, 40};
         extra.LocalPosition = {-200, 300, 0};
         extra.Add<Image>().Tint = {0.2f, 0.9f, 0.3f, 1};
     }},
    {"NothingChanges", [](Node&) {}},
};

class CachedFrames : public testing::TestWithParam<Change> {
  protected:
    void SetUp() override {
        // A folder for each change keeps tests that run at the same time out of each other's
        // files.
        _dir = std::filesystem::temp_directory_path() / "lockstep-sdl-tests" / "CachedFrames" /
               GetParam().name;
        std::filesystem::create_directories(_dir / "sprites");
        // The stream is a temporary, closed at the end of the statement, so the sprite is complete
        // on disk before anything reads it.
        std::ofstream(_dir / "sprites" / "Arrow.svg")
            << "<svg viewBox='0 0 10 10'><path d='M0 4h6V1l4 4-4 4V6H0z' fill='#fff'/></svg>";
        _assets.Dir = _dir;
        Node& root = engine.GetScene().Root();
        root.Size = {750, 1334};
        Node& background = root.AddChild("Background");
        background.AnchorMin = {0, 0};
        background.AnchorMax = {1, 1};
        background.Add<Image>().Tint = {0.9f, 0.9f, 0.85f, 1};
        AddArrow(root, {-150, -200}, 0);
        // Turned by 33 degrees, the 150-unit square covers about 207 units each way. A redraw that
        // went by Size alone would miss its corners.
        AddArrow(root, {120, 250}, 33);
        Node& veil = root.AddChild("Veil");
        veil.AnchorMin = {0, 0};
        veil.AnchorMax = {1, 1};
        // A half-transparent layer over all before it shows up pixels painted twice: black at one
        // half leaves half the brightness, and a second coat over the old picture would leave a
        // quarter.
        veil.Add<Image>().Tint = {0, 0, 0, 0.5f};
        Node& text = root.AddChild("Text");
        text.Size = {600, 120};
        text.LocalPosition = {0, 500, 0};
        auto& label = text.Add<Label>();
        label.SetText("Swap the boards");
        label.FontSize = 60;
        label.Tint = {1, 1, 1, 1};
        Node& square = root.AddChild("Square");
        square.Size = {80, 80};
        square.LocalPosition = {200, -400, 0};
        square.Add<Image>().Tint = {1, 0.3f, 0.2f, 0.7f};
        // Takes its place among the children now, so appearing later is a change of state and not
        // a new node.
        square.SetActive(false);
    }

    static void AddArrow(Node& root, Vec2 at, float degrees) {
        Node& arrow = root.AddChild("Arrow");
        arrow.Size = {150, 150};
        arrow.LocalPosition = {at.x, at.y, 0};
        arrow.Rotation = degrees;
        auto& image = arrow.Add<Image>();
        image.Sprite = "Arrow";
        image.Tint = {1, 1, 1, 1};
    }

    Engine engine;
    std::filesystem::path _dir;
    SpriteAssets _assets;
};

TEST_P(CachedFrames, RedrawingWhatChangedEqualsDrawingAll) {
    Scene& scene = engine.GetScene();
    // The change is handed over as a callback, and it stays in the scene. The full drawing must
    // therefore come second, when it shows the same changed scene.
    const Pixels cached = RedrawOffscreen(
        scene, _assets, engine.Errors(), [&] { GetParam().apply(scene.Root()); }, Width, Height);
    const Pixels full = DrawOffscreen(scene, _assets, engine.Errors(), Width, Height);
    int differing = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) differing += cached.At(x, y) == full.At(x, y) ? 0 : 1;
    // No tolerance, and one check on the total, so a bad redraw gives one number instead of up to
    // 600,000 failures.
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Changes, CachedFrames, testing::ValuesIn(Changes),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace lockstep
