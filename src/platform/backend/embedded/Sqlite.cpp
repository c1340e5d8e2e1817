#include "Sqlite.h"

#include <stdexcept>

namespace lockstep::sqlite {

namespace {
[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
    throw std::runtime_error("sqlite: " + what + ": " + sqlite3_errmsg(db));
}
}  // namespace

Statement::Statement(sqlite3* db, std::string_view sql) : _db(db) {
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &_statement, nullptr) !=
        SQLITE_OK)
        Fail(db, "prepare");
}

Statement::~Statement() {
    sqlite3_finalize(_statement);
}

void Statement::Check(int result) const {
    if (result != SQLITE_OK) Fail(_db, "bind");
}

Statement& Statement::Bind(int index, std::string_view text) {
    Check(sqlite3_bind_text64(_statement, index, text.data(), text.size(), SQLITE_TRANSIENT,
                              SQLITE_UTF8));
    return *this;
}

Statement& Statement::Bind(int index, int64_t value) {
    Check(sqlite3_bind_int64(_statement, index, value));
    return *this;
}

Statement& Statement::Bind(int index, double value) {
    Check(sqlite3_bind_double(_statement, index, value));
    return *this;
}

Statement& Statement::BindBlob(int index, const std::vector<unsigned char>& bytes) {
    Check(sqlite3_bind_blob64(_statement, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::BindNull(int index) {
    Check(sqlite3_bind_null(_statement, index));
    return *this;
}

bool Statement::Step() {
    const int result = sqlite3_step(_statement);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    Fail(_db, "step");
}

void Statement::Run() {
    while (Step()) {
    }
}

std::string Statement::Text(int column) const {
    const auto* text = sqlite3_column_text(_statement, column);
    if (!text) return {};
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<size_t>(sqlite3_column_bytes(_statement, column)));
}

int64_t Statement::Int(int column) const {
    return sqlite3_column_int64(_statement, column);
}

std::vector<unsigned char> Statement::Blob(int column) const {
    const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(_statement, column));
    if (!bytes) return {};
    return {bytes, bytes + sqlite3_column_bytes(_statement, column)};
}

Database::Database(const std::filesystem::path& file) {
    const int result =
        sqlite3_open_v2(file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (result != SQLITE_OK) {
        const std::string message = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(result);
        sqlite3_close(_db);
        throw std::runtime_error("sqlite: open " + file.string() + ": " + message);
    }
    // Another process (the admin tool) may hold the write lock for a moment.
    sqlite3_busy_timeout(_db, 2000);
}

Database::~Database() {
    sqlite3_close(_db);
}

void Database::Execute(const char* sql) {
    if (sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(_db, sql);
}

Transaction::~Transaction() {
    if (!_open) return;
    try {
        _db.Execute("ROLLBACK");
    } catch (const std::exception&) {
        // SQLite has already rolled back when the failure ended the transaction itself.
    }
}

void Transaction::Commit() {
    _db.Execute("COMMIT");
    _open = false;
}

}  // namespace lockstep::sqlite
