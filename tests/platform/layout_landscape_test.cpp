// A node's "landscape" block: read with the rest of the file, applied when the output turns wider
// than tall, and taken back when it turns again.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/layout/Layout.h"

namespace lockstep {
namespace {

using nlohmann::json;
using testing::HasSubstr;

// Puts the node under a stretched screen named Screen and adds a template, Row, that stands at (0,
// 10) in portrait and (20, 0) in landscape. In these nested braces a list made up wholly of
// string-first pairs becomes a JSON object, any other list an array.
json Document(json node) {
    return {
        {"canvas", {750, 1334}},
        {"screens", {{{"name", "Screen"}, {"stretch", true}, {"children", {node}}}}},
        {"templates", {{{"name", "Row"}, {"pos", {0, 10}}, {"landscape", {{"pos", {20, 0}}}}}}}};
}

struct Landscape : ::testing::Test {
    Engine engine;
    Node* Build(const json& node) {
        // The Layout is a temporary that is gone before the first Show, so later turns must work
        // without it.
        Layout::Parse(Document(node)).BuildScreens(engine.GetScene().Root());
        engine.Frame(0);
        return engine.GetScene().Find("Screen/" + node["name"].get<std::string>());
    }
    void Show(float width, float height) {
        engine.GetScene().Output = {width, height};
        engine.Frame(1.0 / 60);
    }
};

TEST_F(Landscape, TheBlockMovesTheNodeWhileTheOutputIsWideAndOnlyThen) {
    Node* board = Build(json::parse(R"({"name": "Board", "pos": [0, 262], "size": [561, 561],
        "scale": [1, 1], "landscape": {"pos": [-320, -12], "scale": [0.5, 0.5],
                                       "anchorMin": [0, 0.5], "anchorMax": [0, 0.5]}})"));
    EXPECT_EQ(board->LocalPosition, (Vec3{0, 262, 0}));
    Show(1334, 750);
    EXPECT_EQ(board->LocalPosition, (Vec3{-320, -12, 0}));
    EXPECT_EQ(board->Size, (Vec2{561, 561}));  // not in the block: as in portrait
    EXPECT_EQ(board->LocalScale, (Vec3{0.5f, 0.5f, 1}));
    EXPECT_EQ(board->AnchorMin, (Vec2{0, 0.5f}));
    EXPECT_EQ(engine.GetScene().Root().Size, (Vec2{1334, 750}));
    Show(750, 1334);
    EXPECT_EQ(board->LocalPosition, (Vec3{0, 262, 0}));
    EXPECT_EQ(board->LocalScale, (Vec3{1, 1, 1}));
    // The node never wrote its anchors, so what comes back is the default of one half.
    EXPECT_EQ(board->AnchorMin, (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(engine.GetScene().Root().Size, (Vec2{750, 1334}));
}

TEST_F(Landscape, StretchInTheBlockCoversTheParent) {
    Node* panel = Build(
        json::parse(R"({"name": "Panel", "size": [10, 10], "landscape": {"stretch": true}})"));
    Show(1334, 750);
    EXPECT_EQ(panel->AnchorMin, (Vec2{0, 0}));
    EXPECT_EQ(panel->AnchorMax, (Vec2{1, 1}));
    // Stretching leaves size alone, and size adds to the span between the anchors: 1334 + 10 =
    // 1344 and 750 + 10 = 760.
    EXPECT_EQ(panel->RectSize(), (Vec2{1344, 760}));
}

TEST_F(Landscape, ANodeMadeWhileTheOutputIsWideStartsInItsLandscapePlace) {
    Node* holder = Build(json::parse(R"({"name": "Holder"})"));
    // Parsed only for its template: Build does not hand back the layout it used.
    const Layout layout = Layout::Parse(Document(json::parse(R"({"name": "Holder"})")));
    Show(1334, 750);
    Node& row = holder->AddChild(layout.Instantiate("Row"));
    // No frame has run since the row was added, so it took its landscape place at once.
    EXPECT_EQ(row.LocalPosition, (Vec3{20, 0, 0}));
    Show(750, 1334);
    EXPECT_EQ(row.LocalPosition, (Vec3{0, 10, 0}));
}

TEST_F(Landscape, APlacementCarriesItsOwnBlock) {
    json doc = Document(json::parse(R"({"use": "Row", "name": "Placed",
                                        "landscape": {"pos": [-5, -5]}})"));
    // Row's own block says (20, 0); the block on the placement says (-5, -5) and wins.
    Layout::Parse(doc).BuildScreens(engine.GetScene().Root());
    engine.Frame(0);
    Show(1334, 750);
    EXPECT_EQ(engine.GetScene().Find("Screen/Placed")->LocalPosition, (Vec3{-5, -5, 0}));
}

TEST(LandscapeBlock, FaultsAreRefusedWithTheNodeAndTheProperty) {
    const struct {
        const char* block;
        const char* message;
    } cases[] = {
        {R"([1, 2])", "Screen/Board: property \"landscape\": expected an object"},
        {R"({"rot": 90})", "Screen/Board: landscape property \"rot\": unknown"},
        {R"({"size": [-1, 4]})", "Screen/Board: landscape property \"size\": must not be negative"},
        {R"({"stretch": true, "anchorMin": [0, 0]})",
         "Screen/Board: landscape property \"stretch\": not together with anchorMin or anchorMax"},
        {R"({"pos": "left"})", "Screen/Board: landscape property \"pos\""},
    };
    for (const auto& c : cases) {
        json node = {{"name", "Board"}, {"landscape", json::parse(c.block)}};
        // Parse alone must refuse the block, before anything is built. A block that is taken is
        // recorded as a failure without leaving the loop, so the later cases still run.
        try {
            Layout::Parse(Document(node));
            ADD_FAILURE() << c.block << " was taken";
        } catch (const LayoutError& e) {
            // The pos case gives only the start of its message, which leaves the rest of the
            // wording free.
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.block;
        }
    }
}

}  // namespace
}  // namespace lockstep
