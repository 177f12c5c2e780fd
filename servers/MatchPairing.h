#pragma once
// Pairs the match server's waiting searches: two searches with the same word
// (empty for a random match) whose conditions each accept the other player
// become a match, and both players are sent the "game_random_match" notice.
//
//   MatchPairing pairing(sendNotice, sexOfPlayer);
//   matchServer.setSearchListener([&](const MatchSearch& s) { pairing.onSearch(s); });
//
// Thread-safe; the sink is called outside the lock.
#include "servers/MatchServer.h"

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace standin {

class MatchPairing {
public:
    // Delivers a notice text to one player (the message server's system message).
    using NoticeSink = std::function<void(const std::string& userId, const std::string& notice)>;
    // A player's sex (1 female), or none when unknown; a condition never accepts an unknown sex.
    using SexLookup = std::function<std::optional<int>(const std::string& userId)>;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    MatchPairing(NoticeSink sink, SexLookup sexOf);

    // A search older than this pairs with nobody (the phone gave up on it).
    void setMaxAge(std::chrono::milliseconds age) { maxAge_ = age; }
    // Tests: the time source.
    void setClock(Clock clock) { clock_ = std::move(clock); }

    // A new search replaces the same player's waiting one, then pairs with the
    // oldest fitting search or waits.
    void onSearch(const MatchSearch& search);
    std::size_t waiting() const;

    // {"type":"game_random_match","info":{"from":..,"from_seq":..,"to":..,"to_seq":..}}
    static std::string noticeText(const MatchSearch& from, const MatchSearch& to);
    // The partner's sex that a condition text asks for ({"sex":N}); none for no or an unreadable condition.
    static std::optional<int> requiredSex(const std::string& condition);

private:
    struct Waiting {
        MatchSearch search;
        std::chrono::steady_clock::time_point since;
    };
    bool accepts(const MatchSearch& search, const std::string& partner) const;

    NoticeSink sink_;
    SexLookup sexOf_;
    Clock clock_;
    std::chrono::milliseconds maxAge_{30000};
    mutable std::mutex mutex_;
    std::deque<Waiting> waiting_;
};

}  // namespace standin
