// The operator's side of a store of levels, the embedded one or the server: reviewing the levels
// players send for approval, and bringing levels in and out as catalogue files. Every call works
// at once, without frames.
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace lockstep {

// A change refused as a whole: the store is as it was.
class StoreRefusal : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct StoredLevel {
    std::string ObjectId;
    nlohmann::json Data;  // the record's keys, as the game stored them
    std::string CreatedAt;
    // Why the record cannot be read at all (its Data is then empty), or nothing.
    std::string Damage = {};
};

class OperatorStore {
  public:
    virtual ~OperatorStore() = default;

    // The published levels (public and checked), oldest first, as the game lists them.
    virtual std::vector<StoredLevel> Catalogue() = 0;
    // The levels sent for approval (public, not yet checked), oldest first.
    virtual std::vector<StoredLevel> Pending() = 0;
    // Both lists also hold each record whose list cannot be told because it cannot be read,
    // with its Damage.

    // Publishes pending levels. Any id that is not a pending level refuses the whole call.
    virtual void Approve(const std::vector<std::string>& ids) = 0;
    // Takes levels out of the pending list, and out of the catalogue when published. The record
    // stays, as its player may still hold it, with the `reason` as its RejectReasonKey for the
    // player to read (none when empty). Any unknown id refuses the whole call.
    virtual void Reject(const std::vector<std::string>& ids, const std::string& reason) = 0;
    void Reject(const std::vector<std::string>& ids) { Reject(ids, {}); }

    // Adds the levels of a catalogue file's array in its order, pending unless `approve`. Only
    // the level keys are taken; the caller has checked that they make complete levels.
    virtual std::vector<StoredLevel> Import(const nlohmann::json& levels, bool approve) = 0;
};

// The record's key for why the operator rejected it. Approving a level takes it away.
inline constexpr const char* RejectReasonKey = "rejectReason";

// A level without "checked" was never approved either, so it waits like one marked false.
bool IsPendingLevel(const nlohmann::json& data);
// What Import stores of each entry: its level keys, "public" true and "checked" as `approve`.
// Throws StoreRefusal for a file that is not an array of objects, naming the entry.
std::vector<nlohmann::json> LevelsToImport(const nlohmann::json& levels, bool approve);
// The levels as a catalogue file: the level keys of each, in the file's order of keys; damaged
// records are left out.
nlohmann::ordered_json CatalogueFile(const std::vector<StoredLevel>& levels);

}  // namespace lockstep
