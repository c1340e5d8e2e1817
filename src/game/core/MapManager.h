// The board builder: puts a level on the game screen's two boards (one cell view a position,
// a destination marker on each End, a piece on each Start), restarts it, goes on to the next
// level and takes it off again. Views are made once and reused for every later level.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "puzzle/LevelData.h"
#include "puzzle/LevelRecord.h"
#include "puzzle/Types.h"

namespace lockstep {

class Block;
class Hero;
class Node;

// A board's cell views by [row, column], sized for the level on the board.
class BlockArray {
  public:
    BlockArray() = default;
    BlockArray(int rows, int cols) : _rows(rows), _cols(cols), _cells(rows * cols, nullptr) {}
    int Rows() const { return _rows; }
    int Cols() const { return _cols; }
    // Throws std::out_of_range outside the board.
    Block*& At(int row, int col);
    Block* At(int row, int col) const;

  private:
    int _rows = 0;
    int _cols = 0;
    std::vector<Block*> _cells;
};

// A level the boards cannot take; the reason picks what the player is told.
class UnbuildableLevel : public std::invalid_argument {
  public:
    enum class Reason { Size, Cells, NoStart };
    UnbuildableLevel(Reason reason, const std::string& what)
        : std::invalid_argument(what), Why(reason) {}
    Reason Why;
};

class MapManager : public Component {
  public:
    // The largest board the game screen shows in full.
    static constexpr int MaxSize = MaxLevelSize;

    int32_t RowNum = 0;
    int32_t ColNum = 0;
    std::vector<Block*> BlackBlocks;  // every cell view of a board, in order of creation
    std::vector<Block*> WhiteBlocks;
    BlockArray BlackBlockArray;
    BlockArray WhiteBlockArray;
    Hero* BlackHero = nullptr;
    Hero* WhiteHero = nullptr;
    Block* BlackStart = nullptr;
    Block* BlackEnd = nullptr;
    Block* WhiteStart = nullptr;
    Block* WhiteEnd = nullptr;
    Node* BlackDes = nullptr;
    Node* WhiteDes = nullptr;
    LevelRef LevelData;
    int32_t CurLevelId = 1;

    // Throws UnbuildableLevel, before anything changes, for a level larger than the boards can
    // show, an empty one, or one whose grids miss a cell or hold a kind that is no BlockType.
    void CreateMap(LevelRef levelData, int levelId);
    // Throws as CreateMap does, and for a level with a board without a Start, once the unlock
    // level is raised: the player has passed the level before it all the same.
    void CreateNextMap();
    // Whether a published level can be played: CreateMap's checks, and a Start on each board,
    // since a board without one would have no piece to move. Throws UnbuildableLevel.
    static void RequireStarts(const ::lockstep::LevelData& level);
    void ResetGame();
    // After the boards moved (the canvas turned): the marks and the pieces back over their cells.
    void FollowBoards();
    void OnExitMap();
    void CreateBlock(MapType mapType, int row, int col, const CellData& data);
    Block* GetNeighbor(MapType mapType, Block* block, MoveDirection direction) const;

  private:
    void PlaceDeferred();
    void PlaceMarker(Node*& marker, Block* end, Color color);
    void PlaceHero(Hero*& hero, Block* start);
};

}  // namespace lockstep
