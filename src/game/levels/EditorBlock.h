// One cell of an editor grid. Its picture and word mirror one cell of the current level, and a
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
    Label* Name = nullptr;  // the word for the cell's type
    UIEditorLevel* _editorLevel = nullptr;
    Button* _button = nullptr;
    Image* _image = nullptr;
    ::lockstep::MapType MapType = MapType::Black;
    ::lockstep::BlockType BlockType = BlockType::None;

    void OnClick();
    void Init(UIEditorLevel* editorLevel, ::lockstep::MapType mapType, ::lockstep::BlockType type,
              int row, int col);
    // Shows `type`: the picture's sprite and tint, and the word.
    void UpdateBlock(::lockstep::BlockType type);
    // The sprite for the cell's map and type; sets the word and its colour on the way.
    std::string GetSprigeName();

    void OnCreate() override;

  private:
    Subscription _clickListener;
};

}  // namespace lockstep
