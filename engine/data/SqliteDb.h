#pragma once
// Internal helpers over SQLite for the data stores: an owned connection and
// prepared statements with bound parameters.
#include <sqlite3.h>

#include <string>
#include <string_view>

namespace engine::sqlite {

class Statement {
public:
    Statement(sqlite3* db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    // Binds bytes as a BLOB (index from 1); false on failure.
    bool bindBlob(int index, std::string_view bytes);
    bool bindInt(int index, long long v);
    bool bindDouble(int index, double v);
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    // Makes the statement ready to run again with new bindings.
    void reset();
    std::string columnBytes(int col) const;
    long long columnInt(int col) const { return sqlite3_column_int64(stmt_, col); }
    double columnDouble(int col) const { return sqlite3_column_double(stmt_, col); }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens (creating when missing) the file and checks that it is a database by
    // running `schema`. The last SQLite result code is kept in lastError().
    bool open(const std::string& path, const char* schema);
    // Reads the whole open file; false, with SQLITE_CORRUPT or the error met in
    // lastError(), when it is damaged or cannot be read.
    bool check();
    void close();
    sqlite3* handle() const { return db_; }
    bool exec(const char* sql);
    int lastError() const { return lastError_; }

private:
    sqlite3* db_ = nullptr;
    int lastError_ = SQLITE_OK;
};

}  // namespace engine::sqlite
