/*
 * Answers the game's HTTP requests for login, player data, role purchases, game results, time,
 * configuration and static files. The constructor fills the store and binds paths to handlers, and
 * start then opens the port. A login through socialAuth creates or finds the player and opens a
 * session, which later requests name in their client-session header and sessionPlayer turns back
 * into a player id. Handlers that change a player load a copy from the store, edit it and save it
 * while holding mutex_. The same mutex guards the seeded accounts, the static files, the
 * configuration text and the fixed time.
 */
#include "servers/GameServer.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>

namespace standin {

using nlohmann::json;

namespace {

// The picture staticFile returns for an avatar path that has no registered file of its own.
const unsigned char kAvatarPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0xfd, 0xd4, 0x9a, 0x73, 0x00, 0x00, 0x00, 0x10, 0x49,
    0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xdf, 0xc0, 0x00, 0x44, 0x0c, 0x10, 0x0a, 0x00, 0x2d, 0xee, 0x05, 0xfd,
    0x8b, 0x3f, 0x6e, 0x84, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// Shared by avatarUrl, defaultConfigText and staticFile. It has to stay below "/static/", because
// that route is what brings avatar requests to staticFile.
const char* kAvatarPrefix = "/static/avatar/";
// A failed purchase is still an HTTP 200; the client tells the outcome from the key, which repeats
// the error code.
const char* kNotEnoughCoins = R"({"-1":{"error_code":"-1"}})";
const char* kBuyRefused = R"({"-2":{"error_code":"-2"}})";

// Leading decimal number of a text; 0 when it has none.
long long leadingNumber(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

// Accepts an optional minus sign followed by at least one digit: "-5" and "007" pass, while "",
// "-", "+5" and " 5" fail. Callers check with this first because leadingNumber turns a text
// without a number into 0, which would look like a real value.
bool isDecimal(const std::string& text) {
    std::size_t i = (!text.empty() && text[0] == '-') ? 1 : 0;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    return true;
}

Reply jsonReply(const json& value) { return Reply{200, value.dump(), "application/json"}; }
// The HTTP status and the error_code in the body are separate: playerInfo reports an expired
// session as status 200 with code 401, buy as status 401 with code 401.
Reply errorReply(int status, int code, const std::string& message) {
    return Reply{status, json{{"error_code", code}, {"error", message}}.dump(), "application/json"};
}

// Wall-clock time since the Unix epoch; socialAuth divides it by 1000 because createTime is kept
// in seconds.
std::int64_t nowMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

json playerJson(const PlayerRecord& p) {
    // Starting from an explicit object makes a player without roles come out as {} and not as
    // null. Keys are role ids written as text.
    json roles = json::object();
    for (const auto& [id, expiry] : p.roles) roles[std::to_string(id)] = json{{"expiry", expiry}};
    return json{{"id", p.id},
                {"nickname", p.nickname},
                {"win", p.win},
                {"cur_straight", p.curStraight},
                {"max_straight", p.maxStraight},
                {"total", p.total},
                {"gold", p.gold},
                {"level", p.level},
                {"next_level_needed", p.nextLevelNeeded},
                {"next_level_experience", p.nextLevelExperience},
                {"attr", json{{"userPower", p.power}, {"matchCard", p.matchCard}}},
                {"roles", roles}};
}

}  // namespace

// The argument is moved into options_, so the other members must read options_ and not options.
// This needs options_ to be declared before store_ and http_ in the class, since members are
// initialised in declaration order.
GameServer::GameServer(GameServerOptions options)
    : options_(std::move(options)), store_(options_.databasePath), http_("game", options_.tls) {
    fixedTime_ = options_.serverTime;
    // Prices are filled in only for an empty catalogue, so one already in the database is kept.
    // Prices are texts, and role 1 costs nothing.
    if (store_.catalogue().empty()) {
        store_.setCatalogue({{1, "0"}, {2, "200"}, {3, "300"}, {4, "500"}, {5, "800"}, {6, "1000"}, {7, "1500"},
                             {8, "2000"}});
    }
    addStaticFile("/zt/vorlink/service/cn.html", "<html><body>服务条款</body></html>", "text/html; charset=utf-8");
    addStaticFile("/zt/vorlink/service/en.html", "<html><body>Terms of service</body></html>",
                  "text/html; charset=utf-8");

    // Turns a member function into a handler that calls it on this object. The handlers keep a
    // plain this pointer, so the object must stay at its address while http_ can still call them.
    auto bind = [this](Reply (GameServer::*fn)(const RecordedRequest&)) {
        return [this, fn](const RecordedRequest& r) { return (this->*fn)(r); };
    };
    http_.route("POST", "/api/user/oauth2_login", bind(&GameServer::socialAuth));
    http_.route("GET", "/api/game/clean/player", bind(&GameServer::playerInfo));
    http_.route("GET", "/api/game/clean/roles", bind(&GameServer::roles));
    http_.route("POST", "/api/game/clean/buy", bind(&GameServer::buy));
    http_.route("POST", "/api/game/clean/update_score", bind(&GameServer::updateScore));
    http_.route("GET", "/api/game/time", bind(&GameServer::serverTime));
    http_.route("POST", "/api/user/conversation/add", bind(&GameServer::block));
    http_.route("GET", "/api/game/report_offence", bind(&GameServer::report));
    http_.route("GET", "/ztstatic/vorlink/ilsar.conf", bind(&GameServer::config));
    // Added files are reachable only below these two prefixes. The configuration path begins with
    // "/ztstatic/", which "/zt/" does not match, so it needs its own route.
    http_.routePrefix("GET", "/static/", bind(&GameServer::staticFile));
    http_.routePrefix("GET", "/zt/", bind(&GameServer::staticFile));
}

// Stops the HTTP server before the members its handlers use are destroyed.
GameServer::~GameServer() { stop(); }

// When the store is not usable the port is not opened at all, and the caller gets false.
bool GameServer::start(int port) { return store_.ok() && http_.start(port); }
void GameServer::stop() { http_.stop(); }

std::string GameServer::hostAndPort() const { return "127.0.0.1:" + std::to_string(http_.port()); }

// Seeds the profile for a provider and code, for example "10:abc"; socialAuth builds the same key
// from the request. The profile is used only when that login first creates a player, so changing
// it later does not alter a stored one.
void GameServer::addSocialAccount(int which, const std::string& code, PlayerRecord profile) {
    std::lock_guard<std::mutex> lock(mutex_);
    accounts_[std::to_string(which) + ":" + code] = std::move(profile);
}

// From here on config sends this text unchanged in place of the generated one; an empty text
// counts as set too.
void GameServer::setConfigText(std::string text) {
    std::lock_guard<std::mutex> lock(mutex_);
    configText_ = std::move(text);
}

// Passing no value returns serverTime to the system clock.
void GameServer::setServerTime(std::optional<std::int64_t> milliseconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    fixedTime_ = milliseconds;
}

// Adding a path again replaces its content. The path must equal the request path exactly,
// including the leading slash.
void GameServer::addStaticFile(const std::string& path, std::string bytes, std::string contentType) {
    std::lock_guard<std::mutex> lock(mutex_);
    files_[path] = {std::move(bytes), std::move(contentType)};
}

std::string GameServer::avatarUrl(const std::string& playerId) const {
    return http_.baseUrl() + kAvatarPrefix + playerId + ".png";
}

// Wins needed to finish a level. The first row whose upper bound reaches the level applies, so the
// rows must stay in ascending order: level 3 gives 1, level 4 gives 2, level 21 gives 3, and
// levels from 50 on give 999.
int GameServer::levelExperience(int level) {
    struct Step {
        int upTo;
        int wins;
    };
    static const Step table[] = {{3, 1},   {7, 2},   {21, 3},  {27, 4},  {29, 5},  {31, 6},  {32, 7},
                                 {35, 8},  {38, 9},  {41, 10}, {43, 11}, {46, 12}, {49, 13}};
    for (const auto& s : table) {
        if (level <= s.upTo) return s.wins;
    }
    return 999;
}

// Empty when the header is missing or the store knows no such session. It does not take mutex_, so
// handlers may call it before or after locking.
std::optional<std::string> GameServer::sessionPlayer(const RecordedRequest& r) const {
    std::string session = r.header("client-session");
    if (session.empty()) return std::nullopt;
    return store_.playerOfSession(session);
}

Reply GameServer::socialAuth(const RecordedRequest& r) {
    // Refusals of the request itself go out as HTTP 200 with an error code in the body; only store
    // failures use status 500.
    if (r.header("app-id") != options_.appId) return errorReply(200, 403, "unknown app");
    std::string whichText = r.param("which");
    std::string code = r.param("code");
    int which = static_cast<int>(leadingNumber(whichText));
    if (which != 10 && which != 11 && which != 13) return errorReply(200, 1002, "unknown provider");
    if (code.empty()) return errorReply(200, 1001, "invalid code");

    // Held from the lookup to the creation, so that two simultaneous first logins with the same
    // code cannot both find nothing and both create a player.
    std::lock_guard<std::mutex> lock(mutex_);
    std::string key = whichText + ":" + code;
    std::string socialId = "sns-" + key;
    std::optional<PlayerRecord> player = store_.playerBySocialId(socialId);
    if (!player) {
        PlayerRecord seed;
        auto known = accounts_.find(key);
        if (known != accounts_.end()) {
            seed = known->second;
        } else {
            // An unknown code is not refused: it becomes a new player with the code as nickname
            // and the starting gold and power from the options.
            seed.nickname = code;
            seed.country = "US";
            seed.locale = "en";
            seed.gold = options_.startingGold;
            seed.power = std::to_string(options_.startingPower);
        }
        seed.socialId = socialId;
        if (seed.createTime == 0) seed.createTime = nowMilliseconds() / 1000;
        // The player has to be created before the fields below are filled, because they are built
        // from the id the store assigns. An empty id means the creation failed.
        player = store_.createPlayer(seed);
        if (player->id.empty()) return errorReply(500, 500, "store failed");
        bool changed = false;
        if (player->avatar.empty()) {
            player->avatar = avatarUrl(player->id);
            changed = true;
        }
        if (options_.assignAccounts && player->mobile.empty()) {
            // Pads the id with zeros to seven digits: id "42" gives "+15550000042". The size test
            // keeps the unsigned subtraction from wrapping round for ids longer than seven.
            player->mobile = "+1555" + std::string(player->id.size() < 7 ? 7 - player->id.size() : 0, '0') + player->id;
            changed = true;
        }
        if (options_.assignAccounts && player->account.empty()) {
            player->account = "player" + player->id;
            changed = true;
        }
        if (changed && !store_.savePlayer(*player)) return errorReply(500, 500, "store failed");
    }
    // Reached by new and returning players alike, so each successful login asks the store for a
    // session. An empty account is sent as null, and the message server address as a list of one.
    json reply{{"error_code", 0},
               {"session_id", store_.openSession(player->id)},
               {"id", player->id},
               {"nickname", player->nickname},
               {"mobile", player->mobile},
               {"sex", player->sex},
               {"avatar", player->avatar},
               {"countrycode", player->country},
               {"locale", player->locale},
               {"third_part_id", player->socialId},
               {"tcp_server", json::array({options_.messageServerAddress})},
               {"account", player->account.empty() ? json(nullptr) : json(player->account)},
               {"create_time", player->createTime}};
    return jsonReply(reply);
}

// The reply is a list holding the one player found, or an empty list for an unknown id.
Reply GameServer::playerInfo(const RecordedRequest& r) {
    if (!sessionPlayer(r)) return errorReply(200, 401, "session expired");
    std::optional<PlayerRecord> p = store_.player(r.param("id"));
    if (!p) return jsonReply(json::array());
    return jsonReply(json::array({playerJson(*p)}));
}

Reply GameServer::roles(const RecordedRequest&) {
    json list = json::array();
    for (const auto& e : store_.catalogue()) {
        list.push_back(json{{"id", e.id}, {"attr", json{{"price", e.price}}}});
    }
    return jsonReply(list);
}

Reply GameServer::buy(const RecordedRequest& r) {
    std::optional<std::string> id = sessionPlayer(r);
    if (!id) return errorReply(401, 401, "session expired");
    std::string roleText = r.param("roleId");
    // A role id that is not a number gets the same refusal as an unknown or already owned role.
    if (!isDecimal(roleText)) return Reply{200, kBuyRefused};
    int roleId = static_cast<int>(leadingNumber(roleText));

    // Covers the load, the checks and the save, so two purchases at once cannot both spend the
    // same gold or add the same role twice.
    std::lock_guard<std::mutex> lock(mutex_);
    std::optional<PlayerRecord> p = store_.player(*id);
    if (!p) return errorReply(401, 401, "session expired");
    // Stays empty when the catalogue has no such role, which leads to the refusal below; a price
    // of 0 is valid and must not be confused with that.
    std::optional<long long> price;
    for (const auto& e : store_.catalogue()) {
        if (e.id == roleId) price = leadingNumber(e.price);
    }
    if (r.hasParam("coins")) {
        std::string coins = r.param("coins");
        price = isDecimal(coins) && price ? std::optional<long long>(leadingNumber(coins)) : std::nullopt;
    }
    bool owned = false;
    for (const auto& role : p->roles) owned = owned || role.first == roleId;
    if (!price || *price < 0 || owned) return Reply{200, kBuyRefused};
    // Gold equal to the price is enough. With 250 gold, a role for 200 leaves 50, and one for 300
    // ends here with nothing changed.
    if (p->gold < *price) return Reply{200, kNotEnoughCoins};
    // The checks above put the price between 0 and the player's gold, so the balance cannot fall
    // below zero.
    p->gold -= static_cast<int>(*price);
    p->roles.emplace_back(roleId, "-1");
    if (!store_.savePlayer(*p)) return errorReply(500, 500, "store failed");
    // The new balance travels beside the role under the key "-100", as text: buying role 2 with
    // 250 gold returns "2" with its expiry and "-100" with gold "50".
    return jsonReply(json{{std::to_string(roleId), json{{"expiry", "-1"}}},
                          {"-100", json{{"gold", std::to_string(p->gold)}}}});
}

Reply GameServer::updateScore(const RecordedRequest& r) {
    std::optional<std::string> id = sessionPlayer(r);
    if (!id) return errorReply(401, 401, "session expired");
    std::string win = r.param("win");
    std::lock_guard<std::mutex> lock(mutex_);
    std::optional<PlayerRecord> p = store_.player(*id);
    if (!p) return errorReply(401, 401, "session expired");

    // This value reports no game: it overwrites gold, match cards and power with the values in
    // extraData, and leaves the win counters alone.
    if (win == "-1") {
        // The last argument turns parse exceptions off; malformed text gives a discarded value,
        // which is not an object and so fails the next test.
        json extra = json::parse(r.param("extraData"), nullptr, false);
        if (!extra.is_object()) return errorReply(400, 400, "bad extraData");
        // All three members are checked before one is assigned. Each may be absent, but if present
        // must be a decimal number in a string: "100" passes, a bare 100 is refused.
        for (const char* key : {"gold", "matchCard", "userPower"}) {
            if (extra.contains(key) && !(extra[key].is_string() && isDecimal(extra[key].get<std::string>()))) {
                return errorReply(400, 400, std::string("bad ") + key);
            }
        }
        if (extra.contains("gold")) p->gold = static_cast<int>(leadingNumber(extra["gold"].get<std::string>()));
        if (extra.contains("matchCard")) p->matchCard = extra["matchCard"].get<std::string>();
        if (extra.contains("userPower")) p->power = extra["userPower"].get<std::string>();
    } else if (win == "2") {
        // The streak is raised first, so the maximum and the gold bonus below already count this
        // win.
        p->win += 1;
        p->curStraight += 1;
        if (p->maxStraight < p->curStraight) p->maxStraight = p->curStraight;
        p->total += 1;
        // nextLevelNeeded counts down the wins left. At level 3 with 1 left, a win moves the
        // player to level 4 and sets both counters to levelExperience(4), which is 2.
        if (--p->nextLevelNeeded == 0) {
            p->level += 1;
            p->nextLevelExperience = levelExperience(p->level);
            p->nextLevelNeeded = p->nextLevelExperience;
        }
        // A win pays 5 gold, 7 from the sixth win in a row and 8 from the twelfth.
        p->gold += 5 + (p->curStraight >= 12 ? 3 : p->curStraight >= 6 ? 2 : 0);
    } else if (win == "0") {
        // Only this result ends the streak; "1" below counts the game and pays 3 gold but leaves
        // the streak as it was.
        p->curStraight = 0;
        p->total += 1;
        p->gold += 2;
    } else if (win == "1") {
        p->total += 1;
        p->gold += 3;
    } else {
        return errorReply(400, 400, "bad win");
    }
    // The branches above changed only the local copy, so the error returns before this point leave
    // the stored player untouched.
    if (!store_.savePlayer(*p)) return errorReply(500, 500, "store failed");
    return jsonReply(json{{"error_code", 0},
                          {"win", p->win},
                          {"cur_straight", p->curStraight},
                          {"max_straight", p->maxStraight},
                          {"total", p->total},
                          {"level", p->level},
                          {"next_level_needed", p->nextLevelNeeded},
                          {"next_level_experience", p->nextLevelExperience},
                          {"cur_coins", p->gold}});
}

Reply GameServer::serverTime(const RecordedRequest&) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Milliseconds as a decimal text, not a JSON number.
    return jsonReply(json{{"time", std::to_string(fixedTime_ ? *fixedTime_ : nowMilliseconds())}});
}

Reply GameServer::block(const RecordedRequest& r) {
    // Without a valid session the block is still recorded, with an empty player id; report does
    // the same.
    store_.addBlock(BlockRecord{sessionPlayer(r).value_or(""), r.param("entity_id"), r.param("type")});
    return jsonReply(json{{"error_code", 0}});
}

Reply GameServer::report(const RecordedRequest& r) {
    store_.addReport(ReportRecord{sessionPlayer(r).value_or(""), r.param("uid"), r.param("desc")});
    return jsonReply(json{{"error_code", 0}});
}

Reply GameServer::config(const RecordedRequest&) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The default text is built anew for each request, so its links carry the base URL http_ has
    // at that moment.
    return Reply{200, configText_ ? *configText_ : defaultConfigText(options_.recordedVideos, http_.baseUrl()),
                 "application/json"};
}

