// A thin owner of an SQLite connection and its statements. Values only ever reach SQL through
// bound parameters; the SQL text itself is always the program's own. Every failure throws
// std::runtime_error naming the file and, where one can, what to do about it.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lockstep::sqlite {

class Statement {
  public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1, as in SQLite.
    Statement& Bind(int index, std::string_view text);
    Statement& Bind(int index, int64_t value);
    Statement& Bind(int index, double value);
    Statement& BindBlob(int index, const std::vector<unsigned char>& bytes);
    Statement& BindNull(int index);

    // True while there is a row to read.
    bool Step();
    // Runs a statement that returns no rows.
    void Run();

    std::string Text(int column) const;
    int64_t Int(int column) const;
    std::vector<unsigned char> Blob(int column) const;

  private:
    void Check(int result) const;
    sqlite3* _db;
    sqlite3_stmt* _statement = nullptr;
};

class Database {
  public:
    explicit Database(const std::filesystem::path& file);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // For the program's own fixed SQL (schema, pragmas, transactions): it takes no values.
    void Execute(const char* sql);
    Statement Prepare(std::string_view sql) { return Statement(_db, sql); }
    // Rows changed by the last insert, update or delete.
    int64_t Changes() const { return sqlite3_changes64(_db); }

  private:
    sqlite3* _db = nullptr;
};

// Rolls back unless committed, so a failure part-way leaves the store as it was.
class Transaction {
  public:
    explicit Transaction(Database& db) : _db(db) { _db.Execute("BEGIN IMMEDIATE"); }
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

  private:
    Database& _db;
    bool _open = true;
};

}  // namespace lockstep::sqlite
