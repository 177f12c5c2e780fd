/*
 * Pairs players who search with the same word and whose sex conditions accept each other, then
 * sends both the same notice. onSearch() drives this: it clears old entries from waiting_, looks
 * for a partner and queues the search when there is none. mutex_ guards waiting_ and is released
 * before the sink is called.
 */
#include "servers/MatchPairing.h"

#include <nlohmann/json.hpp>

namespace standin {

MatchPairing::MatchPairing(NoticeSink sink, SexLookup sexOf)
    : sink_(std::move(sink)), sexOf_(std::move(sexOf)), clock_([] { return std::chrono::steady_clock::now(); }) {}

std::optional<int> MatchPairing::requiredSex(const std::string& condition) {
    if (condition.empty()) return std::nullopt;
    // Text that does not parse gives a discarded value, not an exception, and counts as no
    // condition: {"sex":1} gives 1, {"sex":"1"} gives nullopt.
    nlohmann::json j = nlohmann::json::parse(condition, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    auto sex = j.find("sex");
    if (sex == j.end() || !sex->is_number_integer()) return std::nullopt;
    return sex->get<int>();
}

std::string MatchPairing::noticeText(const MatchSearch& from, const MatchSearch& to) {
    nlohmann::json notice = {
        {"type", "game_random_match"},
        {"info", {{"from", from.from}, {"from_seq", from.fromSeq}, {"to", to.from}, {"to_seq", to.fromSeq}}}};
    return notice.dump();
}

bool MatchPairing::accepts(const MatchSearch& search, const std::string& partner) const {
    std::optional<int> wanted = requiredSex(search.condition);
    if (!wanted) return true;
    // A player of unknown sex fails a stated condition. onSearch() holds mutex_ here, so sexOf_
    // must not call back into this object.
    std::optional<int> sex = sexOf_ ? sexOf_(partner) : std::nullopt;
    return sex && *sex == *wanted;
}

void MatchPairing::onSearch(const MatchSearch& search) {
    std::optional<MatchSearch> partner;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto now = clock_();
        for (auto it = waiting_.begin(); it != waiting_.end();) {
            bool stale = now - it->since > maxAge_;
            // A repeated search replaces the player's earlier one, so nobody is paired with
            // themselves.
            it = (stale || it->search.from == search.from) ? waiting_.erase(it) : it + 1;
        }
        for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
            const MatchSearch& other = it->search;
            if (other.word != search.word || !accepts(search, other.from) || !accepts(other, search.from)) continue;
            partner = other;
            waiting_.erase(it);
            break;
        }
        if (!partner) waiting_.push_back({search, now});
    }
    if (!partner || !sink_) return;
    // The earlier search is the notice's "from".
    const std::string notice = noticeText(*partner, search);
    // Sent unlocked, so a sink may call onSearch() again.
    sink_(partner->from, notice);
    sink_(search.from, notice);
}

std::size_t MatchPairing::waiting() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Includes stale entries until the next onSearch() drops them.
    return waiting_.size();
}

}  // namespace standin
