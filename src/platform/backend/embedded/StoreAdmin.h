// The operator's side of the embedded store: reviewing the levels players send for approval, and
// bringing levels in and out as catalogue files. Works on the file at once, without frames; the
// game may have the store open meanwhile.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/OperatorStore.h"

namespace lockstep {

class ErrorLog;
namespace sqlite {
class Database;
}

class StoreAdmin : public OperatorStore {
  public:
    // Opens the store, creating it when missing; a store file open to other users is made
    // private and reported in `log`. Throws std::runtime_error when it cannot.
    StoreAdmin(const std::filesystem::path& databaseFile, ErrorLog& log);
    ~StoreAdmin() override;

    std::vector<StoredLevel> Catalogue() override;
    std::vector<StoredLevel> Pending() override;
    void Approve(const std::vector<std::string>& ids) override;
    using OperatorStore::Reject;
    void Reject(const std::vector<std::string>& ids, const std::string& reason) override;
    std::vector<StoredLevel> Import(const nlohmann::json& levels, bool approve) override;

    // Makes the store one that never takes the shipped catalogue. Refused once it holds any
    // level, or was made so already, so that nothing in it is lost.
    void InitEmpty();
    bool TakesNoShippedLevels();

  private:
    std::vector<StoredLevel> Levels(bool checked);
    void Change(const std::vector<std::string>& ids, bool approve, const std::string& reason);

    std::unique_ptr<sqlite::Database> _db;
};

}  // namespace lockstep
