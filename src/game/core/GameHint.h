// The hint: the first swipe of a shortest win from the cells the pieces rest on.
#pragma once

#include <optional>

#include "puzzle/Types.h"

namespace lockstep {

class MapManager;

// Expects both pieces at rest. None where no win can be reached from here any more, a board
// without a piece among them.
std::optional<MoveDirection> NextSwipe(const MapManager& map);

}  // namespace lockstep
