#include "StoreSchema.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <stdexcept>

#include "PasswordHash.h"
#include "platform/device/PrivateFile.h"

namespace lockstep::store {

namespace {

constexpr const char* Schema = R"(
CREATE TABLE IF NOT EXISTS users (
    id TEXT PRIMARY KEY, name TEXT UNIQUE NOT NULL, salt BLOB NOT NULL, hash BLOB NOT NULL,
    iterations INTEGER NOT NULL, data TEXT NOT NULL, created TEXT NOT NULL, updated TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS sessions (
    token TEXT PRIMARY KEY, user TEXT NOT NULL REFERENCES users(id));
CREATE TABLE IF NOT EXISTS records (
    class TEXT NOT NULL, id TEXT NOT NULL, data TEXT NOT NULL, created TEXT NOT NULL,
    updated TEXT NOT NULL, seq INTEGER NOT NULL, PRIMARY KEY (class, id));
CREATE UNIQUE INDEX IF NOT EXISTS records_seq ON records(seq);
CREATE INDEX IF NOT EXISTS records_order ON records(class, created, seq);
-- One row per shipped level ever taken in, so a later catalogue adds only its new levels. The
-- hash is of the level as shipped then, to tell a revised shipped level from a new one.
CREATE TABLE IF NOT EXISTS seeded (levelName TEXT PRIMARY KEY, hash TEXT NOT NULL);
-- Settings of the store itself; ('seed', 'none') keeps the shipped catalogue out.
CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);
)";

// Step i brings a store of version i to version i + 1; a new version of the store adds a step.
// Version 0 is a new file, or a store made before stores carried a version: both have, or take,
// the tables of version 1.
constexpr const char* Migrations[] = {Schema};
constexpr int64_t CurrentVersion = std::size(Migrations);

constexpr size_t ObjectIdLength = 10;

// The store holds sessions and password hashes. SQLite gives its -wal, -shm and -journal files
// the mode of the store itself, so a store made private keeps them private too.
void MakePrivate(const std::filesystem::path& file, ErrorLog& log) {
    const int made = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, PrivateMode);
    if (made >= 0) ::close(made);
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        KeepPrivate(file.string() + suffix, log);
}

int64_t Version(sqlite::Database& db) {
    auto statement = db.Prepare("PRAGMA user_version");
    return statement.Step() ? statement.Int(0) : 0;
}

void RefuseNewer(const std::filesystem::path& file, int64_t version) {
    if (version < 0)
        throw std::runtime_error("the store " + file.string() + " carries the unknown version " +
                                 std::to_string(version) +
                                 ": put back a copy of it, or move it aside to start a new, "
                                 "empty store");
    if (version <= CurrentVersion) return;
    throw std::runtime_error(
        "the store " + file.string() + " was made by a newer version of the game (store version " +
        std::to_string(version) + "; this version reads up to " + std::to_string(CurrentVersion) +
        "): use the newer version of the game and of lockstep-admin");
}

void Migrate(sqlite::Database& db, const std::filesystem::path& file) {
    sqlite::Transaction transaction(db);
    // Read again under the write lock: another program may have migrated it meanwhile.
    const int64_t version = Version(db);
    RefuseNewer(file, version);
    for (int64_t step = version; step < CurrentVersion; ++step) db.Execute(Migrations[step]);
    db.Execute(("PRAGMA user_version = " + std::to_string(CurrentVersion)).c_str());
    transaction.Commit();
}

}  // namespace

std::unique_ptr<sqlite::Database> Open(const std::filesystem::path& file, ErrorLog& log) {
    MakePrivate(file, log);
    auto db = std::make_unique<sqlite::Database>(file);
    // Before anything is written: a newer game's store is left exactly as it is.
    const int64_t version = Version(*db);
    RefuseNewer(file, version);
    // WAL keeps every committed save through a crash of the game; NORMAL syncs only at
    // checkpoints, which loses nothing unless the machine itself goes down.
    db->Execute("PRAGMA journal_mode=WAL");
    db->Execute("PRAGMA synchronous=NORMAL");
    db->Execute("PRAGMA foreign_keys=ON");
    // The game and lockstep-admin may write at once: each waits a moment for the other's short
    // transaction instead of failing.
    db->Execute("PRAGMA busy_timeout=1000");
    if (version < CurrentVersion) Migrate(*db, file);
    return db;
}

std::optional<nlohmann::json> ReadData(const std::string& text) {
    auto data = nlohmann::json::parse(text, nullptr, false);
    if (!data.is_object()) return std::nullopt;
    return data;
}

std::string Now() {
    const auto now = std::chrono::system_clock::now();
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    const size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + length, sizeof text - length, ".%03dZ", static_cast<int>(millis % 1000));
    return text;
}

std::string NewObjectId() {
    return RandomAlphanumeric(ObjectIdLength);
}

void InsertRecord(sqlite::Database& db, const std::string& className, const std::string& id,
                  const std::string& data, const std::string& now) {
    db.Prepare(
          "INSERT INTO records (class, id, data, created, updated, seq) VALUES "
          "(?, ?, ?, ?, ?, (SELECT COALESCE(MAX(seq), 0) + 1 FROM records))")
        .Bind(1, className)
        .Bind(2, id)
        .Bind(3, data)
        .Bind(4, now)
        .Bind(5, now)
        .Run();
}

std::optional<std::string> Meta(sqlite::Database& db, const std::string& key) {
    auto statement = db.Prepare("SELECT value FROM meta WHERE key = ?");
    statement.Bind(1, key);
    if (!statement.Step()) return std::nullopt;
    return statement.Text(0);
}

void SetMeta(sqlite::Database& db, const std::string& key, const std::string& value) {
    db.Prepare("INSERT OR REPLACE INTO meta (key, value) VALUES (?, ?)")
        .Bind(1, key)
        .Bind(2, value)
        .Run();
}

bool TakesNoShippedLevels(sqlite::Database& db) {
    return Meta(db, "seed") == "none";
}

void MarkTakesNoShippedLevels(sqlite::Database& db) {
    SetMeta(db, "seed", "none");
}

}  // namespace lockstep::store
