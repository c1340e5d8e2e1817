#include "game/core/GameStar.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "game/core/CatalogueSync.h"
#include "game/core/LevelCloud.h"
#include "game/core/Managers.h"
#include "game/core/PlayerData.h"
#include "game/core/UIManager.h"
#include "game/ui/UISplash.h"
#include "platform/backend/Backend.h"
#include "platform/base/ErrorLog.h"
#include "platform/base/Outcome.h"
#include "platform/engine/Engine.h"
#include "puzzle/LevelRecord.h"

namespace lockstep {

namespace {

UISplash& Splash() {
    return *Managers::Instance()->UIManager->UISplash;
}

PlayerData& Player() {
    return *Managers::Instance()->PlayerData;
}

Backend& Client() {
    if (!Player().Client) throw std::runtime_error("the game has no backend client");
    return *Player().Client;
}

// Records that came whole with the user that refers to them.
bool AllLoaded(const std::vector<CloudObject>& records) {
    return std::all_of(records.begin(), records.end(),
                       [](const CloudObject& record) { return record.IsDataAvailable(); });
}

// A level read from its record's keys, under the record's id.
LevelRef LevelFrom(const nlohmann::json& keys, const std::string& objectId) {
    LevelRef level = ReadLevelRecord(keys, "level record " + objectId);
    level->ObjectId = objectId;
    return level;
}

bool IsNoSuchUser(const std::exception_ptr& error) {
    return BackendCodeOf(error) == BackendCode::NoSuchUser;
}

}  // namespace

void GameStar::OnCreate() {
    Player().Init();
    Player().Offline = _offline;
    Client().Initialize(_settings.AppId, _settings.AppKey, _settings.Server);
}

void GameStar::OnStart() {
    Splash().Show();
    Login();
}

void GameStar::Login() {
    RunGuarded(SignIn());
}

void GameStar::RunGuarded(Task<void> step) {
    GetEngine().Spawn(Guarded(std::move(step)));
}

Task<void> GameStar::Guarded(Task<void> step) {
    const Outcome<> ran = co_await Attempt(std::move(step));
    if (ran) co_return;
    GetEngine().Errors().Report("start-up failed: " + MessageOf(ran.Error()));
    // Only an outage: a server that answers with a refusal would refuse the writes kept too.
    const int code = BackendCodeOf(ran.Error());
    const bool away = code == BackendCode::ConnectionFailed || code == BackendCode::Timeout;
    if (away && PlayOffline()) co_return;
    Splash().ShowProblem([this] { Login(); });
}

bool GameStar::PlayOffline() {
    if (!_catalogue || _catalogue->LastSync().empty() || !Player().StartOffline()) return false;
    Player().LevelDatas.clear();
    TakeCopiedLevels();
    GetEngine().Errors().Report("playing on what this device kept until the server answers");
    Splash().HideSplash();
    Player().RetryWhileOffline();
    return true;
}

void GameStar::TakeCopiedLevels() {
    for (const auto& level : _catalogue->Levels()) {
        try {
            Player().LevelDatas.push_back(LevelFrom(level.Keys, level.ObjectId));
        } catch (const std::exception& e) {
            GetEngine().Errors().Report(std::string("a published level was left out: ") + e.what());
        }
    }
}

Task<void> GameStar::SignIn() {
    // A retry starts from nothing, so no level is listed twice.
    Player().LevelDatas.clear();
    Player().EditorLevelDatas.clear();
    Backend& client = Client();
    const std::string token = Player().GetSessionToken();
    if (!token.empty()) {
        Outcome<CloudObject> became = co_await Attempt(client.Become(token));
        if (became) {
            Player().CurrentUser = became.Take();
        } else {
            if (!IsNoSuchUser(became.Error())) std::rethrow_exception(became.Error());
            // The token has gone (expired or revoked), the account has not: sign in with the
            // device's credentials and keep the new token, so the next launch can use it.
            Player().CurrentUser = co_await LogInOrSignUp();
            Player().SetSessionToken();
        }
        co_await OnLogin();
        co_return;
    }
    if (Player().UserName.empty()) co_return;
    Player().CurrentUser = co_await LogInOrSignUp();
    co_await OnLogin();
    Player().SetSessionToken();
}

Task<CloudObject> GameStar::LogInOrSignUp() {
    Backend& client = Client();
    Outcome<CloudObject> loggedIn =
        co_await Attempt(client.LogIn(Player().UserName, Player().PassWord));
    if (loggedIn || !IsNoSuchUser(loggedIn.Error())) co_return loggedIn.Take();
    Outcome<CloudObject> signedUp =
        co_await Attempt(client.SignUp(Player().UserName, Player().PassWord));
    if (signedUp || BackendCodeOf(signedUp.Error()) != BackendCode::UsernameTaken)
        co_return signedUp.Take();
    // The account was made after all: a sign-up the game did not hear the end of (killed, or
    // an answer lost), or another launch on this device a moment earlier.
    co_return co_await client.LogIn(Player().UserName, Player().PassWord);
}

Task<void> GameStar::OnLogin() {
    CloudObject user = *Player().CurrentUser;
    // Its first page travels while the progress does.
    Client().Expect(_catalogue ? FirstSyncQuery(*_catalogue) : Published());
    if (user.Has("userData")) {
        std::vector<std::string> include{"userData"};
        // The own levels come along, so the download need not fetch the user a second time.
        if (Client().OverNetwork() && user.Has("editorLevelDatas"))
            include.push_back("editorLevelDatas");
        co_await Client().Fetch(user, std::move(include));
        Player().GetUserData();
    } else {
        co_await Player().CreateUserData();
    }
    Player().ApplyUnsavedUnlockLevel();
    GetLevelDatas();
}

void GameStar::GetLevelDatas() {
    RunGuarded(Download());
}

Task<void> GameStar::DownloadCatalogue() {
    Backend& client = Client();
    if (_catalogue) {
        co_await SyncCatalogue(client, *_catalogue);
        TakeCopiedLevels();
        co_return;
    }
    CloudQuery query = Published();
    // Page by page, the query's own limit each: a page shorter than that is the last one.
    for (;;) {
        const auto records = co_await client.Find(query);
        TakeLevels(records, Player().LevelDatas, "published level");
        if (records.size() < static_cast<size_t>(query.Limit)) break;
        query.Skip += query.Limit;
    }
}

Task<void> GameStar::Download() {
    Backend& client = Client();
    co_await DownloadCatalogue();

    CloudObject user = *Player().CurrentUser;
    if (user.Has("editorLevelDatas")) {
        if (!client.OverNetwork() || !AllLoaded(user.GetObjects("editorLevelDatas"))) {
            std::vector<std::string> include{"editorLevelDatas"};
            co_await client.Fetch(user, std::move(include));
        }
        // In the order they were made: a server on PostgreSQL keeps none in the user's list.
        auto own = user.GetObjects("editorLevelDatas");
        std::stable_sort(own.begin(), own.end(), [](const CloudObject& a, const CloudObject& b) {
            return a.CreatedAt() < b.CreatedAt();
        });
        TakeLevels(own, Player().EditorLevelDatas, "own level");
        co_await Player().ReadSentLevelDatas();
    }
    Player().KeepForOffline();
    Splash().HideSplash();
    // What an earlier launch could not send, now that the server answers; no request when
    // nothing waits.
    GetEngine().Spawn(Player().SendWaiting());
}

void GameStar::TakeLevels(const std::vector<CloudObject>& records, std::vector<LevelRef>& levels,
                          const char* what) {
    for (const auto& record : records) {
        // A list the server appends to keeps what a resent save appended again, and pages read
        // while levels are published can overlap: a record is a level once.
        const auto same = [&](const LevelRef& level) {
            return level->ObjectId == record.ObjectId();
        };
        if (!record.ObjectId().empty() && std::any_of(levels.begin(), levels.end(), same)) continue;
        // One bad record must not cost the player every level after it.
        try {
            if (!record.IsDataAvailable())
                throw std::runtime_error("level record " + record.ObjectId() + " is missing");
            levels.push_back(AnalysisLevelData(record));
        } catch (const std::exception& e) {
            GetEngine().Errors().Report(std::string("a ") + what + " was left out: " + e.what());
        }
    }
}

LevelRef GameStar::AnalysisLevelData(const CloudObject& record) {
    return LevelFrom(LevelKeys(record), record.ObjectId());
}

}  // namespace lockstep
