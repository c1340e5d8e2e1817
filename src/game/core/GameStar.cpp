#include "game/core/GameStar.h"

#include <exception>
#include <stdexcept>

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

Backend& Client() {
    if (!PlayerData::Client) throw std::runtime_error("the game has no backend client");
    return *PlayerData::Client;
}

bool IsNoSuchUser(const std::exception_ptr& error) {
    return BackendCodeOf(error) == BackendCode::NoSuchUser;
}

}  // namespace

void GameStar::OnCreate() {
    PlayerData::Init();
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
    Splash().ShowProblem([this] { Login(); });
}

Task<void> GameStar::SignIn() {
    // A retry starts from nothing, so no level is listed twice.
    PlayerData::LevelDatas.clear();
    PlayerData::EditorLevelDatas.clear();
    Backend& client = Client();
    const std::string token = PlayerData::GetSessionToken();
    if (!token.empty()) {
        Outcome<CloudObject> became = co_await Attempt(client.Become(token));
        if (became) {
            PlayerData::CurrentUser = became.Take();
        } else {
            if (!IsNoSuchUser(became.Error())) std::rethrow_exception(became.Error());
            // The token has gone (expired or revoked), the account has not: sign in with the
            // device's credentials and keep the new token, so the next launch can use it.
            PlayerData::CurrentUser = co_await LogInOrSignUp();
            PlayerData::SetSessionToken();
        }
        co_await OnLogin();
        co_return;
    }
    if (PlayerData::UserName.empty()) co_return;
    PlayerData::CurrentUser = co_await LogInOrSignUp();
    co_await OnLogin();
    PlayerData::SetSessionToken();
}

Task<CloudObject> GameStar::LogInOrSignUp() {
    Backend& client = Client();
    Outcome<CloudObject> loggedIn =
        co_await Attempt(client.LogIn(PlayerData::UserName, PlayerData::PassWord));
    if (loggedIn || !IsNoSuchUser(loggedIn.Error())) co_return loggedIn.Take();
    co_return co_await client.SignUp(PlayerData::UserName, PlayerData::PassWord);
}

Task<void> GameStar::OnLogin() {
    CloudObject user = *PlayerData::CurrentUser;
    if (user.Has("userData")) {
        std::vector<std::string> include{"userData"};
        co_await Client().Fetch(user, std::move(include));
        PlayerData::GetUserData();
    } else {
        co_await PlayerData::CreateUserData();
    }
    PlayerData::ApplyUnsavedUnlockLevel();
    GetLevelDatas();
}

void GameStar::GetLevelDatas() {
    RunGuarded(Download());
}

Task<void> GameStar::Download() {
    Backend& client = Client();
    CloudQuery query;
    query.ClassName = "LevelData";
    query.EqualTo.emplace_back("public", true);
    query.EqualTo.emplace_back("checked", true);
    query.AscendingBy = "createdAt";
    const auto records = co_await client.Find(query);
    TakeLevels(records, PlayerData::LevelDatas, "published level");

    CloudObject user = *PlayerData::CurrentUser;
    if (user.Has("editorLevelDatas")) {
        std::vector<std::string> include{"editorLevelDatas"};
        co_await client.Fetch(user, std::move(include));
        TakeLevels(user.GetObjects("editorLevelDatas"), PlayerData::EditorLevelDatas, "own level");
    }
    Splash().HideSplash();
}

void GameStar::TakeLevels(const std::vector<CloudObject>& records, std::vector<LevelRef>& levels,
                          const char* what) {
    for (const auto& record : records) {
        // One bad record must not cost the player every level after it.
        try {
            if (!record.IsDataAvailable())
                throw std::runtime_error("level record " + record.ObjectId() + " is missing");
            LevelRef level = AnalysisLevelData(record);
            if (!IsComplete(*level))
                throw std::runtime_error("level record " + record.ObjectId() +
                                         " does not fill both grids");
            levels.push_back(std::move(level));
        } catch (const std::exception& e) {
            GetEngine().Errors().Report(std::string("a ") + what + " was left out: " + e.what());
        }
    }
}

LevelRef GameStar::AnalysisLevelData(const CloudObject& record) {
    LevelRef level = ReadLevelRecord(LevelKeys(record), "level record " + record.ObjectId());
    level->ObjectId = record.ObjectId();
    return level;
}

}  // namespace lockstep
