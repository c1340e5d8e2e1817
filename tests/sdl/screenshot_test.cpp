// Headless screenshots of a small scene built here: probes at a few points check colours, the
// direction a turned sprite points, text, clipping, group opacity and the letterbox.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Engine.h"
#include "platform/scene/ScreenGroup.h"
#include "platform/sdl/Screenshot.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Label.h"

namespace lockstep {
namespace {

// Renders small scenes offscreen and reads single pixels or counts dark ones, to check what
// reaches the picture. SetUp writes two working sprites and a broken one into a folder of the
// test's own and lays a blue background over the canvas. A test adds its nodes, calls Draw, then
// probes places worked out from canvas positions. Flat colours are compared with Near, while text,
// whose exact shape depends on the font, is judged by how many dark pixels it leaves and where.
constexpr Rgba Background{51, 102, 204, 255};
constexpr Rgba White{255, 255, 255, 255};
// A tint of 0.5 is 127.5 of 255, and the tolerance in Near takes either rounding.
constexpr Rgba Orange{255, 128, 0, 255};
constexpr Rgba Red{255, 0, 0, 255};

// A white arrow pointing left: turned, it shows which way it went.
constexpr const char* ArrowSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 100' width='100' height='100'>"
    "<polygon points='0,50 100,0 100,100' fill='#fff'/></svg>";
// Has a viewBox but no width or height, unlike the arrow, so both ways of giving a size are drawn.
// White fill lets the tint decide the final colour.
constexpr const char* SquareSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'>"
    "<rect width='10' height='10' fill='#fff'/></svg>";

// Returns a result instead of a bool so that a failure prints both colours. The unary plus there
// makes the byte channels print as numbers and not as characters.
testing::AssertionResult Near(Rgba actual, Rgba expected, int tolerance = 3) {
    const int d[] = {actual.r - expected.r, actual.g - expected.g, actual.b - expected.b,
                     actual.a - expected.a};
    for (int v : d)
        if (std::abs(v) > tolerance)
            return testing::AssertionFailure()
                   << "rgba(" << +actual.r << "," << +actual.g << "," << +actual.b << ","
                   << +actual.a << ") instead of rgba(" << +expected.r << "," << +expected.g << ","
                   << +expected.b << "," << +expected.a << ")";
    return testing::AssertionSuccess();
}

// The background's green of 102 and blue of 204 keep it from counting as dark, so black text
// stands out from it.
bool IsDark(Rgba c) {
    return c.r < 80 && c.g < 80 && c.b < 80;
}

// The right and bottom bounds are exclusive, so areas that share an edge count no pixel twice.
int DarkPixels(const Pixels& pixels, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) count += IsDark(pixels.At(x, y));
    return count;
}

// The leftmost and rightmost columns with dark pixels in a band of rows.
std::pair<int, int> DarkColumns(const Pixels& pixels, int y0, int y1) {
    // With no dark pixel in the band the result is (Width, -1). Its width is then negative, which
    // fails the minimum-width checks of the callers.
    int left = pixels.Width, right = -1;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < pixels.Width; ++x)
            if (IsDark(pixels.At(x, y))) left = std::min(left, x), right = std::max(right, x);
    return {left, right};
}

