// The backend on a local SQLite file: the game plays offline out of the box. Calls do their work
// at once but complete on a later frame, so the game sees it exactly as it sees the server.
#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"

namespace lockstep {

class ErrorLog;
namespace sqlite {
class Database;
}

class EmbeddedBackend : public Backend {
  public:
    // The store's file inside the data folder; the operator's tool finds it there too.
    static constexpr const char* FileName = "store.sqlite";

    // Opens the store, creating it on first use, and adds the levels of `catalogue` that it has
    // not taken in before (none for a store made to hold only levels brought in by hand). A
    // catalogue that cannot be read is left out and reported. A store that cannot be opened
    // fails every call with the reason, and is tried again by each until it opens.
    //
    // `errors` takes what goes wrong without stopping the store: the catalogue left out, a store
    // file made private, and each damaged record (its data not a JSON object), once, by class
    // and objectId. A damaged record is read as one without keys; a query on keys passes over it.
    EmbeddedBackend(std::filesystem::path databaseFile, TaskQueue& tasks,
                    std::filesystem::path catalogue, ErrorLog& errors);
    ~EmbeddedBackend() override;

    // The catalogue's problems reported so far.
    const std::vector<std::string>& Problems() const { return _problems; }

    void Initialize(const std::string& appId, const std::string& appKey,
                    const std::string& server) override;
    Task<CloudObject> SignUp(std::string userName, std::string password) override;
    Task<CloudObject> LogIn(std::string userName, std::string password) override;
    Task<CloudObject> Become(std::string sessionToken) override;
    Task<void> Save(CloudObject object) override;
    Task<void> Fetch(CloudObject object, std::vector<std::string> include = {}) override;
    Task<std::vector<CloudObject>> Find(CloudQuery query) override;
    Task<void> Delete(CloudObject object) override;

  private:
    // The open store, opened now if it is not yet.
    sqlite::Database& Store();
    void Problem(const std::string& message);
    void NoteDamage(const std::string& className, const std::string& id);
    void ReportDamagedRows();
    void Seed(const std::filesystem::path& catalogue);
    std::string NewSession(const std::string& userId);
    void SaveNow(CloudObject object);
    void FetchNow(CloudObject object, const std::vector<std::string>& include);
    std::vector<CloudObject> FindNow(const CloudQuery& query);
    void DeleteNow(const CloudObject& object);

    TaskQueue& _tasks;
    ErrorLog& _errors;
    std::filesystem::path _file;
    std::filesystem::path _catalogue;
    std::unique_ptr<sqlite::Database> _db;
    std::vector<std::string> _problems;
    std::set<std::string> _damaged;  // "class/objectId" of each damaged record reported
};

}  // namespace lockstep
