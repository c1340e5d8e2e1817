// What the game knows of the player: the device-bound account, the progress record on the
// backend, the published levels in catalogue order, the player's own levels, and the volumes and
// flags kept on the device. A component of the game scene, reached through the registry, so it
// lives as long as the scene and a new scene starts a new game. It works through the engine's
// device services and the backend client the scene was built with; without them (tests of the
// play loop) everything stays in memory and the backend operations complete without doing
// anything.
#pragma once

#include <exception>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/backend/CloudObject.h"
#include "platform/base/Task.h"
#include "platform/scene/Component.h"
#include "puzzle/LevelData.h"

namespace lockstep {

class Backend;
class OfflineCopy;
struct DeviceServices;
struct QueuedWrite;

class PlayerData : public Component {
  public:
    explicit PlayerData(Backend* client = nullptr) : Client(client) {}

    std::string UserName;
    std::string PassWord;
    std::optional<CloudObject> CurrentUser;
    // The player's "UserData" record: "unlockLevelId", "guide" and "bestMoves".
    std::optional<CloudObject> UserData;
    std::vector<LevelRef> LevelDatas;
    std::vector<LevelRef> EditorLevelDatas;
    std::vector<LevelRef> CheckLevelDatas;
    // The copies sent for approval, as last read, by their objectId (an own level's SentId).
    std::map<std::string, LevelRef> SentLevelDatas;
    // The highest level number (1-based position in LevelDatas) the player may enter.
    int UnlockLevelId = 0;
    // The fewest moves the player has won each published level in, by the level's objectId.
    std::map<std::string, int> BestMoves;

    Backend* Client = nullptr;
    // The device's copy for playing through outages; none on the embedded store, where the
    // writes go straight to the device.
    OfflineCopy* Offline = nullptr;
    // Playing without the server: started from the device's copy, or a write could not reach it
    // since. Cleared once one gets through again.
    bool IsOffline = false;

    // Sign-in identity from the device, and empty level lists.
    void Init();
    std::string GetSessionToken() const;
    void SetSessionToken();

    // Progress. A record that is missing or unreadable is unknown: the level kept on the device
    // is played on, and no unlock level is written to the record while the game runs.
    void GetUserData();
    Task<void> CreateUserData();
    // Started: stores a raised unlock level the caller has already put in UnlockLevelId. A
    // failed save is retried while the game runs, and the level is kept on the device until it
    // is stored, so the next launch can apply it.
    void SetUnlockLevelId(int levelId);
    // Applies an unlock level that an earlier run could not store; it never lowers the level, and
    // the device forgets it only once the record is known to hold as much. Best moves that no
    // save has stored are sent the same way.
    void ApplyUnsavedUnlockLevel();
    // A won attempt at a published level. A better one is kept on the device at once and goes to
    // the record with the next progress save: the one a raised unlock level starts, or the next
    // launch's. The best moves on the level afterwards.
    int RecordBestMoves(const std::string& levelId, int moves);
    // The best moves on a level, none before its first win.
    std::optional<int> GetBestMoves(const std::string& levelId) const;
    // The player's own wish to start over: the only way the unlock level goes down, and every
    // level's best moves are forgotten with it. It is kept on the device and written to the
    // record as every save is, and no save still under way from before puts the old level back.
    void ResetProgress();
    Task<int> GetIsGuide();
    void SetIsGuide(int guide);

    // Volumes, 1.0 until set.
    float GetMusicValue() const;
    void SetMusicValue(float value);
    float GetSoundValue() const;
    void SetSoundValue(float value);
    // Whether a swipe given while a piece moves waits for both to rest; off until set.
    bool GetPatientMoves() const;
    void SetPatientMoves(bool on);
    // The kinds of cell the player has been introduced to, a bit for each kind by its number.
    int GetMetCells() const;
    void SetMetCells(int cells);

