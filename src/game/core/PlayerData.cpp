#include "game/core/PlayerData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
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

using MovesByLevel = std::map<std::string, int>;

// No solution needs more; the server refuses a progress record that holds a higher count.
constexpr int MostMoves = 100000;

// Positive move counts by level; anything else under the key, or in one entry, counts as none, so
// a damaged value costs at most what it held.
MovesByLevel ReadMoves(const nlohmann::json& value) {
    MovesByLevel moves;
    if (!value.is_object()) return moves;
    for (const auto& [id, count] : value.items()) {
        if (!count.is_number_integer()) continue;
        const auto number = count.get<int64_t>();
        if (number < 1 || number > MostMoves) continue;
        moves[id] = static_cast<int>(number);
    }
    return moves;
}

// The fewer moves of each level of both.
void Merge(MovesByLevel& into, const MovesByLevel& more) {
    for (const auto& [id, count] : more) {
        const auto [it, fresh] = into.try_emplace(id, count);
        if (!fresh) it->second = std::min(it->second, count);
    }
}

// Whether `kept` has each level of `moves` in as few moves or fewer.
bool Holds(const MovesByLevel& kept, const MovesByLevel& moves) {
    return std::ranges::all_of(moves, [&kept](const auto& entry) {
        const auto it = kept.find(entry.first);
        return it != kept.end() && it->second <= entry.second;
    });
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
        const MovesByLevel best = BestMoves;
        UserData->Set("bestMoves", nlohmann::json(best));
        const Outcome<> saved = co_await Attempt(Client->Save(*UserData));
        if (resets != _resets) co_return;
        if (saved) {
            _storedUnlockLevel = value;
            _storedBestMoves = best;
            if (Device() && UnsavedUnlockLevel() <= value)
                Device()->Prefs.DeleteKey(Const::UnsavedUnlockLevelId);
            // A better result that came while the save was on its way waits for the next one.
            if (Device() && RecordHoldsUnsavedBestMoves())
                Device()->Prefs.DeleteKey(Const::UnsavedBestMoves);
            // The server answers again: what waits on the device goes out now.
            if (IsOffline) GetEngine().Spawn(SendWaiting());
            co_return;
        }
        // The mark tells the player the server is away; a refusal is no outage.
        const int code = BackendCodeOf(saved.Error());
        if (Offline && (code == BackendCode::ConnectionFailed || code == BackendCode::Timeout))
            IsOffline = true;
        GetEngine().Errors().Report("the progress could not be stored (" +
                                    MessageOf(saved.Error()) + "); trying again");
        co_await Delay(GetEngine().GetScheduler(), delay);
        delay = std::min(delay * 2, LongestRetry);
    }
}

void PlayerData::TakeKeptProgress(const nlohmann::json& player) {
    _storedUnlockLevel.reset();
    _storedBestMoves.clear();
    BestMoves = ReadMoves(player.value("bestMoves", nlohmann::json()));
    Merge(BestMoves, UnsavedBestMoves());
    const auto kept = player.find("unlockLevelId");
    const int read = kept != player.end() && kept->is_number_integer() ? kept->get<int>() : 1;
    UnlockLevelId = std::max(read, KeptUnlockLevel());
}

nlohmann::json PlayerData::ProgressToKeep() const {
    return {{"unlockLevelId", UnlockLevelId}, {"bestMoves", BestMoves}};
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
    SentLevelDatas.clear();
    // Without a record to read, what the device kept is all there is.
    BestMoves = UnsavedBestMoves();
}

MovesByLevel PlayerData::UnsavedBestMoves() const {
    if (!Device()) return {};
    const std::string text = Device()->Prefs.GetString(Const::UnsavedBestMoves, "");
    return ReadMoves(nlohmann::json::parse(text, nullptr, false));
}

void PlayerData::KeepUnsavedBestMoves(const MovesByLevel& moves) {
    if (!Device()) return;
    if (moves.empty())
        Device()->Prefs.DeleteKey(Const::UnsavedBestMoves);
    else
        Device()->Prefs.SetString(Const::UnsavedBestMoves, nlohmann::json(moves).dump());
}

bool PlayerData::RecordHoldsUnsavedBestMoves() const {
    return _storedUnlockLevel && Holds(_storedBestMoves, UnsavedBestMoves());
}

int PlayerData::RecordBestMoves(const std::string& levelId, int moves) {
    if (const auto best = GetBestMoves(levelId); best && *best <= moves) return *best;
    // Nothing to keep it under for a level never stored on the server; and a count past what any
    // solution needs would have the server refuse the whole record.
    if (levelId.empty() || moves < 1 || moves > MostMoves) return moves;
    BestMoves[levelId] = moves;
    // Kept on the device first: if no save gets through, the next launch still has it.
    MovesByLevel unsaved = UnsavedBestMoves();
    Merge(unsaved, {{levelId, moves}});
    KeepUnsavedBestMoves(unsaved);
    return moves;
}

std::optional<int> PlayerData::GetBestMoves(const std::string& levelId) const {
    const auto it = BestMoves.find(levelId);
    if (it == BestMoves.end()) return std::nullopt;
    return it->second;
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
    _storedBestMoves.clear();
    if (UserData && UserData->IsDataAvailable())
        _storedUnlockLevel = ReadInt(*UserData, "unlockLevelId");
    BestMoves = UnsavedBestMoves();
    if (_storedUnlockLevel) {
        UnlockLevelId = *_storedUnlockLevel;
        // A record from before best moves were kept has none.
        _storedBestMoves = ReadMoves(UserData->Get("bestMoves"));
        Merge(BestMoves, _storedBestMoves);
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
    _storedBestMoves.clear();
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
        return;  // that save carries the best moves too
    }
    if (Device() && _storedUnlockLevel && *_storedUnlockLevel >= unsaved &&
        Device()->Prefs.HasKey(Const::UnsavedUnlockLevelId))
        Device()->Prefs.DeleteKey(Const::UnsavedUnlockLevelId);
    if (!Device() || !Device()->Prefs.HasKey(Const::UnsavedBestMoves)) return;
    if (RecordHoldsUnsavedBestMoves())
        Device()->Prefs.DeleteKey(Const::UnsavedBestMoves);
    else if (CanReachBackend() && _storedUnlockLevel)
        GetEngine().Spawn(StoreUnlockLevel(UnlockLevelId));
}

void PlayerData::ResetProgress() {
    constexpr int First = 1;
    ++_resets;
    UnlockLevelId = First;
    if (Device()) {
        Device()->Prefs.SetInt(Const::UnlockLevelId, First);
        Device()->Prefs.DeleteKey(Const::UnsavedUnlockLevelId);
    }
    // The reset's save below writes them empty with the level.
    BestMoves.clear();
    KeepUnsavedBestMoves({});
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

int PlayerData::GetMetCells() const {
    return Device() ? Device()->Prefs.GetInt(Const::MetCells, 0) : _metCells;
}

void PlayerData::SetMetCells(int cells) {
    if (Device())
        Device()->Prefs.SetInt(Const::MetCells, cells);
    else
        _metCells = cells;
}

}  // namespace lockstep
