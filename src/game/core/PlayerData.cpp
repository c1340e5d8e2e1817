#include "game/core/PlayerData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "game/core/Const.h"
#include "platform/backend/Backend.h"
#include "platform/base/ErrorLog.h"
#include "platform/base/Outcome.h"
#include "platform/device/DeviceServices.h"
#include "platform/engine/Engine.h"

namespace lockstep {

namespace {

// The password is a keyed hash of the device secret under a key of its own, so knowing the user
// name (itself a hash of the secret under another key) gives no way to it. Changing this label
// loses every device its account.
constexpr std::string_view PasswordKey = "lockstep account password v1";

// The retry delays of a failed progress save, in seconds: doubling up to a minute.
constexpr double FirstRetry = 1.0;
constexpr double LongestRetry = 60.0;

// A 32-bit integer under the key; none for anything else.
std::optional<int> ReadInt(const CloudObject& record, const char* key) {
    const auto value = record.Get(key);
    if (!value.is_number_integer()) return std::nullopt;
    const auto number = value.get<int64_t>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(number);
}

int RecordInt(const CloudObject& record, const char* key) {
    const auto value = ReadInt(record, key);
    if (!value)
        throw std::runtime_error("the progress record has no integer \"" + std::string(key) + "\"");
    return *value;
}

}  // namespace

DeviceServices* PlayerData::Device() const {
    return GetEngine().Device;
}

bool PlayerData::CanReachBackend() const {
    return Client && CurrentUser && UserData;
}

int PlayerData::UnsavedUnlockLevel() const {
    return Device() ? Device()->Prefs.GetInt(Const::UnsavedUnlockLevelId, 0) : 0;
}

// Saves the progress record until it is stored, waiting longer after each failure.
Task<void> PlayerData::StoreUnlockLevel(int levelId) {
    double delay = FirstRetry;
    const int resets = _resets;
    for (;;) {
        // A level from before the player started over is no longer theirs to keep.
        if (resets != _resets) co_return;
        // Never stores less than a level still waiting from an earlier failed save, nor less
        // than the record held.
        const int value = std::max({levelId, UnsavedUnlockLevel(), _storedUnlockLevel.value_or(0)});
        UserData->Set("unlockLevelId", value);
        const Outcome<> saved = co_await Attempt(Client->Save(*UserData));
        if (resets != _resets) co_return;
        if (saved) {
            _storedUnlockLevel = value;
            if (Device() && UnsavedUnlockLevel() <= value)
                Device()->Prefs.DeleteKey(Const::UnsavedUnlockLevelId);
            co_return;
        }
        GetEngine().Errors().Report("the progress could not be stored (" +
                                    MessageOf(saved.Error()) + "); trying again");
        co_await Delay(GetEngine().GetScheduler(), delay);
        delay = std::min(delay * 2, LongestRetry);
    }
}

Task<void> PlayerData::StoreGuide(int guide) {
    UserData->Set("guide", guide);
    co_await Client->Save(*UserData);
}

void PlayerData::Init() {
    DeviceServices* device = Device();
    UserName = device ? device->Identity.Id : std::string();
    PassWord = device ? HmacSha256Hex(PasswordKey, device->Identity.Secret) : std::string();
    LevelDatas.clear();
    EditorLevelDatas.clear();
}

std::string PlayerData::GetSessionToken() const {
    return Device() ? Device()->Secrets.Get(Const::Token) : std::string();
}

void PlayerData::SetSessionToken() {
    if (Device() && CurrentUser) Device()->Secrets.Set(Const::Token, CurrentUser->SessionToken());
}

int PlayerData::KeptUnlockLevel() const {
    if (!Device()) return 1;
    return std::max(Device()->Prefs.GetInt(Const::UnlockLevelId, 1), UnsavedUnlockLevel());
}

void PlayerData::GetUserData() {
    if (!CurrentUser) return;
    UserData = CurrentUser->GetObject("userData");
    _storedUnlockLevel.reset();
    if (UserData && UserData->IsDataAvailable())
        _storedUnlockLevel = ReadInt(*UserData, "unlockLevelId");
    if (_storedUnlockLevel) {
        UnlockLevelId = *_storedUnlockLevel;
        return;
    }
    // A record that is gone or holds something else must not stop the game, nor cost the player
    // what this device knows of the progress.
    UnlockLevelId = KeptUnlockLevel();
    const std::string record = UserData ? " " + UserData->ObjectId() : std::string();
    GetEngine().Errors().Report("the player's progress record" + record +
                                " could not be read; it is left as it is, and play goes on from "
                                "level " +
                                std::to_string(UnlockLevelId) + " as kept on this device");
}

Task<void> PlayerData::CreateUserData() {
    if (!CurrentUser || !Client) co_return;
    UserData = CloudObject::New("UserData");
    UserData->Set("guide", 0);
    const int unlock = Device() ? Device()->Prefs.GetInt(Const::UnlockLevelId, 1) : 1;
    UserData->Set("unlockLevelId", unlock);
    UnlockLevelId = unlock;
    CurrentUser->Set("userData", *UserData);
    co_await Client->Save(*CurrentUser);
    _storedUnlockLevel = unlock;
}

void PlayerData::SetUnlockLevelId(int levelId) {
    if (CanReachBackend()) {
        // Kept on the device first: if no save gets through, the next launch still has it.
        if (Device() && UnsavedUnlockLevel() < levelId)
            Device()->Prefs.SetInt(Const::UnsavedUnlockLevelId, levelId);
        // A record whose value is unknown is never written: any value might be lower than the
        // one it holds. The device keeps the level for a launch that can read the record.
        if (_storedUnlockLevel) GetEngine().Spawn(StoreUnlockLevel(levelId));
    } else if (Device()) {
        Device()->Prefs.SetInt(Const::UnlockLevelId, levelId);
    }
}

void PlayerData::ApplyUnsavedUnlockLevel() {
    const int unsaved = UnsavedUnlockLevel();
    if (unsaved > UnlockLevelId) {
        UnlockLevelId = unsaved;
        SetUnlockLevelId(unsaved);
    } else if (Device() && _storedUnlockLevel && *_storedUnlockLevel >= unsaved &&
               Device()->Prefs.HasKey(Const::UnsavedUnlockLevelId)) {
        Device()->Prefs.DeleteKey(Const::UnsavedUnlockLevelId);
    }
}

void PlayerData::ResetProgress() {
    constexpr int First = 1;
    ++_resets;
    UnlockLevelId = First;
    if (Device()) {
        Device()->Prefs.SetInt(Const::UnlockLevelId, First);
        Device()->Prefs.DeleteKey(Const::UnsavedUnlockLevelId);
    }
    if (!CanReachBackend()) return;
    // Unlike a raise, written even to a record whose value is unknown: whatever it holds, the
    // player asked for less.
    _storedUnlockLevel = First;
    GetEngine().Spawn(StoreUnlockLevel(First));
}

Task<int> PlayerData::GetIsGuide() {
    if (!CurrentUser || !Client)
        co_return Device() ? Device()->Prefs.GetInt(Const::Guide, 0) : _guide;
    if (!UserData) throw std::runtime_error("the player has no progress record");
    co_await Client->Fetch(*UserData);
    co_return RecordInt(*UserData, "guide");
}

void PlayerData::SetIsGuide(int guide) {
    if (CanReachBackend())
        GetEngine().Spawn(StoreGuide(guide));
    else if (Device())
        Device()->Prefs.SetInt(Const::Guide, guide);
    else
        _guide = guide;
}

float PlayerData::GetMusicValue() const {
    return Device() ? Device()->Prefs.GetFloat(Const::Music, 1.0f) : _music;
}

void PlayerData::SetMusicValue(float value) {
    if (!std::isfinite(value)) return;
    if (Device())
        Device()->Prefs.SetFloat(Const::Music, value);
    else
        _music = value;
}

float PlayerData::GetSoundValue() const {
    return Device() ? Device()->Prefs.GetFloat(Const::Sound, 1.0f) : _sound;
}

void PlayerData::SetSoundValue(float value) {
    if (!std::isfinite(value)) return;
    if (Device())
        Device()->Prefs.SetFloat(Const::Sound, value);
    else
        _sound = value;
}

bool PlayerData::GetPatientMoves() const {
    return Device() ? Device()->Prefs.GetInt(Const::PatientMoves, 0) != 0 : _patientMoves;
}

void PlayerData::SetPatientMoves(bool on) {
    if (Device())
        Device()->Prefs.SetInt(Const::PatientMoves, on ? 1 : 0);
    else
        _patientMoves = on;
}

}  // namespace lockstep
