// Playing through outages: the player kept on the device for a launch that cannot reach the
// server, and the writes that wait there for it, sent in order once it answers.
#include <random>
#include <stdexcept>

#include "game/core/LevelCloud.h"
#include "game/core/PlayerData.h"
#include "platform/backend/Backend.h"
#include "platform/backend/OfflineCopy.h"
#include "platform/base/ErrorLog.h"
#include "platform/base/Outcome.h"
#include "platform/engine/Engine.h"
#include "puzzle/LevelRecord.h"

namespace lockstep {

namespace {

using nlohmann::json;

// How long an outage waits between attempts to reach the server again, in seconds.
constexpr double OfflineRetry = 30.0;

// 128 random bits: no other write of any device carries the same id.
std::string NewRequestId() {
    std::random_device random;
    std::string id;
    for (int i = 0; i < 4; ++i) {
        constexpr const char* Hex = "0123456789abcdef";
        for (uint32_t bits = random(), n = 0; n < 8; ++n, bits >>= 4) id += Hex[bits & 15];
    }
    return id;
}

bool Unreachable(int code) {
    return code == BackendCode::ConnectionFailed || code == BackendCode::Timeout;
}

// A write the server did not take now but may later: kept, and the drain stops there.
bool WaitsOn(int code) {
    return Unreachable(code) || code == BackendCode::RateLimited ||
           code == BackendCode::InvalidSessionToken || code == BackendCode::InternalError;
}

std::string TextOf(const json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : "";
}

json Kept(const LevelData& level) {
    return {{"objectId", level.ObjectId}, {"keys", LevelKeys(level)}};
}

// The levels kept under `key`, each one that cannot be read left out.
std::vector<LevelRef> KeptLevels(const json& player, const char* key, ErrorLog& errors) {
    std::vector<LevelRef> levels;
    const auto list = player.find(key);
    if (list == player.end() || !list->is_array()) return levels;
    for (const auto& each : *list) {
        try {
            const std::string id = each.is_object() ? TextOf(each, "objectId") : "";
            if (id.empty()) throw std::runtime_error("a kept level has no id");
            LevelRef level = ReadLevelRecord(each["keys"], "kept level " + id);
            level->ObjectId = id;
            levels.push_back(level);
        } catch (const std::exception& e) {
            errors.Report(std::string("a level kept on this device was left out: ") + e.what());
        }
    }
    return levels;
}

// Sent copies under the name of `keys`, oldest first.
CloudQuery SentCopies(const json& keys) {
    CloudQuery query;
    query.ClassName = "LevelData";
    query.EqualTo.emplace_back("levelName",
                               keys.is_object() ? keys.value("levelName", json()) : json());
    query.EqualTo.emplace_back("public", true);
    query.AscendingBy = "createdAt";
    return query;
}

bool SameCells(const CloudObject& record, const json& keys) {
    return keys.is_object() && record.Get("map1") == keys.value("map1", json()) &&
           record.Get("map2") == keys.value("map2", json());
}

}  // namespace

void PlayerData::KeepForOffline() {
    if (!Offline || !CurrentUser || !UserData) return;
    json player = ProgressToKeep();
    player["user"] = CurrentUser->ObjectId();
    player["userData"] = UserData->ObjectId();
    player["own"] = json::array();
    for (const auto& level : EditorLevelDatas) player["own"].push_back(Kept(*level));
    player["sent"] = json::array();
    for (const auto& [id, level] : SentLevelDatas) player["sent"].push_back(Kept(*level));
    try {
        Offline->KeepPlayer(player);
    } catch (const std::exception& e) {
        // Costs only a launch without the server; this one plays on.
        GetEngine().Errors().Report(std::string("the player could not be kept on this device: ") +
                                    e.what());
    }
}

bool PlayerData::StartOffline() {
    if (!Offline || !Client) return false;
    const json player = Offline->Player();
    if (!player.is_object()) return false;
    const std::string user = TextOf(player, "user");
    const std::string data = TextOf(player, "userData");
    if (user.empty() || data.empty()) return false;
    // References without a session: nothing is written until the server signs the player in.
    CurrentUser = CloudObject::Reference(CloudObject::UserClass, user);
    UserData = CloudObject::Reference("UserData", data);
    TakeKeptProgress(player);
    EditorLevelDatas = KeptLevels(player, "own", GetEngine().Errors());
    SentLevelDatas.clear();
    for (const auto& sent : KeptLevels(player, "sent", GetEngine().Errors()))
        SentLevelDatas[sent->ObjectId] = sent;
    IsOffline = true;
    return true;
}

Task<std::string> PlayerData::Queue(QueuedWrite write) {
    write.RequestId = NewRequestId();
    write = Offline->Push(write);
    KeepForOffline();
    _awaited.insert(write.Seq);
    const Outcome<> sent = co_await Attempt(SendWaiting());
    _awaited.erase(write.Seq);
    if (!sent) std::rethrow_exception(sent.Error());
    if (const auto refused = _refused.extract(write.Seq)) std::rethrow_exception(refused.mapped());
    const auto landed = _landed.extract(write.Seq);
    co_return landed ? landed.mapped() : std::string();
}

Task<void> PlayerData::SendWaiting() {
    if (!Offline || !Client || _sending) co_return;
    // Signed in by the server, not only known from the device.
    if (!CurrentUser || CurrentUser->SessionToken().empty()) co_return;
    _sending = true;
    for (;;) {
        const auto waiting = Offline->Waiting();
        if (waiting.empty()) {
            IsOffline = false;
            break;
        }
        const QueuedWrite write = waiting.front();
        Outcome<std::string> sent = co_await Attempt(SendOne(write));
        if (!sent && WaitsOn(BackendCodeOf(sent.Error()))) {
            if (Unreachable(BackendCodeOf(sent.Error()))) {
                IsOffline = true;
                RetryWhileOffline();
            }
            break;
        }
        Offline->Done(write.Seq);
        const bool awaited = _awaited.contains(write.Seq);
        if (!sent) {
            GetEngine().Errors().Report("a write kept on this device was refused and dropped: " +
                                        MessageOf(sent.Error()));
            if (awaited) _refused[write.Seq] = sent.Error();
            continue;
        }
        const std::string id = sent.Take();
        if (awaited)
            _landed[write.Seq] = id;
        else if (!write.CopyOf.empty())
            AttachSentCopy(write.CopyOf, id);
    }
    _sending = false;
}

Task<std::string> PlayerData::SendOne(const QueuedWrite& write) {
    CloudObject record = write.ObjectId.empty()
                             ? CloudObject::New(write.ClassName)
                             : CloudObject::Reference(write.ClassName, write.ObjectId);
    if (write.Keys.is_object())
        for (const auto& [key, value] : write.Keys.items()) record.Set(key, value);
    auto save = Client->SaveOnce(record, write.RequestId);
    const Outcome<> saved = co_await Attempt(std::move(save));
    if (saved) co_return record.ObjectId();
    if (BackendCodeOf(saved.Error()) != BackendCode::DuplicateRequest)
        std::rethrow_exception(saved.Error());
    // An earlier attempt landed and its answer was lost.
    if (!write.ObjectId.empty()) co_return write.ObjectId;
    co_return co_await FindSentCopy(write);
}

Task<std::string> PlayerData::FindSentCopy(const QueuedWrite& write) {
    CloudQuery query = SentCopies(write.Keys);
    std::string newest;
    for (;;) {
        const auto page = co_await Client->Find(query);
        for (const auto& record : page)
            if (SameCells(record, write.Keys)) newest = record.ObjectId();
        if (page.size() < static_cast<size_t>(query.Limit)) break;
        query.Skip += query.Limit;
    }
    if (newest.empty())
        throw BackendError(BackendCode::ObjectNotFound,
                           "the server took a sent level whose copy cannot be found");
    co_return newest;
}

void PlayerData::AttachSentCopy(const std::string& ownId, const std::string& copyId) {
    for (const auto& level : EditorLevelDatas) {
        if (level->ObjectId != ownId) continue;
        level->SentId = copyId;
        SentLevelDatas[copyId] = SentCopy(*level, copyId);
    }
    // Written at once: the own level may not be written back again before the next launch.
    Offline->Push({0, NewRequestId(), "LevelData", ownId, json{{"sentId", copyId}}, ""});
    KeepForOffline();
}

Task<void> PlayerData::Reconnect() {
    auto become = Client->Become(GetSessionToken());
    CloudObject user = co_await std::move(become);
    std::vector<std::string> include{"userData"};
    auto fetch = Client->Fetch(user, std::move(include));
    co_await std::move(fetch);
    CurrentUser = user;
    GetUserData();
    ApplyUnsavedUnlockLevel();
    IsOffline = false;
    co_await SendWaiting();
    KeepForOffline();
}

void PlayerData::RetryWhileOffline() {
    if (_retrying || !Offline) return;
    _retrying = true;
    GetEngine().Spawn(RetryLoop());
}

Task<void> PlayerData::RetryLoop() {
    while (IsOffline) {
        co_await Delay(GetEngine().GetScheduler(), OfflineRetry);
        // Chosen apart from the co_await: GCC mishandles the temporaries of a conditional
        // expression in a coroutine's await.
        const bool signedIn = CurrentUser && !CurrentUser->SessionToken().empty();
        Task<void> attempt = signedIn ? SendWaiting() : Reconnect();
        const Outcome<> tried = co_await Attempt(std::move(attempt));
        // A token the server no longer takes: the next launch signs in anew.
        if (!tried && !Unreachable(BackendCodeOf(tried.Error()))) break;
    }
    _retrying = false;
}

}  // namespace lockstep
