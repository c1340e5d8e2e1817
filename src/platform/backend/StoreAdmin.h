// The operator's side of the embedded store: reviewing the levels players send for approval, and
// bringing levels in and out as catalogue files. Works on the file at once, without frames; the
// game may have the store open meanwhile.
#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace lockstep {

namespace sqlite {
class Database;
}

// A change refused as a whole: the store is as it was.
class StoreRefusal : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct StoredLevel {
    std::string ObjectId;
    nlohmann::json Data;  // the record's keys, as the game stored them
    std::string CreatedAt;
};

class StoreAdmin {
  public:
    // Opens the store, creating it when missing. Throws std::runtime_error when it cannot.
    explicit StoreAdmin(const std::filesystem::path& databaseFile);
    ~StoreAdmin();

    // The published levels (public and checked), oldest first, as the game lists them.
    std::vector<StoredLevel> Catalogue();
    // The levels sent for approval (public, not yet checked), oldest first.
    std::vector<StoredLevel> Pending();

    // Publishes pending levels. Any id that is not a pending level refuses the whole call.
    void Approve(const std::vector<std::string>& ids);
    // Takes levels out of the pending list, and out of the catalogue when published. The record
    // stays, as its player may still hold it. Any unknown id refuses the whole call.
    void Reject(const std::vector<std::string>& ids);

    // Adds the levels of a catalogue file's array in its order, pending unless `approve`. Only
    // the level keys are taken; the caller has checked that they make complete levels.
    std::vector<StoredLevel> Import(const nlohmann::json& levels, bool approve);
    // The published levels in the catalogue file's format, which Import takes back.
    nlohmann::ordered_json Export();

    // Makes the store one that never takes the shipped catalogue. Refused once it holds any
    // level, or was made so already, so that nothing in it is lost.
    void InitEmpty();
    bool TakesNoShippedLevels();

  private:
    std::vector<StoredLevel> Levels(bool checked);
    void Change(const std::vector<std::string>& ids, bool approve);

    std::unique_ptr<sqlite::Database> _db;
};

}  // namespace lockstep