    // The player's own levels and sent copies.
    Task<void> CreateLevelData(LevelRef levelData);
    Task<void> UpdateLevelData(LevelRef levelData);
    // The copy is a record of its own: the own level only keeps its id, written with the level.
    // While the server cannot be reached it waits on the device instead, and the level's SentId
    // stays as it was until the copy lands; a second send meanwhile replaces the waiting copy.
    Task<void> SendToServer(LevelRef levelData);
    // Reads the sent copies of the own levels into SentLevelDatas; one that cannot be read is
    // left out, and its level shows as never sent.
    Task<void> ReadSentLevelDatas();
    // Changes the own level's name on the store, then here.
    Task<void> RenameLevelData(LevelRef levelData, std::string name);
    // A new own level with the cells of `levelData` under a name CopyName gives, never sent nor
    // won; appended to EditorLevelDatas once stored.
    Task<LevelRef> DuplicateLevelData(LevelRef levelData);
    // Takes the own level off the player's list and removes its record; a copy sent for
    // approval is a record of its own and stays.
    Task<void> DeleteLevelData(LevelRef levelData);
    // Started: writes every own level back, one after the other.
    void UpdateLevelData();
    // The same write-back, to wait for (leaving the game waits for it).
    Task<void> UpdateAllLevelData();

    // Keeps the player as they are now in the offline copy, for a launch without the server.
    void KeepForOffline();
    // Plays on from the offline copy: the player, their progress and own levels as last kept,
    // with what the device holds unsaved. False when nothing was kept.
    bool StartOffline();
    // Sends the writes that wait on the device, oldest first, up to the first that cannot reach
    // the server; one the server refuses for good is dropped and logged.
    Task<void> SendWaiting();
    // A sent copy of the own level waits on the device for the server.
    bool IsSendWaiting(const LevelData& own) const;
    // Started after an offline start: signs in again now and then until the server answers,
    // then reads the progress record, applies what the device kept and sends what waits.
    void RetryWhileOffline();

  private:
    DeviceServices* Device() const;
    // Progress as the offline copy keeps it, under the device's own.
    void TakeKeptProgress(const nlohmann::json& player);
    nlohmann::json ProgressToKeep() const;
    // Keeps the write on the device, then sends what waits. The landed record's id; empty while
    // the write waits. Throws the refusal of a write the server will never take.
    Task<std::string> Queue(QueuedWrite write);
    // Keeps the write on the device, folded into one that waits when it can (a second sent copy
    // of a level, an update of the record queued last); names a new record. The write as kept.
    QueuedWrite Keep(QueuedWrite write);
    // The record's id once it landed; throws BackendError otherwise.
    Task<std::string> SendOne(const QueuedWrite& write);
    // The sent copy's id on its own level, and the level written back with it.
    void AttachSentCopy(const std::string& ownId, const std::string& copyId);
    Task<void> Reconnect();
    Task<void> RetryLoop();
    bool _retrying = false;
    // The writes a Queue call waits on: a drain leaves their landing to it.
    std::multiset<int64_t> _awaited;
    bool CanReachBackend() const;
    Backend& SignedInClient() const;
    // The highest unlock level that no save has stored yet, 0 for none.
    int UnsavedUnlockLevel() const;
    // The best unlock level the device knows of by itself: its own and the unsaved one.
    int KeptUnlockLevel() const;
    // Saves the unlock level and the best moves together.
    Task<void> StoreUnlockLevel(int levelId);
    std::map<std::string, int> UnsavedBestMoves() const;
    void KeepUnsavedBestMoves(const std::map<std::string, int>& moves);
    // Whether the record is known to hold every one of the device's unsaved best moves.
    bool RecordHoldsUnsavedBestMoves() const;
    Task<void> StoreGuide(int guide);

    // What the progress record is known to hold; none while that is unknown (not read yet, or
    // a record missing or unreadable). No save writes less. A reset sets it before its save
    // gets through: from then on the reset level is the floor, not the old record.
    std::optional<int> _storedUnlockLevel;
    // The best moves the record is known to hold, while its unlock level is known.
    std::map<std::string, int> _storedBestMoves;
    // Counts the resets: a save begun before the latest one gives up instead of writing.
    int _resets = 0;
    // Stand-ins for the device's preferences when there is no device.
    int _guide = 0;
    float _music = 1.0f;
    float _sound = 1.0f;
    bool _patientMoves = false;
    int _metCells = 0;
    // A drain of the waiting writes is under way; another would send them twice.
    bool _sending = false;
    // The landed id or the refusal of each write a drain sent, for the Queue that waits on it.
    std::map<int64_t, std::string> _landed;
    std::map<int64_t, std::exception_ptr> _refused;
};

// The copy of an own level as sent for approval, under the copy's id.
LevelRef SentCopy(const LevelData& level, const std::string& id);

}  // namespace lockstep
