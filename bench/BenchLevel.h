// A square level for the benchmarks: a Start in the top-left corner of both boards, every other
// cell of one kind.
#pragma once

#include <memory>

#include "puzzle/LevelData.h"
#include "puzzle/Types.h"

namespace lockstep::bench {

inline LevelRef SquareLevel(int size, BlockType fill) {
    auto level = std::make_shared<LevelData>();
    level->Row = level->Col = size;
    for (MapType map : BothMaps)
        for (int r = 0; r < size; ++r)
            for (int c = 0; c < size; ++c) {
                auto cell = std::make_shared<CellData>();
                cell->RowIndex = r;
                cell->ColIndex = c;
                cell->BlockId = static_cast<int32_t>(r == 0 && c == 0 ? BlockType::Start : fill);
                level->AddMapCell(map, cell);
            }
    return level;
}

}  // namespace lockstep::bench
