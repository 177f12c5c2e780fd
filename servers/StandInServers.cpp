/*
 * Wires the game, match, IP lookup and message servers into one set and keeps track of open video
 * calls. Log-ins on the message server are checked against the game server's sessions, searches on
 * the match server go to the pairing, and the pairing's notices leave through the message server.
 * CALL lines pass through relayCallLine, which updates the CallBook before sending them on, and a
 * closed connection empties the user's entries there. The handlers capture this, so the destructor
 * stops the servers before the members go.
 */
#include "servers/StandInServers.h"

#include <cstdlib>

namespace standin {

void CallBook::onLine(const std::string& from, const std::string& to, const std::string& signal, int type) {
    // The smaller id goes first, so a call from "b" to "a" and a hangup from "a" to "b" meet at
    // the same key ("a", "b").
    const auto key = from < to ? std::make_pair(from, to) : std::make_pair(to, from);
    std::lock_guard<std::mutex> lock(mutex_);
    if (signal == "call") {
        // emplace leaves an existing entry alone: a repeated "call" between the same two users
        // keeps the first type.
        calls_.emplace(key, type);
    } else if (signal == "reject" || signal == "hangup" || signal == "lost") {
        calls_.erase(key);
    }
}

std::vector<std::pair<std::string, int>> CallBook::takeCallsOf(const std::string& user) {
    std::vector<std::pair<std::string, int>> out;
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = calls_.begin(); it != calls_.end();) {
        if (it->first.first == user || it->first.second == user) {
            // Picks the other end of the pair. With calls (3, 7) and (2, 3), user 3 gets 7 and 2.
            out.emplace_back(it->first.first == user ? it->first.second : it->first.first, it->second);
            it = calls_.erase(it);
        } else {
            ++it;
        }
    }
    return out;
}

std::size_t CallBook::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_.size();
}

namespace {

// "CALL <to> <signal> <type>" from a phone reaches <to> as "CALL <from> <signal> <type>".
void relayCallLine(MessageServer& server, CallBook& book, const std::string& from, const std::string& line) {
    // An empty sender is dropped, as the relayed line would name nobody to answer.
    if (from.empty() || line.compare(0, 5, "CALL ") != 0) return;
    const std::size_t toEnd = line.find(' ', 5);
    // No space after the receiver means no signal, and a space at index 5 means an empty receiver;
    // neither is relayed.
    if (toEnd == std::string::npos || toEnd == 5) return;
    const std::string to = line.substr(5, toEnd - 5);
    const std::size_t signalEnd = line.find(' ', toEnd + 1);
    if (signalEnd != std::string::npos) {
        const std::string signal = line.substr(toEnd + 1, signalEnd - toEnd - 1);
        // A line without a type skips the book but is still relayed. atoi makes a type that is not
        // a number 0.
        book.onLine(from, to, signal, std::atoi(line.c_str() + signalEnd + 1));
    }
    // The rest of the line is copied as it came: "CALL 7 call 1" from 3 has toEnd 6 and reaches 7
    // as "CALL 3 call 1".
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
        // An unknown session yields an empty optional, which equals no user id, so it is refused.
        return game_.store().playerOfSession(session) == userId;
    });
    message_.setLineHandler(
        [this](const std::string& from, const std::string& line) { relayCallLine(message_, calls_, from, line); });
    // A phone that vanishes ends its calls: the other side hears that the line was lost.
    message_.setDisconnectHandler([this](const std::string& user) {
        // The calls are already removed and the book's lock released before anything is sent. When
        // 3 vanishes from a type 1 call with 7, 7 gets "CALL 3 lost 1", and a later disconnect of
        // 7 sends nothing back to 3.
        for (const auto& [other, type] : calls_.takeCallsOf(user)) {
            message_.sendLine(other, "CALL " + user + " lost " + std::to_string(type));
        }
    });
    match_.setSearchListener([this](const MatchSearch& search) { pairing_.onSearch(search); });
    // The message server starts first because its address, possibly on a free port, has to be
    // handed to the game server before that one starts.
    if (!message_.start(options_.messagePort)) return false;
    // Unless the options name another message server.
    if (options_.game.messageServerAddress == GameServerOptions{}.messageServerAddress) {
        game_.setMessageServerAddress(message_.hostAndPort());
    }
    if (game_.start(options_.gamePort) && match_.start(options_.matchPort) && ip_.start(options_.ipPort)) {
        return true;
    }
    // The && chain ends at the first failure, so this also calls stop() on servers that were not
    // started, and the destructor calls it once more.
    stop();
    return false;
}

void StandInServers::stop() {
    // The reverse of the starting order: the message server, which the others' notices go through,
    // ends last.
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
    // Covers the three HTTP servers; the message server and the call book are not touched.
    for (LoopbackHttpServer* s : {&game_.http(), &match_.http(), &ip_.http()}) {
        s->clearScripts();
        s->clearRequests();
    }
}

}  // namespace standin
