// The game against a real server: its address and keys from the environment scripts/with-server
// sets, frames that wait for the network instead of running ahead of it, requests made with the
// master key as the operator makes them, and launches of the real game scene on the remote
// client. Tests that need the server skip without it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "core/Launch.h"
#include "platform/backend/embedded/CatalogueCache.h"
#include "platform/backend/remote/Http.h"
#include "platform/backend/remote/RemoteBackend.h"
#include "platform/backend/remote/ServerErrors.h"

namespace lockstep::test {

inline std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The server's settings for a player's client, none when no server was started for the tests.
inline std::optional<BackendSettings> TestServer() {
    const std::string server = Env("LOCKSTEP_TEST_SERVER");
    if (server.empty()) return std::nullopt;
    return BackendSettings{Env("LOCKSTEP_TEST_APP_ID"), Env("LOCKSTEP_TEST_APP_KEY"), server};
}

#define REQUIRE_SERVER()                                                                       \
    do {                                                                                       \
        if (!::lockstep::test::TestServer())                                                   \
            GTEST_SKIP() << "LOCKSTEP_TEST_SERVER is not set (run under scripts/with-server)"; \
    } while (0)

// A name no earlier test against the same server has used (the server keeps its data between
// the tests of one run), short enough for a level's name with a few characters added: the stem
// and eight characters drawn from the time, the process and a count.
inline std::string Unique(const std::string& stem) {
    static std::atomic<uint64_t> count{0};
    uint64_t mixed =
        static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
        (static_cast<uint64_t>(getpid()) << 40) ^ (++count * 0x9E3779B97F4A7C15ull);
    // splitmix64's finish: every input bit reaches the characters kept.
    mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9ull;
    mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBull;
    mixed ^= mixed >> 31;
    std::string suffix;
    for (int i = 0; i < 8; ++i, mixed /= 36)
        suffix += "0123456789abcdefghijklmnopqrstuvwxyz"[mixed % 36];
    return stem + "-" + suffix;
}

// The code a call failed with, 0 when it did not fail.
template <class F>
int CodeOf(F call) {
    try {
        call();
    } catch (const BackendError& e) {
        return e.Code;
    }
    return 0;
}

// Requests as the operator makes them, with the master key; a failure throws BackendError.
inline nlohmann::json AsOperator(const std::string& method, const std::string& path,
                                 const std::optional<nlohmann::json>& body = std::nullopt,
                                 const std::string& query = "") {
    http::Request request;
    request.method = method;
    request.url = Env("LOCKSTEP_TEST_SERVER") + path + (query.empty() ? "" : "?" + query);
    request.headers = {"X-Parse-Application-Id: " + Env("LOCKSTEP_TEST_APP_ID"),
                       "X-Parse-Master-Key: " + Env("LOCKSTEP_MASTER_KEY")};
    if (body) request.body = body->dump();
    http::Runner runner;
    return rest::TakeAnswer(rest::Call::Other, runner.Perform(request), method + " " + path,
                            {Env("LOCKSTEP_MASTER_KEY")});
}

// An answer as it came: the status, and the body when it is JSON (discarded otherwise).
struct Answer {
    long status = 0;
    nlohmann::json body;
};

// A request as any client holding the player's keys may send it, the game's own or not, with a
// session token when given. `path` includes any query.
inline Answer AsClient(const std::string& method, const std::string& path,
                       const std::string& body = "", const std::string& token = "") {
    http::Request request;
    request.method = method;
    request.url = Env("LOCKSTEP_TEST_SERVER") + path;
    request.headers = {"X-Parse-Application-Id: " + Env("LOCKSTEP_TEST_APP_ID"),
                       "X-Parse-REST-API-Key: " + Env("LOCKSTEP_TEST_APP_KEY")};
    if (!token.empty()) request.headers.push_back("X-Parse-Session-Token: " + token);
    request.body = body;
    http::Runner runner;
    const http::Response response = runner.Perform(request);
    return {response.status, nlohmann::json::parse(response.body, nullptr, false)};
}

// A new account's session token; throws when sign-up fails.
inline std::string SignedUp() {
    const Answer answer =
        AsClient("POST", "/users",
                 nlohmann::json{{"username", Unique("player")}, {"password", "pw"}}.dump());
    if (answer.status != 201) throw std::runtime_error("sign-up failed: " + answer.body.dump());
    return answer.body["sessionToken"];
}

// A complete level of one row, both pieces one step from their goals.
inline nlohmann::json TinyLevel(const std::string& name, bool isPublic = true,
                                bool checked = true) {
    nlohmann::json cells = nlohmann::json::array();
    for (int c = 0; c < 2; ++c)
        cells.push_back({{"RowIndex", 0}, {"ColIndex", c}, {"BlockId", 3 + c}});
    return {{"levelName", name}, {"row", 1},           {"col", 2},           {"map1", cells},
            {"map2", cells},     {"public", isPublic}, {"checked", checked}, {"runnable", true}};
}

// A new record of the class with the keys of `data`.
inline CloudObject NewRecord(const std::string& className, const nlohmann::json& data) {
    CloudObject record = CloudObject::New(className);
    for (const auto& [key, value] : data.items()) record.Set(key, value);
    return record;
}

// The server's control: stop keeps the data, start waits until it answers again.
inline void ServerControl(const std::string& command) {
    const std::string ctl = Env("LOCKSTEP_TEST_SERVER_CTL");
    if (ctl.empty()) throw std::runtime_error("LOCKSTEP_TEST_SERVER_CTL is not set");
    const std::string line = "'" + ctl + "' " + command;
    if (std::system(line.c_str()) != 0) throw std::runtime_error("server control failed: " + line);
}

// Brings the server back whatever the test did to it.
struct ServerBack {
    ~ServerBack() {
        try {
            ServerControl("start");
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
};

// A run against the test server; `secret` stands for the device: the same secret is the same
// account.
struct RemoteLaunch : GameRun<RemoteBackend> {
    RemoteLaunch(const fs::path& data, const std::string& secret)
        : GameRun(data, secret, *TestServer(),
                  [](Engine& running) { return RemoteBackend(*TestServer(), running.Tasks()); }) {
        levelCopy = std::make_unique<CatalogueCache>(data / CatalogueCache::FileName);
    }
};

}  // namespace lockstep::test
