/*
 * Builds small levels drawn as text through the game's map code and checks what then stands on the
 * two boards: cell views, sprites, arrows, pieces, goals and the level counter. A level goes
 * through CreateMap or the fixture's Build, and the result is read back through the map's block
 * arrays. On a first build the cells are there at once but the pieces only after a frame has run,
 * so a test that calls CreateMap directly must run one before it uses a hero. Views and pieces
 * outlive their level and serve the next one.
 */
#include "Fixture.h"
#include "game/core/Const.h"
#include "game/core/UIManager.h"
#include "game/ui/UIGame.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Label.h"

namespace lockstep::test {
namespace {

// Makes a square board by writing `first` over the start of row 0: Rows(5, "ES") gives "ES..."
// above four rows of ".....". `first` must not be longer than n, or row 0 would outgrow the
// others.
std::vector<std::string> Rows(int n, const std::string& first, char fill = '.') {
    std::vector<std::string> rows(n, std::string(n, fill));
    rows[0].replace(0, first.size(), first);
    return rows;
}

TEST_F(GameFixture, FirstBuildMakesEveryViewAndPlacesPiecesOneFrameLater) {
    // Twelve levels are in the list so that the counter has a total to show: level 1 reads "1/12".
    for (int i = 0; i < 12; ++i)
        Player().LevelDatas.push_back(MakeLevel(Rows(7, "SE"), Rows(7, "SE")));
    Map().CreateMap(Player().LevelDatas[0], 1);
    EXPECT_EQ(Map().BlackBlocks.size(), 49u);
    EXPECT_EQ(Map().WhiteBlocks.size(), 49u);
    EXPECT_EQ(Managers::Instance()->UIManager->Game->CurLevelText->GetText(), "1/12");
    EXPECT_EQ(Game().GameState, GameState::Gaming);
    EXPECT_EQ(Map().BlackHero, nullptr);
    Frames(1);
    ASSERT_NE(Map().BlackHero, nullptr);
    ASSERT_NE(Map().WhiteHero, nullptr);
    EXPECT_EQ(Map().BlackHero->CurBlock, Map().BlackStart);
    // The piece stands where the grid put its cell: the top-left corner of the Black board.
    const Vec3 cell = Map().BlackStart->Owner().WorldPosition();
    EXPECT_EQ(Map().BlackHero->Owner().WorldPosition(), cell);
    const Vec3 next = Map().BlackBlockArray.At(0, 1)->Owner().WorldPosition();
    EXPECT_NEAR(next.x - cell.x, 75, 1e-3);
    const Vec3 below = Map().BlackBlockArray.At(1, 0)->Owner().WorldPosition();
    // World y grows upwards, so the row below has the smaller y and the subtraction is turned
    // round compared with the one for x.
    EXPECT_NEAR(cell.y - below.y, 75, 1e-3);
    EXPECT_EQ(Map().BlackDes->WorldPosition(), Map().BlackEnd->Owner().WorldPosition());
    EXPECT_EQ(Events("hero").size(), 2u);
}

TEST_F(GameFixture, CellsShowTheirKindInTheirBoardsStyle) {
    Build(MakeLevel({"S#_^"}, {"S#v>"}));
    const auto& b = Map().BlackBlockArray;
    const auto& w = Map().WhiteBlockArray;
    EXPECT_EQ(b.At(0, 1)->_image->Sprite, "Black_Wall");
    EXPECT_EQ(b.At(0, 2)->_image->Tint.a, 0);  // None: invisible but in its place
    EXPECT_EQ(w.At(0, 3)->_image->Sprite, "White_Road");
    // An arrow without rotation points left and positive angles turn it counter-clockwise: 90 is
    // down, 180 is right and -90 is up.
    EXPECT_EQ(w.At(0, 3)->Arrow->Owner().Rotation, 180);
    EXPECT_EQ(w.At(0, 2)->Arrow->Owner().Rotation, 90);
    EXPECT_EQ(b.At(0, 3)->Arrow->Owner().Rotation, -90);
    EXPECT_EQ(w.At(0, 2)->Arrow->Tint, Const::WhiteHero);
    EXPECT_FALSE(w.At(0, 1)->Arrow->Owner().ActiveSelf());
}

TEST_F(GameFixture, LaterBuildsReuseViewsAndSizeTheBoardsForTheirLevel) {
    Build(MakeLevel(Rows(7, "SE"), Rows(7, "SE")));
    Hero* black = Map().BlackHero;
    Map().OnExitMap();
    EXPECT_FALSE(black->Owner().ActiveSelf());
    Build(MakeLevel(Rows(5, "ES"), Rows(5, "ES")));
    // The 5 x 5 level needs 25 of the 49 views made for the 7 x 7 one; the other 24 stay in the
    // list but are inactive, which the count below relies on.
    EXPECT_EQ(Map().BlackBlocks.size(), 49u);  // no new views
    EXPECT_EQ(Map().BlackHero, black);
    EXPECT_TRUE(black->Owner().ActiveSelf());
    int shown = 0;
    for (Block* view : Map().BlackBlocks) shown += view->Owner().ActiveSelf();
    EXPECT_EQ(shown, 25);
    // Row 1 starts under row 0 of the 5 x 5 level, not where a 7-column grid would put it.
    const Vec3 top = Map().BlackBlockArray.At(0, 0)->Owner().WorldPosition();
    const Vec3 second = Map().BlackBlockArray.At(1, 0)->Owner().WorldPosition();
    EXPECT_NEAR(second.x, top.x, 1e-3);
    EXPECT_NEAR(top.y - second.y, 75, 1e-3);
    // "ES" puts the start in column 1, where the first level had its goal, so a reused piece that
    // kept its old cell would fail here.
    EXPECT_EQ(Map().BlackHero->CurBlock, Map().BlackBlockArray.At(0, 1));
    // Column 4 is the last of this level. A lookup still using seven columns would find a view to
    // the right of it.
    EXPECT_EQ(
        Map().GetNeighbor(MapType::Black, Map().BlackBlockArray.At(0, 4), MoveDirection::Right),
        nullptr);
}

TEST_F(GameFixture, LevelsTheBoardsCannotShowAreRefusedBeforeAnythingChanges) {
    Build(MakeLevel({"SE"}, {"SE"}));
    auto big = MakeLevel(Rows(8, "SE"), Rows(8, "SE"));
    EXPECT_THROW(Map().CreateMap(big, 2), std::invalid_argument);
    // A 2 x 2 level with one black cell and no white ones: its size fits the boards, but its cells
    // do not fill it.
    auto holey = std::make_shared<LevelData>();
    holey->Row = holey->Col = 2;
    holey->AddMapCell(MapType::Black, std::make_shared<CellData>());
    EXPECT_THROW(Map().CreateMap(holey, 2), std::invalid_argument);
    EXPECT_EQ(Map().RowNum, 1);
    EXPECT_EQ(Map().CurLevelId, 1);
}

TEST_F(GameFixture, NextMapRaisesAndStoresTheUnlockedLevelOnlyWhenHigher) {
    for (int i = 0; i < 4; ++i) Player().LevelDatas.push_back(MakeLevel({"SE"}, {"SE"}));
    // Level ids count from 1 and the list from 0, so index 1 goes with id 2.
    Build(Player().LevelDatas[1], 2);
    Player().UnlockLevelId = 2;
    Map().CreateNextMap();
    EXPECT_EQ(Map().CurLevelId, 3);
    EXPECT_EQ(Player().UnlockLevelId, 3);
    // With 5 already unlocked, moving on from level 3 to level 4 must not pull the value down to
    // 4.
    Player().UnlockLevelId = 5;
    Map().CreateNextMap();
    EXPECT_EQ(Player().UnlockLevelId, 5);
    EXPECT_EQ(Managers::Instance()->UIManager->Game->CurLevelText->GetText(), "4/4");
}

TEST_F(GameFixture, TheShippedLayoutBuildsEveryScreenWithoutErrors) {
    Frames(1);
    EXPECT_TRUE(engine.Errors().Messages().empty());
    Scene& scene = engine.GetScene();
    for (const char* screen : {"UIHome", "UIGame", "UICommonTips", "UICommonTextField", "UIPopTips",
                               "UILoading", "UISplash"})
        EXPECT_NE(scene.Find(screen), nullptr) << screen;
    EXPECT_EQ(scene.Find("UISplash/Background")->WorldRect().size, (Vec2{750, 1334}));
    ASSERT_NE(Managers::Instance()->UIManager->Game, nullptr);
    // The game screen starts hidden, letting pointers through to what lies beneath.
    EXPECT_FALSE(scene.ReachableByPointers(*scene.Find("UIGame/BlackMap")));
}

}  // namespace
}  // namespace lockstep::test
