// Levels drawn as text, one string a row, for the pure rules and the real game alike.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "puzzle/LevelData.h"

namespace lockstep::test {

// One character a cell: '_' None, '#' Wall, '.' Road, 'S' Start, 'E' End, '<' '>' '^' 'v' roads.
inline LevelRef MakeLevel(const std::vector<std::string>& black,
                          const std::vector<std::string>& white, const std::string& name = "t") {
    auto level = std::make_shared<LevelData>();
    level->LevelName = name;
    level->Row = static_cast<int32_t>(black.size());
    level->Col = static_cast<int32_t>(black.empty() ? 0 : black[0].size());
    const std::string kinds = "_#.SE<>^v";
    for (MapType map : BothMaps) {
        const auto& rows = map == MapType::Black ? black : white;
        for (int r = 0; r < level->Row; ++r)
            for (int c = 0; c < level->Col; ++c) {
                auto cell = std::make_shared<CellData>();
                cell->RowIndex = r;
                cell->ColIndex = c;
                cell->BlockId = static_cast<int32_t>(kinds.find(rows[r][c]));
                level->AddMapCell(map, cell);
            }
    }
    return level;
}

// A 7 x 7 level whose cells tell their position: kind (row + col) % 9 on both boards.
inline LevelRef Numbered(const std::string& name) {
    std::vector<std::string> rows(7, std::string(7, '_'));
    const std::string kinds = "_#.SE<>^v";
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c) rows[r][c] = kinds[(r + c) % 9];
    return MakeLevel(rows, rows, name);
}

}  // namespace lockstep::test
