// The backend on a local SQLite file: the game plays offline out of the box. Calls do their work
// at once but complete on a later frame, so the game sees it exactly as it sees the server.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"

namespace lockstep {

namespace sqlite {
class Database;
}

class EmbeddedBackend : public Backend {
  public:
    // The store's file inside the data folder; the operator's tool finds it there too.
    static constexpr const char* FileName = "store.sqlite";

    // Opens the store, creating it on first use, and adds the levels of `catalogue` that it has
    // not taken in before (none for a store made to hold only levels brought in by hand). A
    // catalogue that cannot be read is left out and named in Problems(); a store that cannot be
    // opened throws std::runtime_error.
    EmbeddedBackend(std::filesystem::path databaseFile, TaskQueue& tasks,
                    std::filesystem::path catalogue);
    ~EmbeddedBackend() override;

    // What went wrong at opening without stopping it, for the caller's error log.
    const std::vector<std::string>& Problems() const { return _problems; }

    void Initialize(const std::string& appId, const std::string& appKey,
                    const std::string& server) override;
    Task<CloudObject> SignUp(std::string userName, std::string password) override;
    Task<CloudObject> LogIn(std::string userName, std::string password) override;
    Task<CloudObject> Become(std::string sessionToken) override;
    Task<void> Save(CloudObject object) override;
    Task<void> Fetch(CloudObject object, std::vector<std::string> include = {}) override;
    Task<std::vector<CloudObject>> Find(CloudQuery query) override;

  private:
    void Seed(const std::filesystem::path& catalogue);
    std::string NewSession(const std::string& userId);
    void SaveNow(CloudObject object);
    void FetchNow(CloudObject object, const std::vector<std::string>& include);
    std::vector<CloudObject> FindNow(const CloudQuery& query);

    TaskQueue& _tasks;
    std::unique_ptr<sqlite::Database> _db;
    std::vector<std::string> _problems;
};

}  // namespace lockstep
