#include "servers/StandInServers.h"

namespace standin {

StandInServers::StandInServers(StandInOptions options)
    : options_(options), game_(options.game), match_(options.game.appId) {}

StandInServers::~StandInServers() { stop(); }

bool StandInServers::start() {
    message_.setSessionCheck([this](const std::string& userId, const std::string& session) {
        return game_.store().playerOfSession(session) == userId;
    });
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