class Screenshot : public testing::Test {
  protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        _dir = std::filesystem::temp_directory_path() / "lockstep-sdl-tests" / info->name();
        // Clears what an earlier run left, such as a shot.png that would satisfy the PNG test
        // without anything being written.
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir / "sprites");
        std::ofstream(_dir / "sprites" / "Arrow.svg") << ArrowSvg;
        std::ofstream(_dir / "sprites" / "Square.svg") << SquareSvg;
        // A file that exists but holds no picture, as opposed to a name with no file behind it.
        std::ofstream(_dir / "sprites" / "Broken.svg") << "not a picture";
        _assets.Dir = _dir;
        // Quiet errors are still collected: the tests read them through Messages().
        engine.Errors().Quiet = true;
        Root().Size = {750, 1334};
        Node& background = Root().AddChild("Background");
        background.AnchorMin = {0, 0};
        background.AnchorMax = {1, 1};
        // Times 255 this is 51, 102, 204, the Background constant, so the two have to change
        // together.
        background.Add<Image>().Tint = {0.2f, 0.4f, 0.8f, 1};
    }

    Node& Root() { return engine.GetScene().Root(); }

    // Canvas position and size; pixels are the canvas's at 750 x 1334 (x + 375, 667 - y).
    Node& AddImage(Node& parent, Vec2 position, Vec2 size, Color tint, std::string sprite = "") {
        // The node is handed back so that a caller can turn, clip or hide it. With no sprite name
        // the image is a plain rectangle in the tint.
        Node& node = parent.AddChild("Image");
        node.LocalPosition = {position.x, position.y, 0};
        node.Size = size;
        auto& image = node.Add<Image>();
        image.Tint = tint;
        image.Sprite = std::move(sprite);
        return node;
    }
    Label& AddLabel(Vec2 position, Vec2 size, std::string text) {
        Node& node = Root().AddChild("Label");
        node.LocalPosition = {position.x, position.y, 0};
        node.Size = size;
        auto& label = node.Add<Label>();
        label.SetText(std::move(text));
        // Large bold letters leave enough dark pixels for the counts and widths below to be
        // reliable.
        label.FontSize = 100;
        label.Bold = true;
        return label;
    }

    // The default output is the canvas's own size, so one canvas unit is one pixel in most probes.
    Pixels Draw(int width = 750, int height = 1334) {
        return DrawOffscreen(engine.GetScene(), _assets, engine.Errors(), width, height);
    }

    Engine engine;
    std::filesystem::path _dir;
    SpriteAssets _assets;
};

TEST_F(Screenshot, FillsTheCanvasWithNoBarsAtItsOwnSize) {
    const Pixels pixels = Draw();
    ASSERT_EQ(pixels.Width, 750);
    ASSERT_EQ(pixels.Height, 1334);
    EXPECT_TRUE(Near(pixels.At(0, 0), Background));
    EXPECT_TRUE(Near(pixels.At(749, 1333), Background));
    EXPECT_TRUE(Near(pixels.At(375, 667), Background));
}

TEST_F(Screenshot, LetterboxesAWideOutput) {
    AddImage(Root(), {0, 0}, {2000, 100}, {1, 0, 0, 1});  // sticks out of the canvas
    const Pixels pixels = Draw(1000, 1334);
    // The canvas takes 750 of 1000 pixels, so the bars are x 0..125 and 875..1000. The red strip
    // is wide enough to cover this point if it were not cut off at the canvas edge.
    EXPECT_TRUE(Near(pixels.At(20, 667), {30, 30, 30, 255}));
    EXPECT_TRUE(Near(pixels.At(980, 100), {30, 30, 30, 255}));
    // Five pixels inside the left edge of the canvas, so the bar ends where it should.
    EXPECT_TRUE(Near(pixels.At(130, 100), Background));
    EXPECT_TRUE(Near(pixels.At(500, 667), Red));
}

TEST_F(Screenshot, TurnsSpritesCounterClockwiseAndTintsThem) {
    AddImage(Root(), {-180, -50}, {200, 200}, {1, 1, 1, 1}, "Arrow").Rotation = 90;
    AddImage(Root(), {180, -50}, {200, 120}, {1, 0.5f, 0, 1}, "Square");
    const Pixels pixels = Draw();
    // The arrow's rectangle spans pixels 95..295 x 617..817. Pointing left, turned a quarter
    // counter-clockwise, it points down: its base along the top, its tip at the bottom centre.
    EXPECT_TRUE(Near(pixels.At(110, 632), White, 8));
    EXPECT_TRUE(Near(pixels.At(280, 632), White, 8));
    EXPECT_TRUE(Near(pixels.At(195, 805), White, 8));
    EXPECT_TRUE(Near(pixels.At(110, 805), Background, 8));
    EXPECT_TRUE(Near(pixels.At(280, 805), Background, 8));
    // The square, tinted orange and stretched to 200 x 120 around pixel (555, 717).
    EXPECT_TRUE(Near(pixels.At(555, 717), Orange));
    // The rectangle spans 455..655 x 657..777. This probe and the next sit a few pixels inside
    // opposite corners, and the two after them lie just outside the top and left edges.
    EXPECT_TRUE(Near(pixels.At(460, 665), Orange));
    EXPECT_TRUE(Near(pixels.At(650, 770), Orange));
    EXPECT_TRUE(Near(pixels.At(555, 650), Background));
    EXPECT_TRUE(Near(pixels.At(445, 717), Background));
    EXPECT_TRUE(engine.Errors().Messages().empty());
}

