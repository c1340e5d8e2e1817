// The letterbox fit and the pointer mapping: canvas and window pixels round-trip, and the canvas
// always touches two opposite edges of the output.
#include <gtest/gtest.h>

#include "platform/sdl/PointerMapping.h"

namespace lockstep {
namespace {

// Checks the arithmetic between three spaces: canvas units with the origin at the centre and y up,
// output pixels from the top left with y down, and window points or touch fractions. Fit takes the
// smaller of the two size ratios as its scale and centres the canvas, so the spare room becomes
// two equal bars. The tests compare corners with values worked out by hand, then map points there
// and back.
constexpr float W = Letterbox::CanvasWidth;
constexpr float H = Letterbox::CanvasHeight;

// Compared to a thousandth, since scaling and dividing in floats leaves small errors.
void ExpectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST(Letterbox, CanvasSizeFillsTheOutputExactly) {
    const Letterbox box = Letterbox::Fit(750, 1334);
    EXPECT_FLOAT_EQ(box.Scale(), 1);
    ExpectNear(box.ToPixels({-W / 2, H / 2}), {0, 0});
    ExpectNear(box.ToPixels({W / 2, -H / 2}), {750, 1334});
    ExpectNear(box.ToPixels({0, 0}), {375, 667});
    // y is up on the canvas, down in pixels.
    EXPECT_LT(box.ToPixels({0, 100}).y, box.ToPixels({0, 0}).y);
}

TEST(Letterbox, WideOutputGetsBarsLeftAndRight) {
    const Letterbox box = Letterbox::Fit(1920, 1080);
    // Height is the tighter side: 1080 / 1334 is about 0.81 against 1920 / 750 = 2.56. The canvas
    // is then about 607 pixels wide, with bars of about 656.
    EXPECT_FLOAT_EQ(box.Scale(), 1080 / H);
    const float canvasWidth = W * box.Scale();
    ExpectNear(box.Origin(), {(1920 - canvasWidth) / 2, 0});
    ExpectNear(box.ToPixels({W / 2, -H / 2}), {(1920 + canvasWidth) / 2, 1080});
}

TEST(Letterbox, TallOutputGetsBarsTopAndBottom) {
    const Letterbox box = Letterbox::Fit(400, 1200);
    // Width is the tighter side: 400 / 750 is about 0.53, the canvas is about 711 pixels high, and
    // the bars take about 244 each.
    EXPECT_FLOAT_EQ(box.Scale(), 400 / W);
    const float canvasHeight = H * box.Scale();
    ExpectNear(box.Origin(), {0, (1200 - canvasHeight) / 2});
    ExpectNear(box.ToPixels({W / 2, -H / 2}), {400, (1200 + canvasHeight) / 2});
}

TEST(Letterbox, CanvasAndPixelsRoundTrip) {
    const Vec2 points[] = {{0, 0}, {-W / 2, H / 2}, {W / 2, -H / 2}, {123.5f, -321.25f}};
    for (const auto& [width, height] :
         {std::pair{750, 1334}, {1920, 1080}, {400, 1200}, {1125, 2001}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const Letterbox box = Letterbox::Fit(width, height);
        for (const Vec2 p : points) ExpectNear(box.ToCanvas(box.ToPixels(p)), p);
        // This point can lie in a bar: x = 640 at 1920 x 1080, y = 240 at 400 x 1200. It still has
        // to come back unchanged, so neither mapping may clamp to the canvas.
        const Vec2 pixel{static_cast<float>(width) / 3, static_cast<float>(height) / 5};
        ExpectNear(box.ToPixels(box.ToCanvas(pixel)), pixel);
    }
}

TEST(PointerMapping, HighDpiPointsAndTouchFractionsReachTheCanvas) {
    // A window of 500 x 667 points drawn at twice the pixels, with bars left and right.
    PointerMapping mapping{Letterbox::Fit(1000, 1334), {2, 2}, {1000, 1334}};
    // 250 points are 500 pixels, the middle of the 1000.
    ExpectNear(mapping.FromPoints(250, 333.5f), {0, 0});
    ExpectNear(mapping.FromFractions(0.5f, 0.5f), {0, 0});
    const Vec2 topLeftOfCanvas = mapping.ToPoints({-W / 2, H / 2});
    // The canvas takes 750 of 1000 pixels, leaving 125 on each side, or 62.5 points.
    ExpectNear(topLeftOfCanvas, {62.5f, 0});
    ExpectNear(mapping.FromPoints(topLeftOfCanvas.x, topLeftOfCanvas.y), {-W / 2, H / 2});
    const Vec2 p{-100, 250};
    const Vec2 points = mapping.ToPoints(p);
    ExpectNear(mapping.FromPoints(points.x, points.y), p);
    // Fractions are of the whole window, bars included, hence the division by 500 and 667 points.
    ExpectNear(mapping.FromFractions(points.x / 500, points.y / 667), p);
}

}  // namespace
}  // namespace lockstep
