// The view of one cell: its kind, board and position, drawn from the sprite atlas.
#pragma once

#include <optional>
#include <string>

#include "platform/scene/Component.h"
#include "puzzle/Types.h"

namespace lockstep {

class Image;

class Block : public Component {
  public:
    Image* _image = nullptr;
    // The second picture of a directional road; its artwork points left at rotation 0.
    Image* Arrow = nullptr;
    // Over an empty cell, whose own picture stays clear: the hole a piece would fall into.
    Image* Gap = nullptr;
    ::lockstep::BlockType BlockType = BlockType::None;
    ::lockstep::MapType MapType = MapType::Black;
    int32_t RowIndex = 0;
    int32_t ColIndex = 0;

    void Init(::lockstep::MapType mapType, ::lockstep::BlockType type, int row, int col);
    // The sprite for the cell's board and kind: walls and everything else.
    std::string GetSprigeName() const;
    std::string GapSpriteName() const;

    void OnCreate() override;
};

// The kind of the cell a piece stands on or moves toward; none for no cell (off the board).
inline std::optional<::lockstep::BlockType> KindOf(const Block* block) {
    if (!block) return std::nullopt;
    return block->BlockType;
}

}  // namespace lockstep