Reply GameServer::staticFile(const RecordedRequest& r) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Registered files are looked up first, so adding one under an avatar path replaces the
    // built-in picture for that path.
    auto it = files_.find(r.path);
    if (it != files_.end()) return Reply{200, it->second.first, it->second.second};
    if (r.path.rfind(kAvatarPrefix, 0) == 0) {
        // The length is passed explicitly because the table contains zero bytes; a string made
        // from the pointer alone would end at the first one.
        return Reply{200, std::string(reinterpret_cast<const char*>(kAvatarPng), sizeof kAvatarPng), "image/png"};
    }
    return Reply{404, "not found", "text/plain"};
}

std::string GameServer::defaultConfigText(int recordedVideos, const std::string& baseUrl) {
    // The doubled braces matter: {{"android", "off"}} becomes an object with one member, whereas
    // single braces would give a list of two texts.
    json placement{{"onoff", {{"android", "off"}}}, {"frequent", 0}, {"filter", {{"gender", 0}, {"country", ""}}}};
    // Members of a video are all texts.
    json videos = json::array();
    // Numbering starts at 1, and the figures vary with it: video 5 gets level 2, win 50, coin 225
    // and mask 3. Its mp4 must be registered with addStaticFile or the link returns 404, while its
    // avatar falls back to the built-in picture.
    for (int i = 1; i <= recordedVideos; ++i) {
        const std::string n = std::to_string(i);
        videos.push_back(json{{"index", n},
                              {"name", "Recorded " + n},
                              {"gender", "1"},
                              {"city", "Springfield"},
                              {"country", "US"},
                              {"lat", "40.7128"},
                              {"lon", "-74.0060"},
                              {"level", std::to_string(2 + i % 5)},
                              {"win", std::to_string(10 * i)},
                              {"coin", std::to_string(100 + 25 * i)},
                              {"mask", std::to_string(1 + i % 3)},
                              {"url", baseUrl + "/static/video/" + n + ".mp4"},
                              {"avatar", baseUrl + kAvatarPrefix + "video" + n + ".png"}});
    }
    // Without recorded videos the random video section is switched off and its list is empty; with
    // at least one it is on, both frequencies drop to 1 and the gender filter becomes -1.
    const bool bots = recordedVideos > 0;
    json config{
        {"ad_config",
         {{"onoff", {{"android", "off"}}},
          {"ad_banner_top", placement},
          {"ad_interstitial", placement},
          {"ad_priority", json::array({json{{"type", 1}, {"order", "admob"}, {"order_country", json::object()}}})}}},
        {"random_video_config",
         {{"onoff", {{"android", bots ? "on" : "off"}}},
          {"frequent_init", bots ? 1 : 3},
          {"frequent_normal", bots ? 1 : 5},
          {"filter", {{"gender", bots ? -1 : 0}, {"country", ""}}},
          {"videos", videos}}},
        {"bbs_config", {{"onoff", {{"android", "off"}}}, {"popup", "off"}, {"version", "1"}, {"urls", json::object()}}},
        {"lucky_box_config", {{"countdown", 30}}},
        {"unlock_config", {{"id", json::array()}}},
        {"random_btn_config", {{"onoff", {{"android", "on"}}}, {"filter", {{"gender", -1}, {"country", ""}}}}}};
    return config.dump(2);
}

}  // namespace standin
