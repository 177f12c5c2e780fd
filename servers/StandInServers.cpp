#include "servers/StandInServers.h"

namespace standin {

namespace {

// "CALL <to> <signal> <type>" from a phone reaches <to> as "CALL <from> <signal> <type>".
void relayCallLine(MessageServer& server, const std::string& from, const std::string& line) {
    if (from.empty() || line.compare(0, 5, "CALL ") != 0) return;
    const std::size_t toEnd = line.find(' ', 5);
    if (toEnd == std::string::npos || toEnd == 5) return;
    const std::string to = line.substr(5, toEnd - 5);
    server.sendLine(to, "CALL " + from + line.substr(toEnd));
}

}  // namespace

StandInServers::StandInServers(StandInOptions options)
    : options_(options),
      game_(options.game),
      match_(options.game.appId),
      pairing_([this](const std::string& user, const std::string& notice) { message_.sendSystemMessage(user, notice); },
               [this](const std::string& user) -> std::optional<int> {
                   auto player = game_.store().player(user);
                   return player ? std::optional<int>(player->sex) : std::nullopt;
               }) {}

StandInServers::~StandInServers() { stop(); }

bool StandInServers::start() {
    message_.setSessionCheck([this](const std::string& userId, const std::string& session) {
        return game_.store().playerOfSession(session) == userId;
    });
    message_.setLineHandler(
        [this](const std::string& from, const std::string& line) { relayCallLine(message_, from, line); });
    match_.setSearchListener([this](const MatchSearch& search) { pairing_.onSearch(search); });
    if (!message_.start(options_.messagePort)) return false;
    // Unless the options name another message server.
    if (options_.game.messageServerAddress == GameServerOptions{}.messageServerAddress) {
        game_.setMessageServerAddress(message_.hostAndPort());
    }
    if (game_.start(options_.gamePort) && match_.start(options_.matchPort) && ip_.start(options_.ipPort)) {
        return true;
    }
    stop();
    return false;
}

void StandInServers::stop() {
    ip_.stop();
    match_.stop();
    game_.stop();
    message_.stop();
}

std::string StandInServers::settingsText() const {
    return "game_api_host=" + game_.hostAndPort() + "\n" + "match_host=" + match_.hostAndPort() + "\n" +
           "ip_lookup_host=" + ip_.hostAndPort() + "\n";
}

void StandInServers::reset() {
    for (LoopbackHttpServer* s : {&game_.http(), &match_.http(), &ip_.http()}) {
        s->clearScripts();
        s->clearRequests();
    }
}

}  // namespace standin
