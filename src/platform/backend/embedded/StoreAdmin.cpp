/*
 * Lists, approves, rejects and imports the level records of a store file, and can mark the store
 * as closed to the shipped catalogue. The methods share the one connection that the constructor
 * opens. Those that write hold a transaction and commit as their last database step, so an
 * exception before that leaves the store unchanged.
 */
#include "platform/backend/embedded/StoreAdmin.h"

#include <optional>

#include "Sqlite.h"
#include "StoreSchema.h"

namespace lockstep {

using nlohmann::json;

namespace {

// The level's data column: none when no level has the id.
std::optional<std::string> LevelText(sqlite::Database& db, const std::string& id) {
    // Class and id form the table's primary key, so a single Step finds the row or proves there is
    // none.
    auto statement = db.Prepare("SELECT data FROM records WHERE class = ? AND id = ?");
    statement.Bind(1, store::LevelClass).Bind(2, id);
    if (!statement.Step()) return std::nullopt;
    return statement.Text(0);
}

// Comparing JSON values means a missing key, the number 1 or the text "true" counts as not
// published instead of throwing.
bool IsPublished(const json& data) {
    return data.value("public", json()) == true && data.value("checked", json()) == true;
}

}  // namespace

StoreAdmin::StoreAdmin(const std::filesystem::path& databaseFile, ErrorLog& log)
    : _db(store::Open(databaseFile, log)) {}

// Defined here because the header only forward-declares sqlite::Database, and unique_ptr needs the
// complete type to delete it.
StoreAdmin::~StoreAdmin() = default;

std::vector<StoredLevel> StoreAdmin::Levels(bool checked) {
    // Sorted out here rather than in SQL: one row SQLite cannot read as JSON would fail the whole
    // query, and a damaged row, whose list cannot be told, is shown in both.
    auto statement =
        _db->Prepare("SELECT id, data, created FROM records WHERE class = ? ORDER BY created, seq");
    statement.Bind(1, store::LevelClass);
    std::vector<StoredLevel> levels;
    while (statement.Step()) {
        auto data = store::ReadData(statement.Text(1));
        if (!data) {
            levels.push_back(
                {statement.Text(0), json::object(), statement.Text(2), store::Damaged});
            continue;
        }
        if (checked ? IsPublished(*data) : IsPendingLevel(*data))
            levels.push_back({statement.Text(0), std::move(*data), statement.Text(2)});
    }
    return levels;
}

std::vector<StoredLevel> StoreAdmin::Catalogue() {
    return Levels(true);
}

std::vector<StoredLevel> StoreAdmin::Pending() {
    return Levels(false);
}

void StoreAdmin::Approve(const std::vector<std::string>& ids) {
    Change(ids, true, "");
}

void StoreAdmin::Reject(const std::vector<std::string>& ids, const std::string& reason) {
    Change(ids, false, reason);
}

void StoreAdmin::Change(const std::vector<std::string>& ids, bool approve,
                        const std::string& reason) {
    // Taken before the first read: the whole data column is rewritten below, so a write by the
    // game in between would be lost.
    sqlite::Transaction transaction(*_db);
    std::string refused;
    std::vector<std::pair<std::string, json>> changed;
    for (const auto& id : ids) {
        const auto text = LevelText(*_db, id);
        auto data = text ? store::ReadData(*text) : std::nullopt;
        std::string problem;
        if (!text)
            problem = "no level has the id " + id;
        else if (!data)
            problem = "level " + id + " is damaged (" + store::Damaged + ")";
        else if (approve && !IsPendingLevel(*data))
            problem = "level " + id + " is not pending";
        // Problems are gathered over the whole list before anything is written. With one pending
        // id and one unknown id, the error names the unknown one and the pending level stays as it
        // was.
        if (!problem.empty()) {
            refused += (refused.empty() ? "" : "; ") + problem;
            continue;
        }
        (*data)[approve ? "checked" : "public"] = approve;
        // Approve passes an empty reason, so approving also clears the reason of an earlier
        // rejection.
        if (reason.empty())
            data->erase(RejectReasonKey);
        else
            (*data)[RejectReasonKey] = reason;
        changed.emplace_back(id, std::move(*data));
    }
    if (!refused.empty()) throw StoreRefusal(refused + "; nothing was changed");
    const std::string now = store::Now();
    for (const auto& [id, data] : changed) {
        _db->Prepare("UPDATE records SET data = ?, updated = ? WHERE class = ? AND id = ?")
            .Bind(1, data.dump())
            .Bind(2, now)
            .Bind(3, store::LevelClass)
            .Bind(4, id)
            .Run();
    }
    transaction.Commit();
}

std::vector<StoredLevel> StoreAdmin::Import(const json& levels, bool approve) {
    std::vector<StoredLevel> added;
    // All imported levels share this time, so their order in the lists rests on seq: if the
    // highest is 7, two levels get 8 and 9.
    const std::string now = store::Now();
    for (auto& data : LevelsToImport(levels, approve))
        added.push_back({store::NewObjectId(), std::move(data), now});
    sqlite::Transaction transaction(*_db);
    for (const auto& level : added)
        store::InsertRecord(*_db, store::LevelClass, level.ObjectId, level.Data.dump(), now);
    transaction.Commit();
    return added;
}

void StoreAdmin::InitEmpty() {
    sqlite::Transaction transaction(*_db);
    // Any value under this key refuses, not just the one written below. Both checks run under the
    // write lock, so no other program can add a mark or a level before the commit.
    auto marked = _db->Prepare("SELECT 1 FROM meta WHERE key = ?");
    marked.Bind(1, "seed");
    if (marked.Step()) throw StoreRefusal("the store is initialised already");
    auto level = _db->Prepare("SELECT 1 FROM records WHERE class = ? LIMIT 1");
    level.Bind(1, store::LevelClass);
    if (level.Step()) throw StoreRefusal("the store holds levels already");
    store::MarkTakesNoShippedLevels(*_db);
    transaction.Commit();
}

bool StoreAdmin::TakesNoShippedLevels() {
    return store::TakesNoShippedLevels(*_db);
}

}  // namespace lockstep
