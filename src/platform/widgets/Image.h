// A picture: a sprite from the atlas by name, tinted by a colour whose alpha fades it.
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace lockstep {

class Image : public Component {
  public:
    std::string Sprite;  // empty: a plain rectangle of the colour
    Color Tint;
    // Whether the picture catches pointers.
    bool Raycast = true;

    bool IsHitTarget() const override { return Raycast; }
};

}  // namespace lockstep
