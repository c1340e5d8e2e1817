#include "puzzle/LevelData.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace lockstep {

namespace {

std::string Position(int row, int col) {
    return "(" + std::to_string(row) + ", " + std::to_string(col) + ")";
}

void RequireNonNegative(const char* operation, int row, int col) {
    if (row < 0 || col < 0) {
        throw std::out_of_range(std::string(operation) + ": negative position " +
                                Position(row, col));
    }
}

}  // namespace

void LevelData::MakeGrids() {
    if (HasGrids()) return;
    // A negative size would otherwise ask for an absurd allocation.
    _gridRows = std::max(Row, 0);
    _gridCols = std::max(Col, 0);
    const size_t count = static_cast<size_t>(_gridRows) * static_cast<size_t>(_gridCols);
    _map1.assign(count, nullptr);
    _map2.assign(count, nullptr);
}

std::vector<CellRef>* LevelData::Grid(MapType map) {
    return const_cast<std::vector<CellRef>*>(std::as_const(*this).Grid(map));
}

const std::vector<CellRef>* LevelData::Grid(MapType map) const {
    switch (map) {
        case MapType::Black:
            return &_map1;
        case MapType::White:
            return &_map2;
    }
    return nullptr;  // stored data may carry numbers no enumerator has
}

bool LevelData::Inside(int row, int col) const {
    return row < Row && col < Col && row < _gridRows && col < _gridCols;
}

size_t LevelData::Slot(int row, int col) const {
    return static_cast<size_t>(row) * static_cast<size_t>(_gridCols) + static_cast<size_t>(col);
}

void LevelData::AddMapCell(MapType map, CellRef data) {
    if (!data) throw std::invalid_argument("AddMapCell: no cell to place by its own position");
    // Read before the move: the order in which arguments are initialised is unspecified.
    const int row = data->RowIndex;
    const int col = data->ColIndex;
    AddMapCell(map, row, col, std::move(data));
}

void LevelData::AddMapCell(MapType map, int row, int col, CellRef data) {
    MakeGrids();
    RequireNonNegative("AddMapCell", row, col);
    if (!Inside(row, col)) {
        throw std::out_of_range("AddMapCell: position " + Position(row, col) +
                                " outside the grid of " + Position(_gridRows, _gridCols));
    }
    if (auto* grid = Grid(map)) (*grid)[Slot(row, col)] = std::move(data);
}

void LevelData::DeleteMapCell(MapType map, int row, int col) {
    RequireNonNegative("DeleteMapCell", row, col);
    if (row >= Row || col >= Col) return;
    MakeGrids();
    if (!Inside(row, col)) return;
    auto* grid = Grid(map);
    if (!grid) return;
    // A fresh cell, so holders of the old one keep what they had; the position stays filled.
    (*grid)[Slot(row, col)] =
        std::make_shared<CellData>(CellData{row, col, static_cast<int32_t>(BlockType::None)});
}

CellRef LevelData::GetFormationCell(MapType map, int row, int col) const {
    RequireNonNegative("GetFormationCell", row, col);
    // Inside() also refuses every position of grids that were never made.
    if (!Inside(row, col)) return nullptr;
    const auto* grid = Grid(map);
    if (!grid) return nullptr;
    return (*grid)[Slot(row, col)];
}

}  // namespace lockstep
