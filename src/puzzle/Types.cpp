/*
 * Turns a value of each shared enumeration into its enumerator's name, by one switch per type,
 * with an empty view for a number outside the type. The overloads keep no state and return views
 * of string literals, so a caller may hold the result for as long as the program runs.
 */
#include "puzzle/Types.h"

namespace lockstep {

// The switch has no default label, so a compiler that warns about unhandled enumerators can point
// out one added without a name.
std::string_view NameOf(BlockType value) {
    switch (value) {
        case BlockType::None:
            return "None";
        case BlockType::Wall:
            return "Wall";
        case BlockType::Road:
            return "Road";
        case BlockType::Start:
            return "Start";
        case BlockType::End:
            return "End";
        case BlockType::LeftRoad:
            return "LeftRoad";
        case BlockType::RightRoad:
            return "RightRoad";
        case BlockType::UpRoad:
            return "UpRoad";
        case BlockType::DownRoad:
            return "DownRoad";
    }
    // Stored data may carry numbers no enumerator has.
    return "";
}

std::string_view NameOf(MapType value) {
    switch (value) {
        case MapType::Black:
            return "Black";
        case MapType::White:
            return "White";
    }
    // MapType starts at 1, so a zero-initialised value ends here too.
    return "";
}

std::string_view NameOf(MoveDirection value) {
    switch (value) {
        case MoveDirection::Up:
            return "Up";
        case MoveDirection::Left:
            return "Left";
        case MoveDirection::Right:
            return "Right";
        case MoveDirection::Down:
            return "Down";
    }
    return "";
}

std::string_view NameOf(GameState value) {
    switch (value) {
        case GameState::Ready:
            return "Ready";
        case GameState::Gaming:
            return "Gaming";
        case GameState::GameOver:
            return "GameOver";
        case GameState::GameWin:
            return "GameWin";
    }
    return "";
}

std::string_view NameOf(GameModel value) {
    switch (value) {
        case GameModel::Normal:
            return "Normal";
        case GameModel::Test:
            return "Test";
    }
    return "";
}

}  // namespace lockstep