TEST_F(Screenshot, DrawsChineseAndEnglishText) {
    AddLabel({0, 450}, {600, 160}, "确定 OK").Tint = {0, 0, 0, 1};
    // The same size of other Chinese text: missing glyphs would all draw the same box.
    AddLabel({-150, 200}, {300, 160}, "确定").Tint = {0, 0, 0, 1};
    AddLabel({150, 200}, {300, 160}, "取消").Tint = {0, 0, 0, 1};
    const Pixels pixels = Draw();
    // The label spans pixels 75..675 x 137..297, its text centred on x = 375.
    EXPECT_GT(DarkPixels(pixels, 75, 137, 365, 297), 1000);   // 确定
    EXPECT_GT(DarkPixels(pixels, 385, 137, 675, 297), 1000);  // OK
    EXPECT_EQ(DarkPixels(pixels, 0, 0, 750, 120), 0);
    EXPECT_EQ(DarkPixels(pixels, 0, 300, 750, 380), 0);
    int differences = 0;
    // Both labels are 300 wide and their centres 300 apart, so x and x + 300 are the same place in
    // each. The rows are 667 - 200 = 467, give or take 80.
    for (int y = 387; y < 547; ++y)
        for (int x = 75; x < 375; ++x)
            differences += IsDark(pixels.At(x, y)) != IsDark(pixels.At(x + 300, y));
    EXPECT_GT(differences, 500);

    // Font sizes are canvas units: at half the pixels, the text is half as wide.
    const auto [left, right] = DarkColumns(pixels, 137, 297);
    // The band of rows is halved along with the output: 137..297 becomes 68..148.
    const auto [halfLeft, halfRight] = DarkColumns(Draw(375, 667), 68, 148);
    EXPECT_NEAR((halfRight - halfLeft) * 2.0, right - left, 12);
    // Each half-size column is half the full one, so their sum should equal half the full sum:
    // text centred on 375 gives 750 / 2 = 375.
    EXPECT_NEAR(halfLeft + halfRight, (left + right) / 2, 4);  // still centred
    EXPECT_TRUE(engine.Errors().Messages().empty());
}

TEST_F(Screenshot, ALongLineCutWithAnEllipsisStaysInItsLabel) {
    // Thirty wide letters at size 100 are far too long for a 400-unit label, and there is no space
    // to break at.
    const std::string name = "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
    for (const TextAlign align : {TextAlign::Left, TextAlign::Center}) {
        SCOPED_TRACE(static_cast<int>(align));
        Label& cut = AddLabel({0, 300}, {400, 160}, name);
        cut.Tint = {0, 0, 0, 1};
        cut.Align = align;
        cut.Ellipsis = true;
        Label& whole = AddLabel({0, -300}, {400, 160}, name);
        whole.Tint = {0, 0, 0, 1};
        whole.Align = align;
        const Pixels pixels = Draw();
        // The labels span x 175..575; the cut one's text is no wider, the whole one spills over.
        const auto [left, right] = DarkColumns(pixels, 287, 447);
        EXPECT_GE(left, 175);
        EXPECT_LE(right, 575);
        // Keeps the test from passing on an empty label or on little more than the mark.
        EXPECT_GT(right - left, 300);
        const auto [wholeLeft, wholeRight] = DarkColumns(pixels, 887, 1047);
        EXPECT_GT(wholeRight - wholeLeft, 500);
        EXPECT_EQ(cut.GetText(), name);  // only drawn cut
        // Both labels leave the picture so that the next alignment, drawn in the same places, is
        // not measured together with this one.
        cut.Owner().SetActive(false);
        whole.Owner().SetActive(false);
    }
}

