#include "game/levels/EditorLevelData.h"

#include <memory>

namespace lockstep {

EditorLevelData::EditorLevelData(const std::string& name)
    : LevelData(std::make_shared<::lockstep::LevelData>()) {
    LevelData->LevelName = name;
    LevelData->Row = Size;
    LevelData->Col = Size;
    // Map1 first, row by row, then Map2; each cell knows its own position.
    for (MapType map : BothMaps)
        for (int32_t row = 0; row < Size; ++row)
            for (int32_t col = 0; col < Size; ++col)
                LevelData->AddMapCell(map, row, col,
                                      std::make_shared<CellData>(CellData{
                                          row, col, static_cast<int32_t>(BlockType::None)}));
}

}  // namespace lockstep
