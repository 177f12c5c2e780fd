/*
 * Keeps players, their roles, sessions, the catalogue, blocks and reports in one SQLite database.
 * Public methods take mutex_, prepare a Statement, bind its values and copy the rows out, so
 * callers get values and no open cursors. The mutex is recursive because createPlayer and
 * playerBySocialId call other locking methods. A player's row and its owned_roles rows belong
 * together: player() reads both, and savePlayer() rewrites both in one transaction. The
 * constructor must open the file and run the schema before the other methods can work.
 */
#include "servers/PlayerStore.h"

#include <sqlite3.h>

#include <random>

namespace standin {

namespace {

// Runs at every opening; IF NOT EXISTS leaves existing tables and rows alone. The index on
// social_id is partial, so many players may have an empty social id while a filled one stays
// unique. In owned_roles, seq keeps the order of the role list.
const char* kSchema = R"sql(
PRAGMA journal_mode = WAL;
CREATE TABLE IF NOT EXISTS players (
  id TEXT PRIMARY KEY,
  social_id TEXT,
  nickname TEXT NOT NULL DEFAULT '',
  mobile TEXT NOT NULL DEFAULT '',
  sex INTEGER NOT NULL DEFAULT 0,
  avatar TEXT NOT NULL DEFAULT '',
  country TEXT NOT NULL DEFAULT '',
  locale TEXT NOT NULL DEFAULT '',
  account TEXT NOT NULL DEFAULT '',
  create_time INTEGER NOT NULL DEFAULT 0,
  win INTEGER NOT NULL DEFAULT 0,
  cur_straight INTEGER NOT NULL DEFAULT 0,
  max_straight INTEGER NOT NULL DEFAULT 0,
  total INTEGER NOT NULL DEFAULT 0,
  gold INTEGER NOT NULL DEFAULT 0,
  level INTEGER NOT NULL DEFAULT 1,
  next_level_needed INTEGER NOT NULL DEFAULT 1,
  next_level_experience INTEGER NOT NULL DEFAULT 1,
  power TEXT NOT NULL DEFAULT '5',
  match_card TEXT NOT NULL DEFAULT '0');
CREATE UNIQUE INDEX IF NOT EXISTS players_social ON players(social_id) WHERE social_id <> '';
CREATE TABLE IF NOT EXISTS owned_roles (
  player_id TEXT NOT NULL, role_id INTEGER NOT NULL, expiry TEXT NOT NULL, seq INTEGER NOT NULL,
  PRIMARY KEY (player_id, role_id));
CREATE TABLE IF NOT EXISTS sessions (session TEXT PRIMARY KEY, player_id TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS catalogue (pos INTEGER PRIMARY KEY, id INTEGER NOT NULL, price TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS blocks (player_id TEXT, entity_id TEXT, type TEXT);
CREATE TABLE IF NOT EXISTS reports (player_id TEXT, uid TEXT, descr TEXT);
)sql";

// A prepared statement with bound parameters.
class Statement {
public:
    // If the SQL does not compile, stmt_ stays null, and step() and run() then return false.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int i, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite copy the text at once, so a temporary string may be bound.
        // Parameters count from 1, result columns from 0.
        sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int i, std::int64_t v) {
        sqlite3_bind_int64(stmt_, i, v);
        return *this;
    }
    Statement& bind(int i, int v) { return bind(i, static_cast<std::int64_t>(v)); }
    // True while there is a row to read; the end of the rows and an error both give false.
    bool step() { return stmt_ && sqlite3_step(stmt_) == SQLITE_ROW; }
    // For statements that return no rows: true only when the statement ran to its end, so a broken
    // constraint gives false.
    bool run() { return stmt_ && sqlite3_step(stmt_) == SQLITE_DONE; }
    std::string text(int col) const {
        const unsigned char* p = sqlite3_column_text(stmt_, col);
        // A NULL column becomes an empty string. The length comes from SQLite, so text with a zero
        // byte inside is not cut short.
        return p ? std::string(reinterpret_cast<const char*>(p), sqlite3_column_bytes(stmt_, col)) : std::string();
    }
    std::int64_t int64(int col) const { return sqlite3_column_int64(stmt_, col); }
    int int32(int col) const { return sqlite3_column_int(stmt_, col); }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// The order is a contract: readPlayer reads by position, and createPlayer and savePlayer bind
// position plus one. For example, power is column 18 here and parameter ?19 there. A new column
// has to be added in all these places.
const char* kPlayerColumns =
    "id, social_id, nickname, mobile, sex, avatar, country, locale, account, create_time, win, cur_straight, "
    "max_straight, total, gold, level, next_level_needed, next_level_experience, power, match_card";

// The statement must stand on a row selected with kPlayerColumns.
PlayerRecord readPlayer(const Statement& s) {
    PlayerRecord p;
    p.id = s.text(0);
    p.socialId = s.text(1);
    p.nickname = s.text(2);
    p.mobile = s.text(3);
    p.sex = s.int32(4);
    p.avatar = s.text(5);
    p.country = s.text(6);
    p.locale = s.text(7);
    p.account = s.text(8);
    p.createTime = s.int64(9);
    p.win = s.int32(10);
    p.curStraight = s.int32(11);
    p.maxStraight = s.int32(12);
    p.total = s.int32(13);
    p.gold = s.int32(14);
    p.level = s.int32(15);
    p.nextLevelNeeded = s.int32(16);
    p.nextLevelExperience = s.int32(17);
    p.power = s.text(18);
    p.matchCard = s.text(19);
    return p;
}

}  // namespace

// FULLMUTEX makes SQLite serialise calls on this connection. The handle is closed on failure too,
// since a failed open can still leave one; db_ is then null and exec() returns false.
PlayerStore::PlayerStore(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK ||
        !exec(kSchema)) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

PlayerStore::~PlayerStore() { sqlite3_close(db_); }

bool PlayerStore::exec(const char* sql) const {
    return db_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Inserts the row, lets savePlayer add the roles, which the INSERT does not cover, and returns the
// record as read back. If the INSERT fails, for example on an id or social id already in use, the
// result is a default record.
PlayerRecord PlayerStore::createPlayer(PlayerRecord seed) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (seed.id.empty()) {
        // The next id is one above the highest numeric id: 10001 and 10007 give 10008, and an
        // empty table gives 10001. The 10000 is only a start value, not a minimum: a table holding
        // just "5" gives 6.
        Statement next(db_, "SELECT COALESCE(MAX(CAST(id AS INTEGER)), 10000) + 1 FROM players");
        seed.id = next.step() ? std::to_string(next.int64(0)) : "10001";
    }
    std::string sql = std::string("INSERT INTO players (") + kPlayerColumns +
                      ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, "
                      "?19, ?20)";
    Statement ins(db_, sql.c_str());
    ins.bind(1, seed.id).bind(2, seed.socialId).bind(3, seed.nickname).bind(4, seed.mobile).bind(5, seed.sex);
    ins.bind(6, seed.avatar).bind(7, seed.country).bind(8, seed.locale).bind(9, seed.account);
    ins.bind(10, seed.createTime).bind(11, seed.win).bind(12, seed.curStraight).bind(13, seed.maxStraight);
    ins.bind(14, seed.total).bind(15, seed.gold).bind(16, seed.level).bind(17, seed.nextLevelNeeded);
    ins.bind(18, seed.nextLevelExperience).bind(19, seed.power).bind(20, seed.matchCard);
    if (!ins.run()) return {};
    savePlayer(seed);
    return *player(seed.id);
}

// Takes no lock of its own; player() calls it with mutex_ held. Roles already in the record are
// dropped first.
void PlayerStore::loadRoles(PlayerRecord& record) const {
    Statement s(db_, "SELECT role_id, expiry FROM owned_roles WHERE player_id = ?1 ORDER BY seq");
    s.bind(1, record.id);
    record.roles.clear();
    while (s.step()) record.roles.emplace_back(s.int32(0), s.text(1));
}

std::optional<PlayerRecord> PlayerStore::player(const std::string& id) const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    std::string sql = std::string("SELECT ") + kPlayerColumns + " FROM players WHERE id = ?1";
    Statement s(db_, sql.c_str());
    s.bind(1, id);
    if (!s.step()) return std::nullopt;
    PlayerRecord p = readPlayer(s);
    loadRoles(p);
    return p;
}

std::optional<PlayerRecord> PlayerStore::playerBySocialId(const std::string& socialId) const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Several players may have an empty social id, so it identifies nobody.
    if (socialId.empty()) return std::nullopt;
    Statement s(db_, "SELECT id FROM players WHERE social_id = ?1");
    s.bind(1, socialId);
    if (!s.step()) return std::nullopt;
    return player(s.text(0));
}

