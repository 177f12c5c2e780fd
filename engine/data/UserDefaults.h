#pragma once
// The user-defaults store: typed values under byte-string keys, kept in an SQLite
// file readable by its owner only (0600).
//
// Values are held in memory; set* changes memory only and flush() writes every
// change since the last flush in one transaction. A flushed value survives the
// process being killed; an unflushed one may be lost but never damages the file.
// The destructor flushes.
//
// A key holds one type at a time (the last set* decides it). A missing key, or a
// key that holds another type, reads as the given default. Text and data values
// are bytes, passed through unchanged.
//
// A file at the path that is not a database, or that is damaged, is moved aside
// (the path plus ".bad") and a new store is started. A busy, locked, read-only
// or full file is kept as it is. When no file can be used, the store works in
// memory for the run and flush() returns false. Safe to use from any thread.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace engine {

class UserDefaults {
public:
    // The process's store, the file "UserDefaults.db" in the writable folder,
    // opened on first use.
    static UserDefaults& instance();
    static constexpr const char* kFileName = "UserDefaults.db";

    // A store on the given file (made with mode 0600 when missing).
    explicit UserDefaults(const std::string& path);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    bool getBool(std::string_view key, bool def = false) const;
    std::int32_t getInt(std::string_view key, std::int32_t def = 0) const;
    float getFloat(std::string_view key, float def = 0.0f) const;
    double getDouble(std::string_view key, double def = 0.0) const;
    std::string getString(std::string_view key, std::string_view def = {}) const;
    std::string getData(std::string_view key, std::string_view def = {}) const;

    void setBool(std::string_view key, bool v);
    void setInt(std::string_view key, std::int32_t v);
    void setFloat(std::string_view key, float v);
    void setDouble(std::string_view key, double v);
    void setString(std::string_view key, std::string_view v);
    void setData(std::string_view key, std::string_view v);

    bool hasKey(std::string_view key) const;
    void removeKey(std::string_view key);
    // Removes every key (from the file at the next flush).
    void clear();

    // Writes the changes to the file; true when they are on disk (or there were none).
    bool flush();

    const std::string& path() const { return path_; }
    // False when the store only lives in memory.
    bool isPersistent() const;

private:
    enum class Kind : int { Bool = 1, Int = 2, Float = 3, Double = 4, String = 5, Data = 6 };
    struct Entry {
        Kind kind;
        std::int64_t i = 0;
        double d = 0.0;
        std::string bytes;
    };
    struct Db;

    const Entry* lookup(std::string_view key, Kind kind) const;
    void put(std::string_view key, Entry e);
    void load();

    std::string path_;
    mutable std::mutex mutex_;
    std::map<std::string, Entry, std::less<>> values_;
    std::set<std::string, std::less<>> dirty_;
    std::unique_ptr<Db> db_;
};

}  // namespace engine
