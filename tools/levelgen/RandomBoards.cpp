/*
 * Makes boards for the search, either from nothing or by changing an earlier level. Both ways
 * start from EmptyLevel and then paint cells by slot, a single index that counts along the rows.
 * All choices draw from the one generator in the object, so adding, removing or reordering a draw
 * changes every later board for the same seed.
 */
#include "levelgen/RandomBoards.h"

#include <memory>
#include <utility>

namespace lockstep {

namespace {

LevelRef EmptyLevel(int32_t rows, int32_t cols) {
    auto level = std::make_shared<LevelData>();
    level->Row = rows;
    level->Col = cols;
    // Each cell of each board gets its own CellData, as Paint writes through the pointer and must
    // change that cell alone.
    for (MapType map : BothMaps)
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                level->AddMapCell(map, std::make_shared<CellData>(
                                           CellData{r, c, static_cast<int32_t>(BlockType::Road)}));
    return level;
}

void Paint(LevelData& level, MapType map, size_t slot, BlockType kind) {
    const auto cols = static_cast<size_t>(level.Col);
    // With 5 columns, slot 13 is row 2, column 3.
    level.GetFormationCell(map, static_cast<int>(slot / cols), static_cast<int>(slot % cols))
        ->BlockId = static_cast<int32_t>(kind);
}

BlockType KindAt(const LevelData& level, MapType map, size_t slot) {
    const auto cols = static_cast<size_t>(level.Col);
    return static_cast<BlockType>(
        level.GetFormationCell(map, static_cast<int>(slot / cols), static_cast<int>(slot % cols))
            ->BlockId);
}

}  // namespace

BlockType RandomBoards::RandomKind() {
    // Without kinds this returns road and makes no draw.
    return _kinds.empty() ? BlockType::Road : _kinds[Below(_kinds.size())];
}

LevelRef RandomBoards::Fresh() {
    LevelRef level = EmptyLevel(_rows, _cols);
    const auto cells = static_cast<size_t>(_rows * _cols);
    for (MapType map : BothMaps) {
        // Some boards sparse, some crowded.
        const double share = 0.1 + 0.4 * Unit();
        for (size_t slot = 0; slot < cells; ++slot)
            if (Unit() < share) Paint(*level, map, slot, RandomKind());
        const size_t start = Below(cells);
        // The offset from `start` runs from 1 to cells - 1, so the End never lands on the Start.
        // With 25 cells, start 20 and a draw of 10, 31 wraps to slot 6. Both are painted last so
        // that no random kind covers them.
        const size_t end = (start + 1 + Below(cells - 1)) % cells;
        Paint(*level, map, start, BlockType::Start);
        Paint(*level, map, end, BlockType::End);
    }
    return level;
}

LevelRef RandomBoards::Varied(const LevelData& level) {
    // The cells are painted into a new level because the source may still be in the pool and must
    // not change. Its size must be this object's rows and columns, which set the slots read from
    // it.
    LevelRef copy = EmptyLevel(_rows, _cols);
    const auto cells = static_cast<size_t>(_rows * _cols);
    for (MapType map : BothMaps)
        for (size_t slot = 0; slot < cells; ++slot)
            Paint(*copy, map, slot, KindAt(level, map, slot));
    const int changes = 1 + static_cast<int>(Below(2));
    for (int i = 0; i < changes; ++i) {
        const MapType map = BothMaps[Below(2)];
        const size_t slot = Below(cells);
        const BlockType kind = KindAt(*copy, map, slot);
        if (Below(2) == 0) {
            // `other` may be the same slot or hold the same kind, in which case the swap changes
            // nothing.
            const size_t other = Below(cells);
            Paint(*copy, map, slot, KindAt(*copy, map, other));
            Paint(*copy, map, other, kind);
        } else if (kind != BlockType::Start && kind != BlockType::End) {
            Paint(*copy, map, slot, Below(3) == 0 ? BlockType::Road : RandomKind());
        }
    }
    return copy;
}

}  // namespace lockstep
