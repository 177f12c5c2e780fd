/*
 * Keeps typed settings in a map that answers the reads, with an SQLite table behind it. The
 * constructor opens the file, loads the table into the map and falls back to memory alone when
 * that fails. Setters and removals change the map and note the key in a dirty set; flush() then
 * compares the two to decide which rows to write or delete. One mutex guards the map, the dirty
 * set and the database handle once the store is built.
 */
#include "engine/data/UserDefaults.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/data/SqliteDb.h"

namespace engine {

namespace {

// The value column has no declared type, so SQLite stores integers, doubles and blobs just as they
// are bound. IF NOT EXISTS lets the same text run at each opening.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS defaults(key BLOB PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";

// Makes an empty file with mode 0600 when nothing is at the path, so SQLite (which
// gives its journal the database file's mode) never creates it more open; an
// existing file of ours that is more open is narrowed to 0600.
void createPrivateFile(const std::string& path) {
    // O_EXCL makes this fail when anything is at the path, even a symbolic link, so success means
    // the file was created here with the narrow mode.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return;
    }
    // The checks and the mode change go through one descriptor, so they concern the same file even
    // if the path is replaced meanwhile. O_NOFOLLOW refuses a symbolic link as the last path
    // component.
    fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    // Mode 0644 gives 0644 & 077 = 044 and is narrowed; 0600 gives 0 and is left alone.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        (st.st_mode & 077) != 0)
        ::fchmod(fd, 0600);
    ::close(fd);
}

}  // namespace

struct UserDefaults::Db {
    sqlite::Connection conn;
};

UserDefaults& UserDefaults::instance() {
    static UserDefaults store(FileUtils::instance().writablePath() + kFileName);
    return store;
}

UserDefaults::UserDefaults(const std::string& path) : path_(path) {
    auto db = std::make_unique<Db>();
    auto openWhole = [&] {
        createPrivateFile(path_);
        if (db->conn.open(path_, kSchema) && db->conn.check()) return true;
        // The file must be closed before the constructor renames it. The result code survives
        // close() and is read just after.
        db->conn.close();
        return false;
    };
    bool ok = openWhole();
    const int why = db->conn.lastError();
    if (!ok && (why == SQLITE_NOTADB || why == SQLITE_CORRUPT)) {
        // Our own file, damaged beyond use: keep it aside and start again. A busy,
        // locked, read-only or full store is left as it is.
        std::string aside = path_ + ".bad";
        // rename replaces an older ".bad" file, so one damaged copy is kept at most. If it fails,
        // the damaged file stays in place and the store runs in memory.
        if (std::rename(path_.c_str(), aside.c_str()) == 0) {
            log("user defaults: damaged file moved to %s", aside.c_str());
            ok = openWhole();
        }
    }
    if (ok) {
        // db_ is set only for a store that opened and passed its check; isPersistent() and flush()
        // rely on that.
        db_ = std::move(db);
        load();
    } else {
        log("user defaults: %s unusable (%s), values are kept in memory only", path_.c_str(), sqlite3_errstr(db->conn.lastError()));
    }
}

UserDefaults::~UserDefaults() { flush(); }

void UserDefaults::load() {
    sqlite::Statement st(db_->conn.handle(), "SELECT key, kind, value FROM defaults");
    while (st.step() == SQLITE_ROW) {
        Entry e;
        long long kind = st.columnInt(1);
        // A row with a kind outside 1 to 6 is skipped and its key reads as missing. The row stays
        // in the file until that key is set again and flushed.
        if (kind < static_cast<int>(Kind::Bool) || kind > static_cast<int>(Kind::Data)) continue;
        e.kind = static_cast<Kind>(kind);
        switch (e.kind) {
        case Kind::Bool:
        case Kind::Int: e.i = st.columnInt(2); break;
        case Kind::Float:
        case Kind::Double: e.d = st.columnDouble(2); break;
        default: e.bytes = st.columnBytes(2); break;
        }
        values_[st.columnBytes(0)] = std::move(e);
    }
}

bool UserDefaults::isPersistent() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return db_ != nullptr;
}

// The caller must hold mutex_ and finish with the pointer before releasing it, since a later put()
// or removal may change or free the entry. Kinds must match exactly: a value stored by setInt is
// not found by getDouble.
const UserDefaults::Entry* UserDefaults::lookup(std::string_view key, Kind kind) const {
    auto it = values_.find(key);
    if (it == values_.end() || it->second.kind != kind) return nullptr;
    return &it->second;
}

void UserDefaults::put(std::string_view key, Entry e) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(e));
    } else {
        it->second = std::move(e);
    }
    // Only the key is noted, so three sets of one key between flushes lead to one row with the
    // last value.
    if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

