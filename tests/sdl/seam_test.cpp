// Sprites that meet in the canvas meet in pixels: a board of cells drawn at window sizes whose
// scale puts cell edges between pixels shows no line of the background between two cells.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Engine.h"
#include "platform/sdl/Screenshot.h"
#include "platform/widgets/Image.h"

namespace lockstep {
namespace {

constexpr float Cell = 75;
constexpr int Cells = 7;

bool IsWhite(Rgba c) {
    return c.r > 250 && c.g > 250 && c.b > 250;
}

class Seams : public testing::Test {
  protected:
    void SetUp() override {
        _dir = std::filesystem::temp_directory_path() / "lockstep-sdl-tests" / "Seams";
        std::filesystem::create_directories(_dir / "sprites");
        std::ofstream(_dir / "sprites" / "Square.svg")
            << "<svg viewBox='0 0 10 10'><rect width='10' height='10' fill='#fff'/></svg>";
        _assets.Dir = _dir;
        Node& root = engine.GetScene().Root();
        root.Size = {750, 1334};
        Node& background = root.AddChild("Background");
        background.AnchorMin = {0, 0};
        background.AnchorMax = {1, 1};
        background.Add<Image>().Tint = {0, 0, 0, 1};
        // Offset by a third of a cell, so that edges fall between pixels at most sizes.
        for (int row = 0; row < Cells; ++row)
            for (int col = 0; col < Cells; ++col) {
                Node& cell = root.AddChild("Cell");
                cell.LocalPosition = {Cell * static_cast<float>(col - Cells / 2) + 25,
                                      Cell * static_cast<float>(Cells / 2 - row) + 25, 0};
                cell.Size = {Cell, Cell};
                auto& image = cell.Add<Image>();
                image.Tint = {1, 1, 1, 1};
                image.Sprite = "Square";
            }
    }

    Engine engine;
    std::filesystem::path _dir;
    SpriteAssets _assets;
};

TEST_F(Seams, CellsOfABoardJoinWithoutAGapAtAnyScale) {
    const std::pair<int, int> sizes[] = {{518, 921},  {600, 1000},  {1200, 700},
                                         {887, 1577}, {1000, 1334}, {413, 733}};
    for (const auto& [width, height] : sizes) {
        const Pixels pixels =
            DrawOffscreen(engine.GetScene(), _assets, engine.Errors(), width, height);
        const Letterbox box = Letterbox::Fit(width, height);
        // Inside the board by a pixel on every side; the lines through the middle of each row
        // and column cross every edge between two cells.
        const Vec2 low = box.ToPixels({-Cell * Cells / 2 + 25, Cell * Cells / 2 + 25});
        const Vec2 high = box.ToPixels({Cell * Cells / 2 + 25, -Cell * Cells / 2 + 25});
        const int x0 = static_cast<int>(low.x) + 2, x1 = static_cast<int>(high.x) - 2;
        const int y0 = static_cast<int>(low.y) + 2, y1 = static_cast<int>(high.y) - 2;
        int holes = 0;
        for (int line = 0; line < Cells; ++line) {
            const Vec2 middle = box.ToPixels({Cell * static_cast<float>(line - Cells / 2) + 25,
                                              Cell * static_cast<float>(Cells / 2 - line) + 25});
            for (int x = x0; x <= x1; ++x)
                holes += !IsWhite(pixels.At(x, static_cast<int>(middle.y)));
            for (int y = y0; y <= y1; ++y)
                holes += !IsWhite(pixels.At(static_cast<int>(middle.x), y));
        }
        EXPECT_EQ(holes, 0) << width << " x " << height;
    }
}

}  // namespace
}  // namespace lockstep
