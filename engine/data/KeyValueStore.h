#pragma once
// A key-value store on an SQLite database file. Keys and values are arbitrary
// bytes (zero bytes included); every statement binds them as parameters.
//
// A store that cannot be opened (no folder for the file, a plain file where the
// folder should be, a file that is not a database) reads every key as missing
// and writes nothing. Every write is committed when it returns. Safe to use from
// any thread.
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class KeyValueStore {
public:
    KeyValueStore();
    // Opens (creating when missing) the database file at `path`.
    explicit KeyValueStore(const std::string& path);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Closes any open file, then opens `path`; false when the store is unusable.
    bool open(const std::string& path);
    void close();
    bool isOpen() const;

    // The value, or nullopt when missing (or the store is unusable).
    std::optional<std::string> find(std::string_view key) const;
    // The value, or the empty text when missing.
    std::string getItem(std::string_view key) const;
    // False when nothing was written.
    bool setItem(std::string_view key, std::string_view value);
    bool removeItem(std::string_view key);
    // Sets every pair in one transaction: all are written or none. False when
    // nothing was written.
    bool setItems(std::initializer_list<std::pair<std::string_view, std::string_view>> items);

private:
    struct Db;
    mutable std::mutex mutex_;
    std::unique_ptr<Db> db_;
};

}  // namespace engine