bool UserDefaults::getBool(std::string_view key, bool def) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Entry* e = lookup(key, Kind::Bool);
    return e ? e->i != 0 : def;
}

std::int32_t UserDefaults::getInt(std::string_view key, std::int32_t def) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Entry* e = lookup(key, Kind::Int);
    return e ? static_cast<std::int32_t>(e->i) : def;
}

float UserDefaults::getFloat(std::string_view key, float def) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Entry* e = lookup(key, Kind::Float);
    // A float widened to double for storage narrows back to the same float.
    return e ? static_cast<float>(e->d) : def;
}

double UserDefaults::getDouble(std::string_view key, double def) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Entry* e = lookup(key, Kind::Double);
    return e ? e->d : def;
}

std::string UserDefaults::getString(std::string_view key, std::string_view def) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Entry* e = lookup(key, Kind::String);
    return e ? e->bytes : std::string(def);
}

std::string UserDefaults::getData(std::string_view key, std::string_view def) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Entry* e = lookup(key, Kind::Data);
    return e ? e->bytes : std::string(def);
}

void UserDefaults::setBool(std::string_view key, bool v) { put(key, Entry{Kind::Bool, v ? 1 : 0, 0.0, {}}); }
void UserDefaults::setInt(std::string_view key, std::int32_t v) { put(key, Entry{Kind::Int, v, 0.0, {}}); }
void UserDefaults::setFloat(std::string_view key, float v) { put(key, Entry{Kind::Float, 0, v, {}}); }
void UserDefaults::setDouble(std::string_view key, double v) { put(key, Entry{Kind::Double, 0, v, {}}); }
void UserDefaults::setString(std::string_view key, std::string_view v) {
    put(key, Entry{Kind::String, 0, 0.0, std::string(v)});
}
void UserDefaults::setData(std::string_view key, std::string_view v) {
    put(key, Entry{Kind::Data, 0, 0.0, std::string(v)});
}

bool UserDefaults::hasKey(std::string_view key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.find(key) != values_.end();
}

void UserDefaults::removeKey(std::string_view key) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    // An absent key needs no new mark: if it was removed since the last flush, it is already in
    // dirty_.
    if (it == values_.end()) return;
    values_.erase(it);
    if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void UserDefaults::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Marks are added to those already there, because keys removed earlier still have rows to
    // delete.
    for (const auto& [key, entry] : values_) dirty_.insert(key);
    values_.clear();
}

// The mutex is held for the whole write, so other threads wait for it, including any time spent
// waiting on a locked file.
bool UserDefaults::flush() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (dirty_.empty()) return true;
    if (!db_) return false;
    sqlite3* h = db_->conn.handle();
    // IMMEDIATE takes the write lock at once, so another writer is met here and not halfway
    // through the rows.
    if (!db_->conn.exec("BEGIN IMMEDIATE")) return false;
    bool ok = true;
    {
        // The inner block finalizes both statements before COMMIT or ROLLBACK runs.
        sqlite::Statement put(h, "INSERT OR REPLACE INTO defaults(key, kind, value) VALUES(?1, ?2, ?3)");
        sqlite::Statement del(h, "DELETE FROM defaults WHERE key = ?1");
        for (const std::string& key : dirty_) {
            auto it = values_.find(key);
            // A dirty key that is no longer in the map was removed. Deleting a row that never
            // reached the file also ends in SQLITE_DONE.
            if (it == values_.end()) {
                ok = del.bindBlob(1, key) && del.step() == SQLITE_DONE;
                del.reset();
            } else {
                const Entry& e = it->second;
                ok = put.bindBlob(1, key) && put.bindInt(2, static_cast<int>(e.kind));
                switch (e.kind) {
                case Kind::Bool:
                case Kind::Int: ok = ok && put.bindInt(3, e.i); break;
                case Kind::Float:
                case Kind::Double: ok = ok && put.bindDouble(3, e.d); break;
                default: ok = ok && put.bindBlob(3, e.bytes); break;
                }
                ok = ok && put.step() == SQLITE_DONE;
                // A statement that has been stepped must be reset before it accepts new bindings
                // for the next key.
                put.reset();
            }
            if (!ok) break;
        }
    }
    if (ok && db_->conn.exec("COMMIT")) {
        // Marks are dropped only after COMMIT succeeds. If the second of three rows fails, all
        // three keys stay dirty and the next flush() tries them again.
        dirty_.clear();
        return true;
    }
    // This also ends a transaction left open by a failed COMMIT, which would make the next BEGIN
    // fail.
    db_->conn.exec("ROLLBACK");
    return false;
}

}  // namespace engine
