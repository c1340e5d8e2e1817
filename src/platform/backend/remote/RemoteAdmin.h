// The operator's side of the levels on the server, made with the master key: the server's rules
// let only that key approve a level. Each call runs its requests at once, one after another; the
// server has no transaction across requests, so every id is checked before anything changes,
// and an import that fails midway takes back the records it made.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/backend/OperatorStore.h"
#include "platform/backend/remote/Http.h"

namespace lockstep {

class RemoteAdmin : public OperatorStore {
  public:
    // Throws RefusedServer for an address the game would refuse too. The key is only sent.
    RemoteAdmin(const std::string& server, std::string appId, std::string masterKey,
                std::chrono::milliseconds timeout = http::DefaultTimeout);
    ~RemoteAdmin() override;

    // A failed request throws BackendError, its message free of the key.
    std::vector<StoredLevel> Catalogue() override;
    std::vector<StoredLevel> Pending() override;
    void Approve(const std::vector<std::string>& ids) override;
    using OperatorStore::Reject;
    void Reject(const std::vector<std::string>& ids, const std::string& reason) override;
    std::vector<StoredLevel> Import(const nlohmann::json& levels, bool approve) override;

  private:
    nlohmann::json Call(const std::string& method, const std::string& path,
                        const std::string& query = "",
                        const std::optional<nlohmann::json>& body = std::nullopt);
    std::vector<StoredLevel> Levels(const nlohmann::json& where);
    // The level's keys, or none when no level has the id.
    std::optional<nlohmann::json> Level(const std::string& id);
    void Change(const std::vector<std::string>& ids, bool approve, const std::string& reason);

    std::string _server;
    std::string _appId;
    std::string _masterKey;
    std::unique_ptr<http::Runner> _runner;
};

}  // namespace lockstep
