// What the game knows of the player for the whole run: the device-bound account, the progress
// record on the backend, the published levels in catalogue order, the player's own levels, and
// the volumes and flags kept on the device. Everything is static and lives until the process
// ends; the services it works through are attached by whoever runs the game.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/backend/CloudObject.h"
#include "platform/base/Task.h"
#include "puzzle/LevelData.h"

namespace lockstep {

class Backend;
class Engine;
struct DeviceServices;

class PlayerData {
  public:
    static inline std::string UserName;
    static inline std::string PassWord;
    static inline std::optional<CloudObject> CurrentUser;
    // The player's "UserData" record: "unlockLevelId" and "guide".
    static inline std::optional<CloudObject> UserData;
    static inline std::vector<LevelRef> LevelDatas;
    static inline std::vector<LevelRef> EditorLevelDatas;
    static inline std::vector<LevelRef> CheckLevelDatas;
    // The highest level number (1-based position in LevelDatas) the player may enter.
    static inline int UnlockLevelId = 0;

    // The services the operations below work through. Without them (tests of the play loop)
    // everything stays in memory and the backend operations complete without doing anything.
    static inline Engine* Runner = nullptr;
    static inline DeviceServices* Device = nullptr;
    static inline Backend* Client = nullptr;
    static void Attach(Engine& engine, DeviceServices& device, Backend& client);
    static void Detach();

    // Sign-in identity from the device, and empty level lists.
    static void Init();
    static std::string GetSessionToken();
    static void SetSessionToken();

    // Progress.
    static void GetUserData();
    static Task<void> CreateUserData();
    // Started: stores a raised unlock level the caller has already put in UnlockLevelId. A
    // failed save is retried while the game runs, and the level is kept on the device until it
    // is stored, so the next launch can apply it.
    static void SetUnlockLevelId(int levelId);
    // Applies an unlock level that an earlier run could not store; it never lowers the level.
    static void ApplyUnsavedUnlockLevel();
    static Task<int> GetIsGuide();
    static void SetIsGuide(int guide);

    // Volumes, 1.0 until set.
    static float GetMusicValue();
    static void SetMusicValue(float value);
    static float GetSoundValue();
    static void SetSoundValue(float value);

    // The player's own levels and sent copies.
    static Task<void> CreateLevelData(LevelRef levelData);
    static Task<void> UpdateLevelData(LevelRef levelData);
    static Task<void> SendToServer(LevelRef levelData);
    // Started: writes every own level back, one after the other.
    static void UpdateLevelData();
    // The same write-back, to wait for (leaving the game waits for it).
    static Task<void> UpdateAllLevelData();
};

}  // namespace lockstep
