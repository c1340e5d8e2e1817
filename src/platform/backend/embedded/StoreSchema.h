// The store file as both of its users see it, the game's backend and the operator's tool: its
// tables, how a connection to it is set up, and how a new record is named, stamped and placed.
#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "Sqlite.h"

namespace lockstep {
class ErrorLog;
}

namespace lockstep::store {

inline constexpr const char* LevelClass = "LevelData";

// Opens the file, creating it private to the user, and brings a store of an earlier version
// (PRAGMA user_version) up to this one; a store file open to other users is made private, and
// reported in `log`. Throws std::runtime_error naming the file and what to do when it cannot,
// and for a store made by a newer version of the game, which it leaves as it is.
std::unique_ptr<sqlite::Database> Open(const std::filesystem::path& file, ErrorLog& log);

// What a damaged record's data is not.
inline constexpr const char* Damaged = "its data is not a JSON object in UTF-8";
// A record's keys: its data column as a JSON object, or none when the row is damaged (planted by
// hand, or written by something other than the game).
std::optional<nlohmann::json> ReadData(const std::string& text);

// ISO 8601 in UTC with milliseconds, which also sorts as text in time order.
std::string Now();
std::string NewObjectId();

// Appends a record after every other one, so records made at the same millisecond keep the
// order they were made in.
void InsertRecord(sqlite::Database& db, const std::string& className, const std::string& id,
                  const std::string& data, const std::string& now);

// The store's own notes about itself, by key; none for a key never set.
std::optional<std::string> Meta(sqlite::Database& db, const std::string& key);
void SetMeta(sqlite::Database& db, const std::string& key, const std::string& value);

// A store made to hold only the levels brought in by hand never takes the shipped catalogue.
bool TakesNoShippedLevels(sqlite::Database& db);
void MarkTakesNoShippedLevels(sqlite::Database& db);

}  // namespace lockstep::store
