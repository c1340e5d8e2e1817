// Painting the editor's grids on a real launch: the nine tools by click and by key, the
// one-Start-one-End rule, drags across cells, what a cell shows, and clearing.
#include <map>
#include <tuple>

#include "levels/EditorRun.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Toggle.h"

namespace lockstep::test {
namespace {

using B = BlockType;
using M = MapType;

// Every test starts with the editor open on one own level, "abc", created in SetUp, so index 0 is
// the level on the grids. A paint is judged from three sides: Stored reads the level data, Cell
// reads the block on screen, and the "paint" and "toast" events tell whether the tool was accepted
// or refused. Events pile up through a test, so most checks compare counts taken before and after
// a step.
struct Painting : EditorRun {
    void SetUp() override {
        EditorRun::SetUp();
        Open();
        Create("abc");
    }
    // Hands out the player's own object, not a copy, so a test can set Runnable on it directly.
    // With an empty list, at(0) throws.
    LevelData& Level() { return *Player().EditorLevelDatas.at(0); }
    BlockType Stored(M map, int row, int col) {
        return static_cast<B>(Level().GetFormationCell(map, row, col)->BlockId);
    }
};

TEST_F(Painting, EachMapHoldsOneStartAndOneEnd) {
    // One click and its outcome. An accepted step must change the cell: a tool that matches what
    // the cell already holds gives neither a paint nor a toast, and would fail both counts below.
    struct Step {
        B tool;
        M map;
        int row, col;
        bool accepted;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"a second Start is refused",
         {{B::Start, M::Black, 0, 0, true}, {B::Start, M::Black, 1, 1, false}}},
        {"a Start moves by painting over the old one first",
         {{B::Start, M::Black, 0, 0, true},
          {B::Start, M::Black, 1, 1, false},
          {B::None, M::Black, 0, 0, true},
          {B::Start, M::Black, 1, 1, true}}},
        {"any other tool over the Start removes it",
         {{B::Start, M::Black, 0, 0, true},
          {B::Wall, M::Black, 0, 0, true},
          {B::Start, M::Black, 1, 1, true}}},
        {"an End over the Start while an End exists is refused",
         {{B::Start, M::Black, 0, 0, true},
          {B::End, M::Black, 2, 2, true},
          {B::End, M::Black, 0, 0, false}}},
        {"the other map has a Start and an End of its own",
         {{B::Start, M::Black, 0, 0, true},
          {B::End, M::Black, 0, 1, true},
          {B::Start, M::White, 0, 0, true},
          {B::End, M::White, 0, 1, true},
          {B::End, M::White, 5, 5, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share the one level, so a Start left by the case before would make the first
        // step here a refusal.
        Clear();
        // What each cell should hold after every step.
        std::map<std::tuple<M, int, int>, B> expected;
        for (const Step& step : c.steps) {
            const size_t paints = Events("paint").size();
            const size_t toasts = Events("toast").size();
            const auto at = std::make_tuple(step.map, step.row, step.col);
            // Read before the paint, as a refused step must leave this value behind. A cell no
            // step has touched counts as None, which holds because of the Clear above.
            const B before = expected.contains(at) ? expected[at] : B::None;
            Paint(step.tool, step.map, step.row, step.col);
            // The two outcomes exclude each other: an accepted step adds one paint and no toast, a
            // refused one adds one toast and no paint.
            EXPECT_EQ(Events("paint").size(), paints + (step.accepted ? 1 : 0));
            EXPECT_EQ(Events("toast").size(), toasts + (step.accepted ? 0 : 1));
            if (!step.accepted) {
                EXPECT_EQ(Events("toast").back()["text"], Text(LanguageManager::Only_One_Type));
            }
            // In the fourth case the End on Black 0,0 is refused, so the expected type there stays
            // Start, not End and not None.
            expected[at] = step.accepted ? step.tool : before;
            // Goes over all cells touched so far, not just the last, so a Start that silently
            // moved instead of being refused would show up at its old place. Data and screen are
            // checked apart because either could change without the other.
            for (const auto& [cell, type] : expected) {
                const auto [map, row, col] = cell;
                EXPECT_EQ(Stored(map, row, col), type) << row << "," << col;
                EXPECT_EQ(Cell(map, row, col).BlockType, type) << row << "," << col;
            }
        }
    }
}

TEST_F(Painting, AnAcceptedPaintChangesTheOwnLevelInPlaceAndIsTraced) {
    Paint(B::UpRoad, M::White, 6, 0);
    EXPECT_EQ(Stored(M::White, 6, 0), B::UpRoad);
    // The same row and column on the other map stay empty: the map is part of a cell's address.
    EXPECT_EQ(Stored(M::Black, 6, 0), B::None);
    const auto paint = Events("paint").back();
    EXPECT_EQ(paint["map"], "White");
    EXPECT_EQ(paint["row"], 6);
    EXPECT_EQ(paint["col"], 0);
    EXPECT_EQ(paint["block"], "UpRoad");
    // The screen still holds the very object in the player's list, so the paint needed no copying
    // back.
    EXPECT_EQ(Screen()._curLevelData, Player().EditorLevelDatas[0]);
}

TEST_F(Painting, TheSameToolOnTheSameCellChangesNothingAndClearKeepsRunnable) {
    Paint(B::Wall, M::Black, 1, 1);
    EXPECT_FALSE(Level().Runnable);
    // Set by hand so that a reset by either of the next two paints would be seen. Both match what
    // their cell holds already, Wall on Wall and None on an empty cell.
    Level().Runnable = true;  // as a won test play leaves it
    const size_t paints = Events("paint").size();
    Paint(B::Wall, M::Black, 1, 1);
    Paint(B::None, M::White, 1, 1);  // the Delete tool on an empty cell
    EXPECT_EQ(Events("paint").size(), paints);
    EXPECT_TRUE(Events("toast").empty());
    EXPECT_TRUE(Level().Runnable);

    Paint(B::Start, M::White, 3, 3);
    // The Start just painted was a real change, which resets Runnable, so it is raised again to
    // see what Clear alone does to it.
    Level().Runnable = true;
    Clear();
    EXPECT_TRUE(Level().Runnable);
    EXPECT_TRUE(Events("toast").empty());
    // Looks at all 98 cells, 7 by 7 on two maps, though just the Wall on Black 1,1 and the Start
    // on White 3,3 had to go.
    for (M map : {M::Black, M::White})
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 7; ++col) {
                EXPECT_EQ(Stored(map, row, col), B::None);
                const EditorBlock& cell = Cell(map, row, col);
                EXPECT_EQ(cell.BlockType, B::None);
                EXPECT_EQ(cell._image->Tint, (Color{1, 1, 1, 1}));
                EXPECT_EQ(cell._image->Sprite, map == M::Black ? "Black_Gap" : "White_Gap");
                EXPECT_EQ(cell.Name->GetText(), "");
            }
}

TEST_F(Painting, ACellShowsItsTypeAsTheBoardsDrawIt) {
    // The picture laid over the cell's own sprite. At most one of the three is active at a time,
    // and None means all are hidden.
    enum class Mark { None, Arrow, Piece, Goal };
    struct Case {
        B type;
        const char* black;
        const char* white;
        Mark mark;
        float turn;  // of the arrow, whose artwork points left
    };
    const Case cases[] = {
        {B::Wall, "Black_Wall", "White_Wall", Mark::None, 0},
        {B::Road, "Black_Road", "White_Road", Mark::None, 0},
        {B::Start, "Black_Road", "White_Road", Mark::Piece, 0},
        {B::End, "Black_Road", "White_Road", Mark::Goal, 0},
        {B::LeftRoad, "Black_Road", "White_Road", Mark::Arrow, 0},
        {B::RightRoad, "Black_Road", "White_Road", Mark::Arrow, 180},
        {B::UpRoad, "Black_Road", "White_Road", Mark::Arrow, -90},
        {B::DownRoad, "Black_Road", "White_Road", Mark::Arrow, 90},
        // Painted over a Start and an End, the marks go with them.
        {B::Road, "Black_Road", "White_Road", Mark::None, 0},
        {B::Wall, "Black_Wall", "White_Wall", Mark::None, 0},
        // Erased, the cell shows the hole it becomes in play.
        {B::None, "Black_Gap", "White_Gap", Mark::None, 0},
    };
    // The order of the cases matters, since later ones reuse cells of row 4. The first seven fill
    // columns 0 to 6, and DownRoad comes with col 7, so 7 % 7 puts it over the Wall in column 0.
    // Then col jumps to 2: Road covers the Start, Wall covers the End in column 3, and None erases
    // the left arrow in column 4.
    int col = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(NameOf(c.type));
        for (M map : {M::Black, M::White}) {
            const bool black = map == M::Black;
            Paint(c.type, map, 4, col % 7);
            const EditorBlock& cell = Cell(map, 4, col % 7);
            EXPECT_EQ(cell._image->Sprite, black ? c.black : c.white);
            EXPECT_EQ(cell._image->Tint, (Color{1, 1, 1, 1}));
            EXPECT_EQ(cell.Name->GetText(), "");
            // Checked for hidden marks too, so a mark left over from the type painted here before
            // fails the case.
            EXPECT_EQ(cell.Arrow->Owner().ActiveSelf(), c.mark == Mark::Arrow);
            EXPECT_EQ(cell.Piece->Owner().ActiveSelf(), c.mark == Mark::Piece);
            EXPECT_EQ(cell.Goal->Owner().ActiveSelf(), c.mark == Mark::Goal);
            // Tinted as the game tints its pieces, arrows and goal markers on that board.
            const Color piece = black ? Const::BlackHero : Const::WhiteHero;
            if (c.mark == Mark::Arrow) {
                EXPECT_EQ(cell.Arrow->Owner().Rotation, c.turn);
                EXPECT_EQ(cell.Arrow->Tint, piece);
            }
            if (c.mark == Mark::Piece) {
                EXPECT_EQ(cell.Piece->Tint, piece);
            }
            if (c.mark == Mark::Goal) {
                // The goal does not take the piece's colour: it is white on the Black map and
                // black on the White one.
                EXPECT_EQ(cell.Goal->Tint, black ? (Color{1, 1, 1, 1}) : (Color{0, 0, 0, 1}));
            }
        }
        // The last two paint over the Start and the End of the first cases.
        col = col == 7 ? 2 : col + 1;
    }
}

TEST_F(Painting, KeysZeroToEightPickTheToolsAndTheGroupFollows) {
    // Ordered by key, so the index in this list is both the digit to press and the _selectId it
    // should give.
    const std::vector<Toggle*> toggles{
        Screen().DeleteToggle, Screen().WallToggle, Screen().RoadToggle,
        Screen().StartToggle,  Screen().EndToggle,  Screen().LeftToggle,
        Screen().RightToggle,  Screen().UpToggle,   Screen().DownToggle};
    // The layout switches Delete on, the tool the screen starts with.
    EXPECT_EQ(Screen()._selectId, 0);
    EXPECT_TRUE(toggles[0]->IsOn());
    for (const char* prefix : {"", "Keypad "}) {
        // A shuffled order with no digit twice in a row, also across the two rounds (4, then 8),
        // so each press has to change the selection. It ends on 4, which the check after the loops
        // relies on.
        for (int key : {8, 3, 0, 5, 1, 7, 2, 6, 4}) {
            Key(prefix + std::to_string(key));
            EXPECT_EQ(Screen()._selectId, key) << prefix << key;
            for (size_t i = 0; i < toggles.size(); ++i) {
                EXPECT_EQ(toggles[i]->IsOn(), static_cast<int>(i) == key) << key << " " << i;
                EXPECT_EQ(toggles[i]->Graphic()->ActiveSelf(), static_cast<int>(i) == key);
            }
        }
    }
    // No tool belongs to 9, so the selection stays at 4 from the last round.
    Key("9");
    EXPECT_EQ(Screen()._selectId, 4);
    // A click on a toggle picks its tool as a key does.
    Tap(Screen().WallToggle->Owner());
    EXPECT_EQ(Screen()._selectId, 1);
}

TEST_F(Painting, KeysWaitWhileTheNameDialogOrThePanelIsOpen) {
    Key("2");
    // Opens the name dialog. The 5 must not reach the tools, so the 2 picked before it stays
    // selected.
    Tap(Screen().CreateButton);
    Key("5");
    EXPECT_EQ(Screen()._selectId, 2);
    Key("Escape");
    Tap(Screen().MenuButton);
    Key("6");
    EXPECT_EQ(Screen()._selectId, 2);
    Key("Escape");  // closes the panel, and only the panel
    EXPECT_FALSE(Screen().IsLevelsShown());
    // Gives the editor time to go away, had the same Escape closed it as well.
    Seconds(1);
    EXPECT_TRUE(Shown(Screen()));
    Key("6");
    EXPECT_EQ(Screen()._selectId, 6);
}

TEST_F(Painting, ADragPaintsEveryCellItPassesOnceUnderTheRule) {
    // The middle of a cell as a pointer position, read from the laid-out node, so the drags do not
    // depend on fixed coordinates.
    const auto centre = [&](M map, int row, int col) {
        const Vec3 at = Cell(map, row, col).Owner().WorldPosition();
        return Vec2{at.x, at.y};
    };
    Key("2");
    // Two long moves: the pointer jumps over cells between frames.
    Drag(centre(M::Black, 0, 0), centre(M::Black, 0, 6), 2);
    // The columns in the order they were painted: a skipped cell, a repeated one or a wrong order
    // would all differ from 0 to 6.
    std::vector<int> cols;
    for (const auto& paint : Events("paint")) cols.push_back(paint["col"]);
    EXPECT_EQ(cols, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    for (int col = 0; col < 7; ++col) EXPECT_EQ(Stored(M::Black, 0, col), B::Road);

    // Back over the same cells with the same tool: nothing more to paint.
    Drag(centre(M::Black, 0, 6), centre(M::Black, 0, 0), 3);
    EXPECT_EQ(Events("paint").size(), 7u);

    // With the Start tool, the first cell takes it and the rest are refused, told once.
    Key("3");
    // Rows 2 to 6 are five cells: one paint brings the total from 7 to 8, and the other four are
    // refused with a single toast between them. As the whole toast list is compared, the Road
    // drags must have raised none either.
    Drag(centre(M::White, 2, 0), centre(M::White, 6, 0), 4);
    EXPECT_EQ(Events("paint").size(), 8u);
    EXPECT_EQ(Stored(M::White, 2, 0), B::Start);
    EXPECT_EQ(Texts("toast"), (std::vector<std::string>{Text(LanguageManager::Only_One_Type)}));
}

}  // namespace
}  // namespace lockstep::test
