// The swipes of one attempt at a level: how many the player gave, and the cell each piece rested
// on before every swipe it carried out, so that the last one can be taken back.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "puzzle/Types.h"

namespace lockstep {

class Block;

class UndoHistory {
  public:
    struct Cells {
        Block* Black = nullptr;  // none for a board without a piece
        Block* White = nullptr;
    };

    void Clear();
    int Moves() const { return _moves; }
    // A swipe the game accepted, counted once for both pieces.
    void Count() { ++_moves; }
    // A piece leaves `cell` for the next swipe of its own queue; a carry is part of that swipe.
    void Leaving(MapType map, Block* cell);
    // The cells before the last swipe, and the count one lower; none when nothing is left.
    // Only meaningful once both pieces rest with nothing queued, when every counted swipe has
    // been carried out by each piece on a board.
    std::optional<Cells> TakeBack();

  private:
    int _moves = 0;
    std::array<std::vector<Block*>, BothMaps.size()> _rested;  // by board, Black first
};

}  // namespace lockstep
