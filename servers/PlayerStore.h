#pragma once
// The stand-in game server's players, sessions, character catalogue, blocks
// and reports, kept in SQLite (a file, or ":memory:"). Thread-safe: every call
// takes the store's lock; values always travel as bound parameters.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace standin {

struct PlayerRecord {
    std::string id;        // assigned by createPlayer when empty
    std::string socialId;  // the provider's account id (unique when not empty)
    std::string nickname;
    std::string mobile;
    int sex = 0;  // 1 female
    std::string avatar;
    std::string country;
    std::string locale;
    std::string account;
    std::int64_t createTime = 0;

    int win = 0;
    int curStraight = 0;
    int maxStraight = 0;
    int total = 0;
    int gold = 0;
    int level = 1;
    int nextLevelNeeded = 1;
    int nextLevelExperience = 1;
    std::string power = "5";  // decimal texts, as the player reply carries them
    std::string matchCard = "0";
    // Owned characters: id and expiry text ("-1" for ever).
    std::vector<std::pair<int, std::string>> roles;
};

struct CatalogueEntry {
    int id = 0;
    std::string price;  // decimal text
};

struct BlockRecord {
    std::string playerId;
    std::string entityId;
    std::string type;
};

struct ReportRecord {
    std::string playerId;
    std::string uid;
    std::string desc;
};

class PlayerStore {
public:
    explicit PlayerStore(const std::string& path = ":memory:");
    ~PlayerStore();
    PlayerStore(const PlayerStore&) = delete;
    PlayerStore& operator=(const PlayerStore&) = delete;

    bool ok() const { return db_ != nullptr; }

    // Inserts a player; an empty id gets the next free numeric id. Returns the stored record.
    PlayerRecord createPlayer(PlayerRecord seed);
    std::optional<PlayerRecord> player(const std::string& id) const;
    std::optional<PlayerRecord> playerBySocialId(const std::string& socialId) const;
    // Writes every field of an existing player, owned characters included.
    bool savePlayer(const PlayerRecord& record);
    std::vector<std::string> playerIds() const;

    // A new random session for the player; older sessions stay valid.
    std::string openSession(const std::string& playerId);
    std::optional<std::string> playerOfSession(const std::string& session) const;
    void closeSessions(const std::string& playerId);

    std::vector<CatalogueEntry> catalogue() const;
    void setCatalogue(const std::vector<CatalogueEntry>& entries);

    void addBlock(const BlockRecord& block);
    std::vector<BlockRecord> blocks() const;
    void addReport(const ReportRecord& report);
    std::vector<ReportRecord> reports() const;

private:
    bool exec(const char* sql) const;
    void loadRoles(PlayerRecord& record) const;

    sqlite3* db_ = nullptr;
    mutable std::recursive_mutex mutex_;
};

}  // namespace standin
