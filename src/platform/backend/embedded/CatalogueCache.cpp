/*
 * Keeps levels in one table and the text of the last sync in another, so that a later launch can
 * read both back. Replace and Update each change the two tables inside one transaction: the kept
 * sync text then belongs to the levels beside it, even when a write fails halfway.
 */
#include "platform/backend/embedded/CatalogueCache.h"

#include "Sqlite.h"

namespace lockstep {

CatalogueCache::CatalogueCache(const std::filesystem::path& file)
    : _db(std::make_unique<sqlite::Database>(file)) {
    _db->Execute(
        "CREATE TABLE IF NOT EXISTS levels (id TEXT PRIMARY KEY, created TEXT NOT NULL, "
        "updated TEXT NOT NULL, keys TEXT NOT NULL)");
    // The CHECK on the key allows a single row, which Put overwrites each time.
    _db->Execute(
        "CREATE TABLE IF NOT EXISTS sync (one INTEGER PRIMARY KEY CHECK (one = 1), "
        "last TEXT NOT NULL)");
}

CatalogueCache::~CatalogueCache() = default;

// Empty until a first Replace or Update is committed.
std::string CatalogueCache::LastSync() const {
    auto statement = _db->Prepare("SELECT last FROM sync");
    return statement.Step() ? statement.Text(0) : std::string();
}

std::vector<CachedLevel> CatalogueCache::Levels() const {
    std::vector<CachedLevel> levels;
    // The id settles the order of levels made at the same time.
    auto statement =
        _db->Prepare("SELECT id, created, updated, keys FROM levels ORDER BY created, id");
    while (statement.Step()) {
        // A row spoilt on the disk reads as a level with no keys, which the reader leaves out.
        levels.push_back({statement.Text(0), statement.Text(1), statement.Text(2),
                          nlohmann::json::parse(statement.Text(3), nullptr, false)});
    }
    return levels;
}

// Opens no transaction: the caller must hold one, or a failure could leave some levels written
// under the old sync text.
void CatalogueCache::Put(const std::vector<CachedLevel>& levels, const std::string& lastSync) {
    for (const auto& level : levels)
        _db->Prepare(
               "INSERT OR REPLACE INTO levels (id, created, updated, keys) VALUES (?, ?, ?, ?)")
            .Bind(1, level.ObjectId)
            .Bind(2, level.CreatedAt)
            .Bind(3, level.UpdatedAt)
            .Bind(4, level.Keys.dump())
            .Run();
    _db->Prepare("INSERT OR REPLACE INTO sync (one, last) VALUES (1, ?)").Bind(1, lastSync).Run();
}

void CatalogueCache::Replace(const std::vector<CachedLevel>& levels, const std::string& lastSync) {
    sqlite::Transaction transaction(*_db);
    _db->Execute("DELETE FROM levels");
    Put(levels, lastSync);
    transaction.Commit();
}

void CatalogueCache::Update(const std::vector<CachedLevel>& changed,
                            const std::vector<std::string>& withdrawn,
                            const std::string& lastSync) {
    sqlite::Transaction transaction(*_db);
    // Removed first, so an id in both lists ends up stored.
    for (const auto& id : withdrawn)
        _db->Prepare("DELETE FROM levels WHERE id = ?").Bind(1, id).Run();
    Put(changed, lastSync);
    transaction.Commit();
}

}  // namespace lockstep
