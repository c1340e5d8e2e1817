/*
 * Draws a cell by setting sprites, tints and visibility on up to three images. OnCreate finds the
 * images and must run before Init, which can be called again to turn the same object into another
 * cell.
 */
#include "game/core/Block.h"

#include "game/core/Const.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Image.h"
#include "puzzle/Motion.h"

namespace lockstep {

namespace {
// The arrow's turn (counter-clockwise degrees) for each directional road.
float ArrowRotation(BlockType type) {
    // The artwork points left, so a left road needs no turn, and -90 degrees, a clockwise quarter,
    // makes it point up.
    switch (type) {
        case BlockType::RightRoad:
            return 180;
        case BlockType::UpRoad:
            return -90;
        case BlockType::DownRoad:
            return 90;
        default:
            return 0;
    }
}
}  // namespace

void Block::OnCreate() {
    // Init uses this image without a test, so the object needs one; the arrow and gap may be
    // missing.
    _image = Owner().Get<Image>();
    if (Node* arrow = Owner().FindDescendant("Arrow")) Arrow = arrow->Get<Image>();
    if (Node* gap = Owner().FindDescendant("Gap")) Gap = gap->Get<Image>();
}

void Block::Init(::lockstep::MapType mapType, ::lockstep::BlockType type, int row, int col) {
    BlockType = type;
    MapType = mapType;
    RowIndex = row;
    ColIndex = col;
    // Hidden first, so an arrow from an earlier Init does not stay on a plain cell.
    if (Arrow) Arrow->Owner().SetActive(false);
    if (Gap) Gap->Owner().SetActive(type == BlockType::None);
    if (type == BlockType::None) {
        _image->Tint = Const::EmptyBlock;
        if (Gap) Gap->Sprite = GapSpriteName();
        return;
    }
    _image->Sprite = GetSprigeName();
    // Clears the tint an empty cell would have left behind.
    _image->Tint = {1, 1, 1, 1};
    if (IsDirectionalRoad(type) && Arrow) {
        Arrow->Owner().Rotation = ArrowRotation(type);
        Arrow->Tint = mapType == MapType::Black ? Const::BlackHero : Const::WhiteHero;
        Arrow->Owner().SetActive(true);
    }
}

std::string Block::GetSprigeName() const {
    const bool black = MapType == MapType::Black;
    if (BlockType == BlockType::Wall) return black ? "Black_Wall" : "White_Wall";
    // Directional roads share the plain road picture; only the arrow sets them apart.
    return black ? "Black_Road" : "White_Road";
}

std::string Block::GapSpriteName() const {
    return MapType == MapType::Black ? "Black_Gap" : "White_Gap";
}

}  // namespace lockstep