TEST_F(Screenshot, GroupsFadeAndHideAndClipsConfine) {
    Node& faded = Root().AddChild("Faded");
    faded.Add<ScreenGroup>().Alpha = 0.5f;
    AddImage(faded, {0, -400}, {200, 100}, {1, 1, 1, 1});
    Node& hidden = Root().AddChild("Hidden");
    // If the group's zero opacity were ignored, this red square would cover pixel (375, 667).
    hidden.Add<ScreenGroup>().Alpha = 0;
    AddImage(hidden, {0, 0}, {100, 100}, {1, 0, 0, 1});
    AddImage(Root(), {0, 100}, {100, 100}, {1, 0, 0, 1}).SetActive(false);
    // Its own image is fully transparent, so it paints nothing, but its rectangle still clips. It
    // spans x 125..225, while the child would reach from 25 to 325.
    Node& clip = AddImage(Root(), {-200, 250}, {100, 100}, {0, 0, 0, 0});
    clip.Clip = true;
    AddImage(clip, {0, 0}, {300, 40}, {1, 0, 0, 1});
    AddImage(Root(), {200, 250}, {100, 100}, {1, 0.5f, 0, 1}).Rotation = 45;

    const Pixels pixels = Draw();
    // The opacity of the group reaches its child: (51 + 255) / 2 = 153, and likewise about 178 and
    // 229.
    EXPECT_TRUE(Near(pixels.At(375, 1067), {153, 178, 229, 255}));  // white at half over blue
    EXPECT_TRUE(Near(pixels.At(375, 667), Background));
    EXPECT_TRUE(Near(pixels.At(375, 567), Background));
    EXPECT_TRUE(Near(pixels.At(175, 417), Red));         // inside the clipping rectangle
    EXPECT_TRUE(Near(pixels.At(240, 417), Background));  // the child goes on, clipped
    EXPECT_TRUE(Near(pixels.At(575, 417), Orange));      // a turned plain rectangle: a diamond
    // Inside the square before turning, as 44 is under 50, but outside the diamond, whose edge
    // lies where both offsets add up to about 70.7.
    EXPECT_TRUE(Near(pixels.At(575 - 44, 417 - 44), Background));
    // The opposite case: 60 is beyond the unturned side but within the half diagonal of 70.7.
    EXPECT_TRUE(Near(pixels.At(575 - 60, 417), Orange));
}

TEST_F(Screenshot, ReportsMissingAndBrokenSpritesOnceAndDrawsTheRest) {
    AddImage(Root(), {-200, 0}, {100, 100}, {1, 1, 1, 1}, "Nowhere");
    AddImage(Root(), {0, 0}, {100, 100}, {1, 1, 1, 1}, "Nowhere");
    AddImage(Root(), {200, 0}, {100, 100}, {1, 1, 1, 1}, "Broken");
    AddImage(Root(), {0, -300}, {100, 100}, {1, 0.5f, 0, 1}, "Square");
    const Pixels pixels = Draw();
    const auto& messages = engine.Errors().Messages();
    // Three nodes have a bad sprite but two share a name, so two messages. An assertion, since the
    // next lines index them.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find("Nowhere"), std::string::npos) << messages[0];
    EXPECT_NE(messages[1].find("Broken"), std::string::npos) << messages[1];
    // This is where the second "Nowhere" image lies: a missing sprite leaves what is under it and
    // does not turn into a white box.
    EXPECT_TRUE(Near(pixels.At(375, 667), Background));
    EXPECT_TRUE(Near(pixels.At(375, 967), Orange));
}

TEST_F(Screenshot, WritesAPngOfTheCanvasSize) {
    const auto file = _dir / "shot.png";
    SaveScreenshot(engine.GetScene(), _assets, file.string(), engine.Errors());
    std::ifstream in(file, std::ios::binary);
    // A PNG starts with 8 signature bytes, then the header chunk's length and type, 4 bytes each.
    // Width and height follow at 16 and 20, so 24 bytes are enough.
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // Reading fewer than 24 bytes puts the stream in a failed state, so a missing or truncated
    // file stops here.
    ASSERT_TRUE(in);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(header), 8), "\x89PNG\r\n\x1a\n");
    auto bigEndian = [&](int at) {
        return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
    };
    EXPECT_EQ(bigEndian(16), 750);
    EXPECT_EQ(bigEndian(20), 1334);
    // The folder "no" does not exist. A file that cannot be written throws, even though an error
    // log is passed in.
    EXPECT_THROW(SaveScreenshot(engine.GetScene(), _assets, (_dir / "no" / "such.png").string(),
                                engine.Errors()),
                 std::runtime_error);
}

}  // namespace
}  // namespace lockstep
