#include "platform/backend/embedded/OfflineCache.h"

#include "Sqlite.h"

namespace lockstep {

OfflineCache::OfflineCache(const std::filesystem::path& file)
    : _db(std::make_unique<sqlite::Database>(file)) {
    _db->Execute(
        "CREATE TABLE IF NOT EXISTS player (one INTEGER PRIMARY KEY CHECK (one = 1), "
        "data TEXT NOT NULL)");
    // AUTOINCREMENT: a seq is never used twice, even after the newest write is done.
    _db->Execute(
        "CREATE TABLE IF NOT EXISTS outbox (seq INTEGER PRIMARY KEY AUTOINCREMENT, "
        "request TEXT NOT NULL, class TEXT NOT NULL, object TEXT NOT NULL, keys TEXT NOT NULL, "
        "copy_of TEXT NOT NULL)");
}

OfflineCache::~OfflineCache() = default;

nlohmann::json OfflineCache::Player() const {
    auto statement = _db->Prepare("SELECT data FROM player");
    // A row spoilt on the disk reads as no copy at all.
    if (!statement.Step()) return nullptr;
    auto player = nlohmann::json::parse(statement.Text(0), nullptr, false);
    return player.is_object() ? player : nullptr;
}

void OfflineCache::KeepPlayer(const nlohmann::json& player) {
    _db->Prepare("INSERT OR REPLACE INTO player (one, data) VALUES (1, ?)")
        .Bind(1, player.dump())
        .Run();
}

QueuedWrite OfflineCache::Push(QueuedWrite write) {
    _db->Prepare(
           "INSERT INTO outbox (request, class, object, keys, copy_of) VALUES (?, ?, ?, ?, ?)")
        .Bind(1, write.RequestId)
        .Bind(2, write.ClassName)
        .Bind(3, write.ObjectId)
        .Bind(4, write.Keys.dump())
        .Bind(5, write.CopyOf)
        .Run();
    auto last = _db->Prepare("SELECT last_insert_rowid()");
    last.Step();
    write.Seq = last.Int(0);
    return write;
}

std::vector<QueuedWrite> OfflineCache::Waiting() const {
    std::vector<QueuedWrite> writes;
    auto statement =
        _db->Prepare("SELECT seq, request, class, object, keys, copy_of FROM outbox ORDER BY seq");
    while (statement.Step())
        writes.push_back({statement.Int(0), statement.Text(1), statement.Text(2), statement.Text(3),
                          nlohmann::json::parse(statement.Text(4), nullptr, false),
                          statement.Text(5)});
    return writes;
}

void OfflineCache::Done(int64_t seq) {
    _db->Prepare("DELETE FROM outbox WHERE seq = ?").Bind(1, seq).Run();
}

}  // namespace lockstep
