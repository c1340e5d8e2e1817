// What the input routing types into: the one component that holds the text focus. The widget
// that edits text sits above the scene and implements this.
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace lockstep {

class TextInput : public Component {
  public:
    // Appends typed UTF-8 text.
    virtual void Insert(const std::string& utf8) = 0;
    // Removes the last code point.
    virtual void Backspace() = 0;
};

}  // namespace lockstep
