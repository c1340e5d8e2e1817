// Key names as SDL spells them, for input that names keys instead of pressing them.
#pragma once

#include <string>

namespace lockstep {

// The name a press of the key SDL calls `name` delivers ("Up" for "up", "R" for "r"), the same
// name EventInput gives the game; empty when SDL knows no key by that name.
std::string PressedKeyName(const std::string& name);

}  // namespace lockstep
