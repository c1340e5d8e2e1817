// What a player can tell apart on the boards, read from the game's own headless screenshots of a
// level with every kind of cell: kinds that play differently, and the pieces, goals, arrows and
// failure marks on what they stand on, differ by at least 3 : 1 in relative luminance, with the
// boards one above the other and side by side.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../e2e/Run.h"

namespace lockstep::e2e {
namespace {

// Both boards alike, 7 x 7: a wall, a gap, the four arrows, Start at (3, 3) with a gap to its
// left and End two cells to its right.
constexpr const char* Grid[7] = {"2222222", "2125262", "2222222", "2003242",
                                 "2728212", "2222222", "2222222"};

std::string MapJson() {
    std::string cells;
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 7; ++col)
            cells += std::string(cells.empty() ? "" : ", ") + R"({"RowIndex": )" +
                     std::to_string(row) + R"(, "ColIndex": )" + std::to_string(col) +
                     R"(, "BlockId": )" + Grid[row][col] + "}";
    return "[" + cells + "]";
}

std::string LevelJson(const std::string& name) {
    return R"({"levelName": ")" + name + R"(", "row": 7, "col": 7, "map1": )" + MapJson() +
           R"(, "map2": )" + MapJson() + R"(, "public": true, "checked": true, "runnable": true})";
}

struct Shot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    // Relative luminance of the pixel at a canvas point (origin at the centre, y up).
    double Luminance(double x, double y) const {
        const int px = static_cast<int>(std::lround(width / 2.0 + x));
        const int py = static_cast<int>(std::lround(height / 2.0 - y));
        const uint8_t* p =
            &rgba[(static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px)) *
                  4];
        auto linear = [](uint8_t v) {
            const double c = v / 255.0;
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(p[0]) + 0.7152 * linear(p[1]) + 0.0722 * linear(p[2]);
    }
};

Shot Load(const std::filesystem::path& file) {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> raw(IMG_Load(file.c_str()),
                                                                 SDL_FreeSurface);
    if (!raw) throw std::runtime_error("cannot read " + file.string());
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    Shot shot{surface->w, surface->h, {}};
    const auto* bytes = static_cast<const uint8_t*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y)
        shot.rgba.insert(shot.rgba.end(), bytes + y * surface->pitch,
                         bytes + y * surface->pitch + surface->w * 4);
    return shot;
}

double Ratio(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

enum class Board { Black, White };

// A point on a cell, `dx`, `dy` canvas units off its centre.
struct Spot {
    int row, col;
    double dx = 0, dy = 0;
};

// Where the boards stand: the centre of row 0, column 0 on each, in canvas units from the
// centre of a screenshot drawn at the window's size.
struct Arrangement {
    const char* window;  // for --window; empty: the portrait canvas as it opens
    double blackX, blackY, whiteX, whiteY;
};
constexpr Arrangement Arrangements[] = {
    {"", -225, 487, -225, -93},        // the boards one above the other
    {"1334x750", -545, 213, 95, 213},  // side by side, Black on the left
};

double At(const Shot& shot, const Arrangement& at, Board board, Spot spot) {
    const bool black = board == Board::Black;
    return shot.Luminance((black ? at.blackX : at.whiteX) + 75.0 * spot.col + spot.dx,
                          (black ? at.blackY : at.whiteY) - 75.0 * spot.row + spot.dy);
}

struct Pair {
    const char* what;
    Spot a, b;
};

constexpr Spot Road{2, 2}, Wall{1, 1}, Gap{3, 1};
// Each arrow's tip, where its stroke bends, four units into the bend.
constexpr Pair OnTheLevel[] = {
    {"road and wall", Road, Wall},       {"road and gap", Road, Gap},
    {"wall and gap", Wall, Gap},         {"piece on its start", {3, 3}, Road},
    {"goal on its end", {3, 5}, Road},   {"left arrow", {1, 3, -4, 0}, Road},
    {"right arrow", {1, 5, 4, 0}, Road}, {"up arrow", {4, 1, 0, 4}, Road},
    {"down arrow", {4, 3, 0, -4}, Road},
};
// The failed pieces stand in the gap left of their start; the mark's face, clear of its cross.
constexpr Pair AtTheFailure[] = {
    {"failure mark in a gap", {3, 2, 14, 0}, Gap},
    {"failure mark and road", {3, 2, 14, 0}, Road},
};
constexpr Pair AtTheWin[] = {{"piece lit on its end", {3, 5}, Road}};

void ExpectApart(const Shot& shot, const Arrangement& at, const char* moment, const Pair* pairs,
                 size_t count) {
    for (size_t i = 0; i < count; ++i)
        for (const Board board : {Board::Black, Board::White}) {
            const Pair& pair = pairs[i];
            const double ratio = Ratio(At(shot, at, board, pair.a), At(shot, at, board, pair.b));
            EXPECT_GE(ratio, 3.0) << moment << ", " << pair.what << " on the "
                                  << (board == Board::Black ? "Black" : "White") << " board";
        }
}

TEST(Contrast, EveryCellPieceGoalAndMarkStandsOutOnBothBoards) {
    for (const Arrangement& at : Arrangements) {
        SCOPED_TRACE(*at.window ? at.window : "portrait");
        const auto dir = TestDir();
        // Two levels, so that the win leads on under the curtain rather than to the last dialog.
        std::ofstream(dir / "level.json")
            << "[" + LevelJson("Every cell") + ", " + LevelJson("Every cell again") + "]";
        Admin("init --empty");
        Admin("import '" + (dir / "level.json").string() + "' --approve");
        const auto shot = [&](const char* name) { return (dir / name).string(); };
        const Outcome run = RunGame(std::string(R"(wait 2.2
click-row UIHome/LevelScroll 0 EnterButton
frames 58
click UIGuide
wait 1
screenshot )") + shot("cells.png") + R"(
key Left
wait 0.6
screenshot )" + shot("failure.png") +
                                        R"(
wait 1.5
key Right
wait 0.4
key Right
wait 0.35
screenshot )" + shot("win.png") + R"(
wait 1.5
quit
)",
                                    std::string("--lang English") +
                                        (*at.window ? std::string(" --window ") + at.window : ""),
                                    Launch::Again);
        ASSERT_EQ(run.status, 0) << run.errors;
        ASSERT_EQ(run.Events("fail").size(), 2u);
        ASSERT_EQ(run.Events("result").size(), 1u);
        ExpectApart(Load(shot("cells.png")), at, "in play", OnTheLevel, std::size(OnTheLevel));
        ExpectApart(Load(shot("failure.png")), at, "at the failure", AtTheFailure,
                    std::size(AtTheFailure));
        ExpectApart(Load(shot("win.png")), at, "at the win", AtTheWin, std::size(AtTheWin));
    }
}

}  // namespace
}  // namespace lockstep::e2e
