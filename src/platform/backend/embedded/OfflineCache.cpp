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
        "copy_of TEXT NOT NULL, creates INTEGER NOT NULL DEFAULT 0)");
    // A copy from before creates named their record: each create there (no record id) gets a
    // name now, so its retry cannot make a second record either.
    auto column =
        _db->Prepare("SELECT COUNT(*) FROM pragma_table_info('outbox') WHERE name = 'creates'");
    column.Step();
    if (column.Int(0) == 0) {
        _db->Execute("ALTER TABLE outbox ADD COLUMN creates INTEGER NOT NULL DEFAULT 0");
        _db->Execute(
            "UPDATE outbox SET creates = 1, object = lower(hex(randomblob(10))) WHERE object = ''");
    }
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
           "INSERT INTO outbox (request, class, object, keys, copy_of, creates) "
           "VALUES (?, ?, ?, ?, ?, ?)")
        .Bind(1, write.RequestId)
        .Bind(2, write.ClassName)
        .Bind(3, write.ObjectId)
        .Bind(4, write.Keys.dump())
        .Bind(5, write.CopyOf)
        .Bind(6, int64_t{write.Create ? 1 : 0})
        .Run();
    auto last = _db->Prepare("SELECT last_insert_rowid()");
    last.Step();
    write.Seq = last.Int(0);
    return write;
}

std::vector<QueuedWrite> OfflineCache::Waiting() const {
    std::vector<QueuedWrite> writes;
    auto statement = _db->Prepare(
        "SELECT seq, request, class, object, keys, copy_of, creates FROM outbox "
        "ORDER BY seq");
    while (statement.Step())
        writes.push_back({statement.Int(0), statement.Text(1), statement.Text(2), statement.Text(3),
                          nlohmann::json::parse(statement.Text(4), nullptr, false),
                          statement.Text(5), statement.Int(6) != 0});
    return writes;
}

void OfflineCache::Replace(int64_t seq, const nlohmann::json& keys, const std::string& requestId) {
    _db->Prepare("UPDATE outbox SET keys = ?, request = ? WHERE seq = ?")
        .Bind(1, keys.dump())
        .Bind(2, requestId)
        .Bind(3, seq)
        .Run();
}

bool OfflineCache::Done(const QueuedWrite& sent) {
    // Every replacement brings a new request id, so the id tells the write as it was sent.
    _db->Prepare("DELETE FROM outbox WHERE seq = ? AND request = ?")
        .Bind(1, sent.Seq)
        .Bind(2, sent.RequestId)
        .Run();
    return _db->Changes() > 0;
}

}  // namespace lockstep
