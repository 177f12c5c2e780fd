/*
 * Wraps an SQLite connection and its prepared statements so that destructors release the handles
 * and outcomes come back as bools or result codes. A Connection runs the caller's schema on
 * opening and keeps the last code through close(), so a caller can still ask why it failed. A
 * Statement borrows the connection's handle and goes through bind, step, column reads and reset.
 */
#include "engine/data/SqliteDb.h"

#include "engine/base/Log.h"

namespace engine::sqlite {

Statement::Statement(sqlite3* db, const char* sql) {
    if (db && sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

bool Statement::bindBlob(int index, std::string_view bytes) {
    // A zero-length blob must still be a blob, not NULL: give a non-null pointer.
    static const char kEmpty = 0;
    const void* data = bytes.empty() ? &kEmpty : bytes.data();
    // SQLITE_TRANSIENT has SQLite copy the bytes during the call, so the caller's view may end
    // before step().
    return stmt_ && sqlite3_bind_blob64(stmt_, index, data, bytes.size(), SQLITE_TRANSIENT) == SQLITE_OK;
}

bool Statement::bindInt(int index, long long v) {
    return stmt_ && sqlite3_bind_int64(stmt_, index, v) == SQLITE_OK;
}

bool Statement::bindDouble(int index, double v) {
    return stmt_ && sqlite3_bind_double(stmt_, index, v) == SQLITE_OK;
}

int Statement::step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_MISUSE; }

void Statement::reset() {
    if (!stmt_) return;
    sqlite3_reset(stmt_);
    // sqlite3_reset keeps the old bindings, so they are cleared separately.
    sqlite3_clear_bindings(stmt_);
}

std::string Statement::columnBytes(int col) const {
    const void* p = sqlite3_column_blob(stmt_, col);
    int n = sqlite3_column_bytes(stmt_, col);
    if (!p || n <= 0) return {};
    return std::string(static_cast<const char*>(p), static_cast<std::size_t>(n));
}

Connection::~Connection() { close(); }

bool Connection::open(const std::string& path, const char* schema) {
    close();
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    lastError_ = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (lastError_ != SQLITE_OK) {
        log("database %s cannot be opened: %s", path.c_str(), sqlite3_errstr(lastError_));
        // A failed sqlite3_open_v2 usually still yields a handle, which must be closed.
        close();
        return false;
    }
    sqlite3_extended_result_codes(db_, 0);
    sqlite3_busy_timeout(db_, 2000);
    // SQLite reads the file lazily, so a file that is no database shows up here.
    if (!exec(schema)) {
        log("database %s cannot be used: %s", path.c_str(), sqlite3_errstr(lastError_));
        close();
        return false;
    }
    return true;
}

bool Connection::check() {
    Statement st(db_, "PRAGMA quick_check(1)");
    if (!st.ok()) {
        lastError_ = db_ ? sqlite3_errcode(db_) : SQLITE_MISUSE;
        return false;
    }
    const int rc = st.step();
    if (rc != SQLITE_ROW) {
        lastError_ = rc;
        return false;
    }
    if (st.columnBytes(0) != "ok") {
        // Damage is reported as a row of text, not as an error code, so the code is set by hand.
        lastError_ = SQLITE_CORRUPT;
        return false;
    }
    lastError_ = SQLITE_OK;
    return true;
}

void Connection::close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool Connection::exec(const char* sql) {
    if (!db_) return false;
    lastError_ = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    return lastError_ == SQLITE_OK;
}

}  // namespace engine::sqlite
