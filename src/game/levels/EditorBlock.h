// One cell of an editor grid. It looks as the cell of the current level will look in play, and a
// press on it paints the selected tool there.
#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Listeners.h"
#include "puzzle/Types.h"

namespace lockstep {

class Button;
class Image;
class Label;
class UIEditorLevel;

class EditorBlock : public Component {
  public:
    int32_t Row = 0;
    int32_t Col = 0;
    Label* Name = nullptr;  // left blank: the picture tells the type, as on the boards
    UIEditorLevel* _editorLevel = nullptr;
    Button* _button = nullptr;
    Image* _image = nullptr;
    ::lockstep::MapType MapType = MapType::Black;
    ::lockstep::BlockType BlockType = BlockType::None;
    // Over the road, as in play: a directional road's arrow, the piece on a Start, the goal on an
    // End. At most one is shown.
    Image* Arrow = nullptr;
    Image* Piece = nullptr;
    Image* Goal = nullptr;

    void OnClick();
    void Init(UIEditorLevel* editorLevel, ::lockstep::MapType mapType, ::lockstep::BlockType type,
              int row, int col);
    // Shows `type`: the picture's sprite and tint, and its mark.
    void UpdateBlock(::lockstep::BlockType type);
    // The sprite for the cell's map and type.
    std::string GetSprigeName() const;

    void OnCreate() override;

  private:
    void ShowMark();
    Subscription _clickListener;
};

}  // namespace lockstep