// Updates an existing player and replaces the whole role list, all or nothing. SQLite refuses a
// BEGIN inside a transaction, so this must not be called while one is open.
bool PlayerStore::savePlayer(const PlayerRecord& p) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    exec("BEGIN");
    Statement up(db_,
                 "UPDATE players SET social_id = ?2, nickname = ?3, mobile = ?4, sex = ?5, avatar = ?6, country = ?7, "
                 "locale = ?8, account = ?9, create_time = ?10, win = ?11, cur_straight = ?12, max_straight = ?13, "
                 "total = ?14, gold = ?15, level = ?16, next_level_needed = ?17, next_level_experience = ?18, "
                 "power = ?19, match_card = ?20 WHERE id = ?1");
    up.bind(1, p.id).bind(2, p.socialId).bind(3, p.nickname).bind(4, p.mobile).bind(5, p.sex);
    up.bind(6, p.avatar).bind(7, p.country).bind(8, p.locale).bind(9, p.account);
    up.bind(10, p.createTime).bind(11, p.win).bind(12, p.curStraight).bind(13, p.maxStraight);
    up.bind(14, p.total).bind(15, p.gold).bind(16, p.level).bind(17, p.nextLevelNeeded);
    up.bind(18, p.nextLevelExperience).bind(19, p.power).bind(20, p.matchCard);
    // An unknown id is no SQL error but changes 0 rows, so the count tells it apart. It must be
    // read before the DELETE below, which sets a new count.
    bool ok = up.run() && sqlite3_changes(db_) == 1;
    Statement del(db_, "DELETE FROM owned_roles WHERE player_id = ?1");
    del.bind(1, p.id);
    // run() stands first so that it executes even if ok is already false; one failed step is
    // enough for the ROLLBACK.
    ok = del.run() && ok;
    int seq = 0;
    for (const auto& [role, expiry] : p.roles) {
        // A role listed twice keeps its last entry and place: 7, 9, 7 get seq 0, 1, 2, and the
        // second 7 replaces the first, so 9 then 7 is read back.
        Statement ins(db_, "INSERT OR REPLACE INTO owned_roles (player_id, role_id, expiry, seq) VALUES (?1, ?2, ?3, ?4)");
        ins.bind(1, p.id).bind(2, role).bind(3, expiry).bind(4, seq++);
        ok = ins.run() && ok;
    }
    exec(ok ? "COMMIT" : "ROLLBACK");
    return ok;
}

