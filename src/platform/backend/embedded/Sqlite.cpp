/*
 * Wraps SQLite's C interface in objects that release their handles and report failures as
 * exceptions. A Database owns the connection; a Statement is prepared on it, bound, stepped and
 * read; a Transaction rolls back unless Commit succeeded. Failed calls end in Throw, which words
 * the message for the person at the program where the advice table has an entry for the code.
 */
#include "Sqlite.h"

#include <stdexcept>

namespace lockstep::sqlite {

namespace {

// What the person in front of the program can do about a failure, by SQLite's primary code.
constexpr struct {
    int code;
    const char* advice;
} Advice[] = {
    {SQLITE_NOTADB,
     "it is not a store of this game: move it aside (the game then starts a new, empty store) or "
     "put back a copy of it"},
    {SQLITE_CORRUPT,
     "it is damaged: put back a copy of it, or move it aside to start a new, empty store"},
    {SQLITE_READONLY, "it cannot be written: give your user write access to it and to its folder"},
    {SQLITE_FULL, "the disk is full: free some space and try again"},
    {SQLITE_BUSY,
     "another program holds it (another copy of the game or lockstep-admin): close that and try "
     "again"},
    {SQLITE_LOCKED,
     "another program holds it (another copy of the game or lockstep-admin): close that and try "
     "again"},
    {SQLITE_CANTOPEN,
     "check that its folder exists and that your user may read and write the folder and the file"},
    {SQLITE_PERM, "give your user read and write access to it and to its folder"},
    {SQLITE_IOERR, "the disk failed to read or write it: check the disk and try again"},
};

// The statement that failed is named only when no advice applies: then it is the program's
// own fault, and the statement is what its developer needs.
[[noreturn]] void Throw(const std::string& file, int code, const std::string& what,
                        const std::string& said) {
    // The low byte of an extended code is its primary code: SQLITE_IOERR_READ is 266, and 266 &
    // 0xff is 10, SQLITE_IOERR, so the disk advice applies.
    for (const auto& each : Advice)
        if (each.code == (code & 0xff))
            throw std::runtime_error("the store " + file + ": " + said + "; " + each.advice);
    throw std::runtime_error("the store " + file + ": " + what + ": " + said);
}

// Call this straight after the failing call: SQLite keeps the code and message of the latest call
// on the connection, and another call may replace them.
[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
    const char* file = sqlite3_db_filename(db, "main");
    Throw(file ? file : "", sqlite3_extended_errcode(db), what, sqlite3_errmsg(db));
}

}  // namespace

// When preparing fails SQLite sets the handle to null, so nothing leaks although the destructor
// does not run for a constructor that throws.
Statement::Statement(sqlite3* db, std::string_view sql) : _db(db) {
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &_statement, nullptr) !=
        SQLITE_OK)
        Fail(db, "prepare");
}

Statement::~Statement() {
    sqlite3_finalize(_statement);
}

// Binding to a statement that has been stepped but not reset is refused by SQLite and throws here,
// so bind every value before the first Step.
void Statement::Check(int result) const {
    if (result != SQLITE_OK) Fail(_db, "bind");
}

// Parameters count from 1, while the columns read by Text, Int and Blob count from 0.
// SQLITE_TRANSIENT makes SQLite take its own copy, so `text` may be a temporary.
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

// True means a row is ready to read, and its values last until the next Step; false means the
// statement has finished.
bool Statement::Step() {
    const int result = sqlite3_step(_statement);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    Fail(_db, "step");
}

// Steps to the end, discarding rows, because a statement's work is complete only once SQLite
// reports it done.
void Statement::Run() {
    while (Step()) {
    }
}

// The text is fetched before its length, since fetching may convert the value and change its byte
// count. Using that length keeps embedded zero bytes; NULL reads as an empty string.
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
    // SQLite returns a null pointer for a zero-length blob as well as for NULL, so both read as
    // empty.
    if (!bytes) return {};
    return {bytes, bytes + sqlite3_column_bytes(_statement, column)};
}

Database::Database(const std::filesystem::path& file) {
    const int result =
        sqlite3_open_v2(file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (result != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the detailed message and must
        // be closed. The message is copied first because closing frees it, and closing happens
        // here because the destructor will not run.
        const std::string message = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(result);
        sqlite3_close(_db);
        Throw(file.string(), result, "open", "cannot be opened: " + message);
    }
    // Another process (the admin tool) may hold the write lock for a moment.
    sqlite3_busy_timeout(_db, 2000);
}

Database::~Database() {
    // Statements must be gone by now: with one still unfinalized, sqlite3_close refuses and the
    // connection stays open.
    sqlite3_close(_db);
}

void Database::Execute(const char* sql) {
    if (sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(_db, sql);
}

// An exception leaving a destructor during unwinding would end the program, so a failed rollback
// is swallowed.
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
    // Cleared only after COMMIT succeeds; if it throws, for instance because the store is busy,
    // the destructor still rolls back.
    _open = false;
}

}  // namespace lockstep::sqlite
