/*
 * Keeps pairs of raw bytes in one SQLite table, one row per key, behind a mutex held from the
 * check of db_ until the method returns. A null db_ means closed, and reads and writes then fail
 * before touching SQLite. Statements are prepared per call and finalised before the lock is
 * released.
 */
#include "engine/data/KeyValueStore.h"

#include "engine/data/SqliteDb.h"

namespace engine {

namespace {
constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS data(key BLOB PRIMARY KEY NOT NULL, value BLOB NOT NULL)";
}

struct KeyValueStore::Db {
    sqlite::Connection conn;
};

KeyValueStore::KeyValueStore() = default;

KeyValueStore::KeyValueStore(const std::string& path) { open(path); }

KeyValueStore::~KeyValueStore() = default;

bool KeyValueStore::open(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The old connection goes first, so a failed open leaves the store closed rather than on the
    // previous file.
    db_.reset();
    auto db = std::make_unique<Db>();
    if (!db->conn.open(path, kSchema)) return false;
    db_ = std::move(db);
    return true;
}

void KeyValueStore::close() {
    std::lock_guard<std::mutex> lock(mutex_);
    db_.reset();
}

bool KeyValueStore::isOpen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return db_ != nullptr;
}

std::optional<std::string> KeyValueStore::find(std::string_view key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!db_) return std::nullopt;
    sqlite::Statement st(db_->conn.handle(), "SELECT value FROM data WHERE key = ?1");
    if (!st.bindBlob(1, key) || st.step() != SQLITE_ROW) return std::nullopt;
    return st.columnBytes(0);
}

// Takes no lock itself: find locks mutex_, which is not recursive. A stored empty value looks the
// same as a missing key.
std::string KeyValueStore::getItem(std::string_view key) const { return find(key).value_or(std::string()); }

bool KeyValueStore::setItem(std::string_view key, std::string_view value) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!db_) return false;
    sqlite::Statement st(db_->conn.handle(), "INSERT OR REPLACE INTO data(key, value) VALUES(?1, ?2)");
    return st.bindBlob(1, key) && st.bindBlob(2, value) && st.step() == SQLITE_DONE;
}

bool KeyValueStore::setItems(std::initializer_list<std::pair<std::string_view, std::string_view>> items) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!db_ || !db_->conn.exec("BEGIN IMMEDIATE")) return false;
    bool ok = true;
    {
        sqlite::Statement st(db_->conn.handle(), "INSERT OR REPLACE INTO data(key, value) VALUES(?1, ?2)");
        for (const auto& [key, value] : items) {
            ok = st.bindBlob(1, key) && st.bindBlob(2, value) && st.step() == SQLITE_DONE;
            // A stepped statement must be reset before it can be bound again for the next pair.
            st.reset();
            if (!ok) break;
        }
    }
    if (ok && db_->conn.exec("COMMIT")) return true;
    // Also reached when COMMIT fails, since a transaction left open would make the next BEGIN
    // fail.
    db_->conn.exec("ROLLBACK");
    return false;
}

bool KeyValueStore::removeItem(std::string_view key) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!db_) return false;
    sqlite::Statement st(db_->conn.handle(), "DELETE FROM data WHERE key = ?1");
    return st.bindBlob(1, key) && st.step() == SQLITE_DONE;
}

}  // namespace engine