std::vector<std::string> PlayerStore::playerIds() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Ids are text, so the cast puts "9" before "10". Ids that do not start with a number cast to
    // 0, and the second key orders equal ones.
    Statement s(db_, "SELECT id FROM players ORDER BY CAST(id AS INTEGER), id");
    std::vector<std::string> ids;
    while (s.step()) ids.push_back(s.text(0));
    return ids;
}

// Makes 32 random hex digits, four bits from each draw. A player may hold several sessions at
// once, since only the session text is the key. An empty string means that the INSERT failed.
std::string PlayerStore::openSession(const std::string& playerId) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    static const char* hex = "0123456789abcdef";
    std::random_device device;
    std::string session;
    for (int i = 0; i < 32; ++i) session.push_back(hex[device() % 16]);
    Statement ins(db_, "INSERT INTO sessions (session, player_id) VALUES (?1, ?2)");
    ins.bind(1, session).bind(2, playerId);
    return ins.run() ? session : std::string();
}

std::optional<std::string> PlayerStore::playerOfSession(const std::string& session) const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Statement s(db_, "SELECT player_id FROM sessions WHERE session = ?1");
    s.bind(1, session);
    if (!s.step()) return std::nullopt;
    return s.text(0);
}

// Ends every session of the player; having none is fine.
void PlayerStore::closeSessions(const std::string& playerId) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Statement del(db_, "DELETE FROM sessions WHERE player_id = ?1");
    del.bind(1, playerId);
    del.run();
}

std::vector<CatalogueEntry> PlayerStore::catalogue() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Statement s(db_, "SELECT id, price FROM catalogue ORDER BY pos");
    std::vector<CatalogueEntry> out;
    while (s.step()) out.push_back(CatalogueEntry{s.int32(0), s.text(1)});
    return out;
}

// Replaces the whole list in one transaction, so another connection to the file sees the old list
// until COMMIT. pos counts from 0 and keeps the given order; as it is the key, the same id may
// appear twice.
void PlayerStore::setCatalogue(const std::vector<CatalogueEntry>& entries) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    exec("BEGIN");
    exec("DELETE FROM catalogue");
    int pos = 0;
    for (const auto& e : entries) {
        Statement ins(db_, "INSERT INTO catalogue (pos, id, price) VALUES (?1, ?2, ?3)");
        ins.bind(1, pos++).bind(2, e.id).bind(3, e.price);
        ins.run();
    }
    exec("COMMIT");
}

// The table has no unique key, so the same block added twice gives two rows.
void PlayerStore::addBlock(const BlockRecord& b) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Statement ins(db_, "INSERT INTO blocks (player_id, entity_id, type) VALUES (?1, ?2, ?3)");
    ins.bind(1, b.playerId).bind(2, b.entityId).bind(3, b.type);
    ins.run();
}

std::vector<BlockRecord> PlayerStore::blocks() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Rows are only added here, so rowid order is the order of arrival.
    Statement s(db_, "SELECT player_id, entity_id, type FROM blocks ORDER BY rowid");
    std::vector<BlockRecord> out;
    while (s.step()) out.push_back(BlockRecord{s.text(0), s.text(1), s.text(2)});
    return out;
}

void PlayerStore::addReport(const ReportRecord& r) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // The desc field goes to a column named descr, because DESC is an SQL keyword and would not
    // parse as a bare column name.
    Statement ins(db_, "INSERT INTO reports (player_id, uid, descr) VALUES (?1, ?2, ?3)");
    ins.bind(1, r.playerId).bind(2, r.uid).bind(3, r.desc);
    ins.run();
}

std::vector<ReportRecord> PlayerStore::reports() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Statement s(db_, "SELECT player_id, uid, descr FROM reports ORDER BY rowid");
    std::vector<ReportRecord> out;
    while (s.step()) out.push_back(ReportRecord{s.text(0), s.text(1), s.text(2)});
    return out;
}

}  // namespace standin
