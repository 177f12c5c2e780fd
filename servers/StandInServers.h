#pragma once
// The stand-in servers of one test or one headless-phone run: the game server
// (HTTPS when given a TLS identity), the match server and the IP place lookup
// (HTTP), each on 127.0.0.1 on its own port.
//
//   standin::StandInServers servers(options);
//   servers.start();                       // free ports unless options name some
//   servers.game().http().script("GET", "/api/game/time", standin::Script::reply(500));
//   ... servers.settingsText() tells the client where they are ...
//   servers.stop();                        // also done by the destructor
#include "servers/GameServer.h"
#include "servers/IpLookupServer.h"
#include "servers/MatchPairing.h"
#include "servers/MatchServer.h"
#include "servers/MessageServer.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace standin {

// The video calls the message server has carried: a "call" line opens one
// between two users, "reject", "hangup" and "lost" close it.
class CallBook {
public:
    void onLine(const std::string& from, const std::string& to, const std::string& signal, int type);
    // The other users of the user's calls, with the call types; those calls are closed.
    std::vector<std::pair<std::string, int>> takeCallsOf(const std::string& user);
    std::size_t size() const;

private:
    mutable std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, int> calls_;  // users in byte order → call type
};

struct StandInOptions {
    GameServerOptions game;
    int gamePort = 0;  // 0: a free port
    int matchPort = 0;
    int ipPort = 0;
    int messagePort = 0;
};

class StandInServers {
public:
    explicit StandInServers(StandInOptions options = {});
    ~StandInServers();

    // Starts all servers; on failure the ones started are stopped again.
    bool start();
    void stop();

    GameServer& game() { return game_; }
    MatchServer& match() { return match_; }
    IpLookupServer& ip() { return ip_; }
    // The message server; the game server's log-in replies name it, and it
    // accepts the sessions that the game server opened.
    MessageServer& message() { return message_; }
    // Pairs the match server's searches; the notices go out as system messages.
    MatchPairing& pairing() { return pairing_; }
    // The calls open on the message server; when a phone's connection closes,
    // the other side of each of its calls gets "CALL <user> lost <type>".
    CallBook& calls() { return calls_; }

    // The client's host settings that reach these servers, one "key=value"
    // line each: game_api_host, match_host, ip_lookup_host.
    std::string settingsText() const;
    // Every route script and request log emptied.
    void reset();

private:
    StandInOptions options_;
    GameServer game_;
    MatchServer match_;
    IpLookupServer ip_;
    MessageServer message_;
    MatchPairing pairing_;
    CallBook calls_;
};

}  // namespace standin
