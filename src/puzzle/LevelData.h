// A level in memory: two boards of equal size, the Black map (Map1) and the White map (Map2),
// each a grid of shared cells.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "puzzle/Types.h"

namespace lockstep {

// One cell. Cells are shared by reference: the editor changes a cell in place and every holder
// of the grid sees it.
struct CellData {
    int32_t RowIndex = 0;
    int32_t ColIndex = 0;
    int32_t BlockId = 0;  // a BlockType value
};

using CellRef = std::shared_ptr<CellData>;

// A grid position holds a cell, or nothing when it was never filled (not the same as a None
// cell). Positions outside the grid, and negative ones, are std::out_of_range errors where noted.
class LevelData {
  public:
    std::string ObjectId;  // empty for a level never stored on the server
    std::string LevelName;
    // The name in Chinese, where the level has one; empty otherwise.
    std::string LevelNameZh;
    bool Public = false;
    bool Checked = false;
    bool Runnable = false;
    // Why the operator turned the level down, for its maker; empty when it never was.
    std::string RejectReason;
    // The copy of an own level last sent for approval, by its objectId; empty until one is sent.
    std::string SentId;
    // Set before the first cell is added: the grids are made from them then.
    int32_t Row = 0;
    int32_t Col = 0;

    // Black is Map1, White Map2; a value outside MapType stores nothing (the grids are still
    // made). Throws std::out_of_range for a position outside the grid; nothing is stored then.
    void AddMapCell(MapType map, CellRef data);  // at the cell's own position
    void AddMapCell(MapType map, int row, int col, CellRef data);
    // Leaves a new None cell at the position. A row or column at or beyond the size changes
    // nothing; a negative one throws std::out_of_range.
    void DeleteMapCell(MapType map, int row, int col);
    // The cell, or none for a position never filled, a row or column at or beyond the size, or
    // a value outside MapType. A negative row or column throws std::out_of_range.
    CellRef GetFormationCell(MapType map, int row, int col) const;

    bool HasGrids() const { return !_map1.empty(); }
    // The name a player of that language reads: the Chinese one where there is one.
    const std::string& NameIn(bool chinese) const {
        return chinese && !LevelNameZh.empty() ? LevelNameZh : LevelName;
    }

  private:
    void MakeGrids();
    std::vector<CellRef>* Grid(MapType map);
    const std::vector<CellRef>* Grid(MapType map) const;
    // Within Row x Col and within the grids as they were made (Row and Col are public and may
    // change afterwards). Expects a non-negative position.
    bool Inside(int row, int col) const;
    size_t Slot(int row, int col) const;
    std::vector<CellRef> _map1;  // row-major, Row x Col
    std::vector<CellRef> _map2;
    int32_t _gridRows = 0;  // the size the grids were made with
    int32_t _gridCols = 0;
};

using LevelRef = std::shared_ptr<LevelData>;

}  // namespace lockstep
