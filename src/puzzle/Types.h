// The enumerations the whole game shares. Their numbers appear in stored data and never change;
// their names appear in the trace.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace lockstep {

enum class BlockType : int32_t {
    None = 0,
    Wall = 1,
    Road = 2,
    Start = 3,
    End = 4,
    LeftRoad = 5,
    RightRoad = 6,
    UpRoad = 7,
    DownRoad = 8,
};

// Also the grid index of the board in a level: 1 is Map1, 2 is Map2.
enum class MapType : int32_t { Black = 1, White = 2 };

// Both boards of a level, Map1 first.
inline constexpr std::array<MapType, 2> BothMaps{MapType::Black, MapType::White};

enum class MoveDirection : int32_t { Up = 0, Left = 1, Right = 2, Down = 3 };

enum class GameState : int32_t { Ready = 0, Gaming = 1, GameOver = 2, GameWin = 3 };

enum class GameModel : int32_t { Normal = 0, Test = 1 };

// The enumeration's name; "" for a value outside it.
std::string_view NameOf(BlockType value);
std::string_view NameOf(MapType value);
std::string_view NameOf(MoveDirection value);
std::string_view NameOf(GameState value);
std::string_view NameOf(GameModel value);

}  // namespace lockstep
