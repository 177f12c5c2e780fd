#pragma once
// What a phone in the play mode printed about its match: who it played, the
// result, the totals it shows afterwards and the newest game of its history.
#include <optional>
#include <regex>
#include <string>

namespace hosttest {

struct PlayOutcome {
    std::string user;
    std::string opponent;  // empty: no live opponent
    std::string result;    // "won", "lost", "even"; empty: none
    int coins = -1;
    int wins = -1;
    int total = -1;
    int games = -1;           // games in the history after the match
    std::string newestResult; // the newest history record's result
    bool frameSaved = false;  // its opponent frame is on file
    bool opponentLeft = false;

    // The last value of each kind in the output (the last match of a run).
    static PlayOutcome read(const std::string& out) {
        PlayOutcome o;
        auto last = [&out](const char* pattern) -> std::optional<std::smatch> {
            std::optional<std::smatch> found;
            const std::regex re(pattern);
            for (auto it = std::sregex_iterator(out.begin(), out.end(), re); it != std::sregex_iterator(); ++it)
                found = *it;
            return found;
        };
        if (auto m = last("phone: session of user ([0-9]+)")) o.user = (*m)[1];
        if (auto m = last("match: matched with user ([0-9]+)")) o.opponent = (*m)[1];
        if (auto m = last("duel: result (won|lost|even)")) o.result = (*m)[1];
        if (auto m = last("result: applied: coins (-?[0-9]+), wins ([0-9]+) of ([0-9]+)")) {
            o.coins = std::stoi((*m)[1]);
            o.wins = std::stoi((*m)[2]);
            o.total = std::stoi((*m)[3]);
        }
        if (auto m = last("history: ([0-9]+) games?\n")) o.games = std::stoi((*m)[1]);
        if (auto m = last("history: newest: .*, result (won|lost|even|none), .*frame ([^\n]*)")) {
            o.newestResult = (*m)[1];
            o.frameSaved = (*m)[2].str().find(" saved") != std::string::npos;
        }
        o.opponentLeft = out.find("duel: the opponent has left") != std::string::npos;
        return o;
    }
};

}  // namespace hosttest
