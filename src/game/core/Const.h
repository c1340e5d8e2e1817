// The game's constants: colours, the cell length, preference keys and sound names.
#pragma once

#include "platform/scene/Math.h"

namespace lockstep::Const {

inline constexpr Color BlackHero{0.8f, 0.8f, 0.8f, 1.0f};
// Dark enough to stand out of the White board's grey gap floor as well as off its road.
inline constexpr Color WhiteHero{38.0f / 255.0f, 38.0f / 255.0f, 38.0f / 255.0f, 1.0f};
inline constexpr Color EmptyBlock{1.0f, 1.0f, 1.0f, 0.0f};

// One cell step in canvas units: the off-board slide and the base of the bump.
inline constexpr float BlockLength = 75.0f;

// Keys of the local preferences; case matters.
inline constexpr const char* UnlockLevelId = "UnLockLevelId";
inline constexpr const char* Music = "Music";
inline constexpr const char* Sound = "Sound";
inline constexpr const char* Guide = "Guide";
// An unlock level no save has stored yet, applied at the next launch once signed in.
inline constexpr const char* UnsavedUnlockLevelId = "UnsavedUnlockLevelId";
// Best moves by level objectId, as a JSON object, that no save has stored yet.
inline constexpr const char* UnsavedBestMoves = "UnsavedBestMoves";
// 1 while a swipe given during a motion waits for both pieces to rest; missing means 0.
inline constexpr const char* PatientMoves = "PatientMoves";
// The kinds of cell a card has introduced, one bit for each kind by its number; missing means none.
inline constexpr const char* MetCells = "MetCells";
// The language the player picked: "English" or "Chinese"; missing means the system's.
inline constexpr const char* Language = "Language";
// The session token's name in the credential storage.
inline constexpr const char* Token = "Token";

inline constexpr const char* MoveSound = "Move";
inline constexpr const char* ImpactSound = "Impact";
inline constexpr const char* DeadSound = "Dead";
inline constexpr const char* WinSound = "Win";
inline constexpr const char* UIButtonSound = "UIButton";

}  // namespace lockstep::Const
