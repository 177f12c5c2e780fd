#pragma once
// The stand-in game server: social authorization, player data, character
// catalogue, buying, score and data uploads, server time, block, report, the
// remote configuration file and static files (avatars, terms pages).
//
// Player state lives in a PlayerStore, so a purchase, an upload or a score
// changes what the next player request returns. Replies carry the members
// the client reads, in the same JSON forms (integers versus decimal texts).
#include "servers/LoopbackHttpServer.h"
#include "servers/PlayerStore.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace standin {

struct GameServerOptions {
    TlsIdentity tls;                  // empty: plain HTTP (only for tooling without a CA)
    std::string databasePath = ":memory:";
    std::string messageServerAddress = "127.0.0.1:0";  // "tcp_server" of the log-in reply
    int startingGold = 100;           // coins of a new player
    int startingPower = 5;            // power of a new player
    std::string appId = "3100";       // the "app-id:" and appId values accepted
    // A new player gets a mobile number and an account name where its profile
    // has none, as a real account has after its first log-in (so a phone keeps it).
    bool assignAccounts = true;
    // Recorded opponent videos the default remote configuration offers (then
    // switched on, due from the first random match).
    int recordedVideos = 0;
    std::optional<std::int64_t> serverTime;  // the "time" reply (ms since 1970); unset: the clock
};

class GameServer {
public:
    explicit GameServer(GameServerOptions options = {});
    ~GameServer();

    bool start(int port = 0);
    void stop();
    LoopbackHttpServer& http() { return http_; }
    PlayerStore& store() { return store_; }
    // "127.0.0.1:PORT", the value of the host setting that reaches this server.
    std::string hostAndPort() const;
    // The "tcp_server" address of log-in replies; set before start().
    void setMessageServerAddress(const std::string& address) { options_.messageServerAddress = address; }

    // The account that the authorization code `code` of provider `which`
    // logs in to; made from `profile` the first time that code is seen. An
    // unknown code makes a new player named after the code.
    void addSocialAccount(int which, const std::string& code, PlayerRecord profile);

    // The remote configuration file's text (a default file is served otherwise).
    void setConfigText(std::string text);
    // The configuration served when none is set; video and avatar URLs start with baseUrl.
    static std::string defaultConfigText(int recordedVideos = 0, const std::string& baseUrl = "");
    // Fixes the "time" reply (milliseconds since 1970); nullopt uses the clock.
    void setServerTime(std::optional<std::int64_t> milliseconds);
    // A file served under GET path (paths under "/static/" and "/zt/").
    void addStaticFile(const std::string& path, std::string bytes, std::string contentType);
    // URL of the avatar picture served for a player.
    std::string avatarUrl(const std::string& playerId) const;

    // Wins a level requires (the client's level table).
    static int levelExperience(int level);

private:
    Reply socialAuth(const RecordedRequest& r);
    Reply playerInfo(const RecordedRequest& r);
    Reply roles(const RecordedRequest& r);
    Reply buy(const RecordedRequest& r);
    Reply updateScore(const RecordedRequest& r);
    Reply serverTime(const RecordedRequest& r);
    Reply block(const RecordedRequest& r);
    Reply report(const RecordedRequest& r);
    Reply config(const RecordedRequest& r);
    Reply staticFile(const RecordedRequest& r);
    std::optional<std::string> sessionPlayer(const RecordedRequest& r) const;

    GameServerOptions options_;
    PlayerStore store_;
    LoopbackHttpServer http_;

    std::mutex mutex_;  // read-modify-write of players; the fields below
    std::map<std::string, PlayerRecord> accounts_;
    std::optional<std::string> configText_;
    std::optional<std::int64_t> fixedTime_;
    std::map<std::string, std::pair<std::string, std::string>> files_;
};

}  // namespace standin
