/*
 * Turns a level's data into two boards of cell views, with a piece and a goal marker for each.
 * CreateMap checks the level, gives each cell a view and leaves pieces and markers to
 * PlaceDeferred one frame later, when the cells have their positions. Views, pieces and markers
 * are made on first need and reused by later levels, so a new map has to overwrite or hide what
 * the last one left. The block arrays cover only the current level, and GetNeighbor answers the
 * pieces' moves from them.
 */
#include "game/core/MapManager.h"

#include <stdexcept>
#include <string>

#include "game/core/AssetManager.h"
#include "game/core/Block.h"
#include "game/core/GameManager.h"
#include "game/core/Hero.h"
#include "game/core/Managers.h"
#include "game/core/PlayerData.h"
#include "game/core/UIManager.h"
#include "game/ui/UIGame.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/GridLayout.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Label.h"
#include "puzzle/Motion.h"
#include "puzzle/Solver.h"

namespace lockstep {

Block*& BlockArray::At(int row, int col) {
    // Each axis is checked on its own, because a bad column can still give a valid index: on a 3 x
    // 4 board (0, 4) would come out as 4, which is the cell (1, 0).
    if (row < 0 || col < 0 || row >= _rows || col >= _cols)
        throw std::out_of_range("no cell (" + std::to_string(row) + ", " + std::to_string(col) +
                                ") on a board of " + std::to_string(_rows) + " x " +
                                std::to_string(_cols));
    return _cells[row * _cols + col];
}

Block* BlockArray::At(int row, int col) const {
    // Shares the bounds check above; the pointer is returned by value, so the array itself stays
    // unchanged.
    return const_cast<BlockArray*>(this)->At(row, col);
}

namespace {
using Reason = UnbuildableLevel::Reason;

std::string Named(const LevelData& level) {
    return "level \"" + level.LevelName + "\"";
}

// Begins with a space, so callers join it directly to the word before.
std::string Board(MapType map) {
    return " the " + std::string(NameOf(map)) + " board";
}

std::string At(int row, int col, MapType map) {
    return " at (" + std::to_string(row) + ", " + std::to_string(col) + ") of" + Board(map);
}

// Throws on the first fault found. The size comes first because the cell loops below rely on it,
// and the reason tells the catcher which kind of fault it was.
void Validate(const LevelData& level) {
    if (level.Row < 1 || level.Col < 1 || level.Row > MapManager::MaxSize ||
        level.Col > MapManager::MaxSize)
        throw UnbuildableLevel(Reason::Size, Named(level) + " is " + std::to_string(level.Row) +
                                                 " x " + std::to_string(level.Col) +
                                                 "; the boards show 1 x 1 to " +
                                                 std::to_string(MapManager::MaxSize) + " x " +
                                                 std::to_string(MapManager::MaxSize));
    for (MapType map : BothMaps)
        for (int r = 0; r < level.Row; ++r)
            for (int c = 0; c < level.Col; ++c) {
                const CellRef cell = level.GetFormationCell(map, r, c);
                if (!cell)
                    throw UnbuildableLevel(Reason::Cells,
                                           Named(level) + " has no cell" + At(r, c, map));
                // A kind number without a name is not one the game knows, so the empty name serves
                // as the test.
                if (NameOf(static_cast<BlockType>(cell->BlockId)).empty())
                    throw UnbuildableLevel(Reason::Cells, Named(level) + " has kind " +
                                                              std::to_string(cell->BlockId) +
                                                              At(r, c, map));
            }
}

// Views beyond the level's size stay made but hidden, so the grid places only the level's cells.
void ShowViews(std::vector<Block*>& views, size_t shown, Node& board, int cols) {
    // After a 3 x 3 level, a 2 x 2 one shows views 0 to 3 and hides 4 to 8.
    for (size_t i = 0; i < views.size(); ++i) views[i]->Owner().SetActive(i < shown);
    if (auto* grid = board.Get<GridLayout>()) grid->ColumnCount = cols;
}
}  // namespace

void MapManager::CreateMap(LevelRef levelData, int levelId) {
    // Comes before any change of state, so a refused level leaves the current map as it was.
    Validate(*levelData);
    GameManager& game = *Managers::Instance()->GameManager;
    UIGame& screen = *Managers::Instance()->UIManager->Game;
    CurLevelId = levelId;
    const std::string label =
        game.GameModel == GameModel::Normal
            ? std::to_string(levelId) + "/" +
                  std::to_string(Managers::Instance()->PlayerData->LevelDatas.size())
            : std::string();
    screen.CurLevelText->SetText(label);
    game.SetGameState(GameState::Gaming);
    // The parameter is empty from here on; the rest reads the member.
    LevelData = std::move(levelData);
    RowNum = LevelData->Row;
    ColNum = LevelData->Col;
    BlackBlockArray = BlockArray(RowNum, ColNum);
    WhiteBlockArray = BlockArray(RowNum, ColNum);
    // The previous level's Start and End belong to views that now show other cells.
    BlackStart = BlackEnd = WhiteStart = WhiteEnd = nullptr;
    // Row by row, since CreateBlock appends at most one view a call and counts on the indices
    // arriving in ascending order.
    for (int row = 0; row < RowNum; ++row) {
        for (int col = 0; col < ColNum; ++col) {
            for (MapType map : BothMaps)
                CreateBlock(map, row, col, *LevelData->GetFormationCell(map, row, col));
        }
    }
    const size_t cells = static_cast<size_t>(RowNum * ColNum);
    ShowViews(BlackBlocks, cells, *screen.BlackMap, ColNum);
    ShowViews(WhiteBlocks, cells, *screen.WhiteMap, ColNum);
    GetEngine().GetTrace().Emit(
        "map", {{"id", levelId}, {"label", label}, {"rows", RowNum}, {"cols", ColNum}});
    // The length of the solver's answer goes to the move count. A level without a solution is
    // still built, only with no number to compare against.
    const auto solution = Solve(*LevelData);
    game.StartCount(solution ? std::optional<int>(static_cast<int>(solution->size()))
                             : std::nullopt);
    // The containers place the cells in the layout pass, so their positions are read next frame.
    GetEngine().GetScheduler().NextFrame([this] { PlaceDeferred(); });
}

void MapManager::CreateBlock(MapType mapType, int row, int col, const CellData& data) {
    const bool black = mapType == MapType::Black;
    std::vector<Block*>& views = black ? BlackBlocks : WhiteBlocks;
    // Views are reused in creation order: the k-th view shows the k-th cell of this level.
    const size_t index = static_cast<size_t>(row * ColNum + col);
    // The same view serves different cells from level to level: view 3 is (1, 0) in a 2 x 3 level
    // and (1, 1) in a 2 x 2 one. Init below therefore sets its kind and place anew each time.
    if (index >= views.size()) {
        UIGame& screen = *Managers::Instance()->UIManager->Game;
        Node& cell = Managers::Instance()->AssetManager->Instantiate(
            AssetManager::Block, black ? *screen.BlackMap : *screen.WhiteMap);
        cell.LocalScale = {1, 1, 1};
        views.push_back(cell.Get<Block>());
    }
    Block* block = views[index];
    (black ? BlackBlockArray : WhiteBlockArray).At(row, col) = block;
    const auto type = static_cast<BlockType>(data.BlockId);
    block->Init(mapType, type, row, col);
    Block*& start = black ? BlackStart : WhiteStart;
    Block*& end = black ? BlackEnd : WhiteEnd;
    // With several Ends or Starts on a board the last in row order wins. With none the pointer
    // stays null, which PlaceMarker and PlaceHero take as a sign to hide theirs.
    if (type == BlockType::End)
        end = block;
    else if (type == BlockType::Start)
        start = block;
}

void MapManager::PlaceMarker(Node*& marker, Block* end, Color color) {
    if (!end) {
        if (marker) marker->SetActive(false);  // no goal on this board: no marker left over
        return;
    }
    // The marker is taken by reference, so the node made here is kept in the caller's field for
    // later levels.
    if (!marker) {
        marker = &Managers::Instance()->AssetManager->Instantiate(
            AssetManager::Destination, Managers::Instance()->UIManager->Game->Owner());
        marker->LocalScale = {1, 1, 1};
    }
    marker->SetActive(true);
    if (auto* image = marker->Get<Image>()) image->Tint = color;
    marker->SetWorldPosition(end->Owner().WorldPosition());
}

void MapManager::PlaceHero(Hero*& hero, Block* start) {
    if (!start) {
        if (hero) hero->Owner().SetActive(false);  // no start on this board: no piece left over
        return;
    }
    if (!hero) {
        Node& node = Managers::Instance()->AssetManager->Instantiate(
            AssetManager::Hero, Managers::Instance()->UIManager->Game->Owner());
        node.LocalScale = {1, 1, 1};
        hero = node.Get<Hero>();
    }
    hero->Owner().SetActive(true);
    hero->Owner().SetWorldPosition(start->Owner().WorldPosition());
    // Init also stops a motion and clears the swipes left from the previous level, so a reused
    // piece starts at rest.
    hero->Init(start->MapType, start);
    hero->AnnouncePlaced();
}

// Reads the starts and ends as they are when the frame comes: if OnExitMap ran in between, they
// are null and nothing is shown.
void MapManager::PlaceDeferred() {
    // Markers first, so the pieces, made after them, are drawn above.
    PlaceMarker(BlackDes, BlackEnd, {1, 1, 1, 1});
    PlaceMarker(WhiteDes, WhiteEnd, {0, 0, 0, 1});
    PlaceHero(BlackHero, BlackStart);
    PlaceHero(WhiteHero, WhiteStart);
}

void MapManager::CreateNextMap() {
    CurLevelId = CurLevelId + 1;
    PlayerData& player = *Managers::Instance()->PlayerData;
    // Only ever raised here: moving on from level 3 to 4 with 7 unlocked leaves it at 7.
    if (CurLevelId > player.UnlockLevelId) {
        player.UnlockLevelId = CurLevelId;
        player.SetUnlockLevelId(CurLevelId);
    }
    // Ids count from 1 and the list from 0, so level 4 is at index 3.
    const LevelRef& next = player.LevelDatas.at(static_cast<size_t>(CurLevelId - 1));
    RequireStarts(*next);
    CreateMap(next, CurLevelId);
}

// Stricter than CreateMap, which builds a board without a Start and just shows no piece on it.
// Validate runs first, so a wrong size or a missing cell is reported as such and not as a missing
// Start.
void MapManager::RequireStarts(const ::lockstep::LevelData& level) {
    Validate(level);
    for (MapType map : BothMaps) {
        bool found = false;
        for (int r = 0; r < level.Row && !found; ++r)
            for (int c = 0; c < level.Col && !found; ++c) {
                const CellRef cell = level.GetFormationCell(map, r, c);
                found = cell && static_cast<BlockType>(cell->BlockId) == BlockType::Start;
            }
        if (!found)
            throw UnbuildableLevel(Reason::NoStart, Named(level) + " has no Start on" + Board(map));
    }
}

// Puts markers and pieces back on their cells after the boards have moved on the screen. A piece
// that has left its board has no cell to follow and stays where it is.
void MapManager::FollowBoards() {
    for (auto [marker, end] : {std::pair{BlackDes, BlackEnd}, std::pair{WhiteDes, WhiteEnd}})
        if (marker && end) marker->SetWorldPosition(end->Owner().WorldPosition());
    for (Hero* hero : {BlackHero, WhiteHero})
        if (hero && hero->CurBlock)
            hero->Owner().SetWorldPosition(hero->CurBlock->Owner().WorldPosition());
}

void MapManager::ResetGame() {
    for (auto [hero, start] :
         {std::pair{BlackHero, BlackStart}, std::pair{WhiteHero, WhiteStart}}) {
        if (!hero || !start) continue;
        hero->Owner().SetActive(true);
        hero->Owner().SetWorldPosition(start->Owner().WorldPosition());
        // A piece that left its board has no cell any more, so it is given its start again before
        // AnnouncePlaced reports it.
        hero->CurBlock = start;
        hero->ResetHero();
        hero->AnnouncePlaced();
    }
    // The level is unchanged, so it is not solved again and no new number is passed.
    Managers::Instance()->GameManager->StartCount();
}

void MapManager::OnExitMap() {
    for (Hero* hero : {BlackHero, WhiteHero})
        if (hero) hero->Owner().SetActive(false);
    for (Node* marker : {BlackDes, WhiteDes})
        if (marker) marker->SetActive(false);
    // One index serves both lists, as CreateMap adds views to them in pairs. Hidden views are
    // emptied too.
    for (size_t i = 0; i < BlackBlocks.size(); ++i) {
        BlackBlocks[i]->BlockType = BlockType::None;
        WhiteBlocks[i]->BlockType = BlockType::None;
    }
    // With these null, a later ResetGame skips both pieces instead of showing them again.
    BlackStart = BlackEnd = WhiteStart = WhiteEnd = nullptr;
}

Block* MapManager::GetNeighbor(MapType mapType, Block* block, MoveDirection direction) const {
    if (!block) return nullptr;
    // A None cell is a cell of the board like any other: only the edge has no neighbour.
    const auto cell = Neighbor({RowNum, ColNum}, {block->RowIndex, block->ColIndex}, direction);
    // Null tells the piece that its move leads off the board: on a 3 x 3 board, Up from (0, 1)
    // gives null, while Down gives the cell (1, 1).
    if (!cell) return nullptr;
    return (mapType == MapType::Black ? BlackBlockArray : WhiteBlockArray).At(cell->Row, cell->Col);
}

}  // namespace lockstep
