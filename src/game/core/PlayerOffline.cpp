// Playing through outages: the player kept on the device for a launch that cannot reach the
// server, and the writes that wait there for it, sent in order once it answers.
#include <algorithm>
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

// Letters and digits from the device's random source, each as likely as any other.
std::string RandomName(size_t length) {
    static constexpr char Alphabet[] =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::random_device random;
    std::uniform_int_distribution<size_t> pick(0, sizeof(Alphabet) - 2);
    std::string name;
    while (name.size() < length) name += Alphabet[pick(random)];
    return name;
}

// Over 128 random bits: no other write of any device carries the same id.
std::string NewRequestId() {
    return RandomName(22);
}

// The id a create makes its record under: over 119 random bits, so no record of any device has
// it already, and no longer than the server's own ids.
std::string NewObjectName() {
    return RandomName(20);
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

// The waiting write a new one folds into, so that writes do not pile up while the server is away:
// the waiting copy of the same own level (a second send replaces it), or an update of the same
// record queued last (the later keys win; the order of the writes stays).
const QueuedWrite* FoldsInto(const std::vector<QueuedWrite>& waiting, const QueuedWrite& write) {
    const auto same = [&](const QueuedWrite& held) {
        if (!held.Keys.is_object() || held.Create != write.Create) return false;
        return write.Create ? !write.CopyOf.empty() && held.CopyOf == write.CopyOf
                            : held.ClassName == write.ClassName && held.ObjectId == write.ObjectId;
    };
    if (write.Create) {
        const auto held = std::ranges::find_if(waiting, same);
        return held == waiting.end() ? nullptr : &*held;
    }
    return !waiting.empty() && same(waiting.back()) ? &waiting.back() : nullptr;
}

CloudObject RecordOf(const QueuedWrite& write, bool create) {
    CloudObject record = create ? CloudObject::Named(write.ClassName, write.ObjectId)
                                : CloudObject::Reference(write.ClassName, write.ObjectId);
    if (write.Keys.is_object())
        for (const auto& [key, value] : write.Keys.items()) record.Set(key, value);
    return record;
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

QueuedWrite PlayerData::Keep(QueuedWrite write) {
    const auto waiting = Offline->Waiting();
    if (const QueuedWrite* held = FoldsInto(waiting, write)) {
        QueuedWrite folded = *held;
        folded.Keys.update(write.Keys);
        folded.RequestId = NewRequestId();
        Offline->Replace(folded.Seq, folded.Keys, folded.RequestId);
        return folded;
    }
    write.RequestId = NewRequestId();
    if (write.Create) write.ObjectId = NewObjectName();
    return Offline->Push(std::move(write));
}

bool PlayerData::IsSendWaiting(const LevelData& own) const {
    if (!Offline || own.ObjectId.empty()) return false;
    return std::ranges::any_of(Offline->Waiting(), [&](const QueuedWrite& write) {
        return write.Create && write.CopyOf == own.ObjectId;
    });
}

Task<std::string> PlayerData::Queue(QueuedWrite write) {
    write = Keep(std::move(write));
    KeepForOffline();
    _awaited.insert(write.Seq);
    const Outcome<> sent = co_await Attempt(SendWaiting());
    _awaited.erase(_awaited.find(write.Seq));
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
        // Replaced while on its way: it goes again as it is now.
        if (!Offline->Done(write)) continue;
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
    auto save = Client->SaveOnce(RecordOf(write, write.Create), write.RequestId);
    Outcome<> saved = co_await Attempt(std::move(save));
    // The server keeps a request id before it applies the write, so an id seen before does not
    // say the write happened. Every queued write may be applied twice (keys set, lists added to
    // uniquely, creates under a name), so it simply goes again under an id of its own.
    if (!saved && BackendCodeOf(saved.Error()) == BackendCode::DuplicateRequest) {
        auto again = Client->SaveOnce(RecordOf(write, write.Create), NewRequestId());
        saved = co_await Attempt(std::move(again));
    }
    if (saved) co_return write.ObjectId;
    if (!write.Create || BackendCodeOf(saved.Error()) != BackendCode::DuplicateValue)
        std::rethrow_exception(saved.Error());
    // An earlier attempt made the record and its answer was lost. It may have carried keys that
    // were replaced since, so the record is brought to them.
    auto update = Client->SaveOnce(RecordOf(write, false), NewRequestId());
    const Outcome<> updated = co_await Attempt(std::move(update));
    if (!updated && WaitsOn(BackendCodeOf(updated.Error())))
        std::rethrow_exception(updated.Error());
    // Landed all the same: a sent copy the operator judged meanwhile stays as it was judged.
    if (!updated)
        GetEngine().Errors().Report("a record kept its first keys: " + MessageOf(updated.Error()));
    co_return write.ObjectId;
}

void PlayerData::AttachSentCopy(const std::string& ownId, const std::string& copyId) {
    for (const auto& level : EditorLevelDatas) {
        if (level->ObjectId != ownId) continue;
        level->SentId = copyId;
        SentLevelDatas[copyId] = SentCopy(*level, copyId);
    }
    // Written at once: the own level may not be written back again before the next launch.
    Keep({0, {}, "LevelData", ownId, json{{"sentId", copyId}}, ""});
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
