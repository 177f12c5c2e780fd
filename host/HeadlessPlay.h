#pragma once
// The headless phone plays whole matches the way a player would: from the
// lobby that the log-in road showed, a search (random or friend code) that
// finds a live or a recorded opponent, or fails and leads to a practice duel, the video call,
// the opponent's card, start, the duel played by the simulated player, the
// result and its coins, the new lobby and the history's newest record. Each
// event a player would notice is one line of output.
#include <string>

class PindrokeApplication;

namespace host {

struct PlayOptions {
    std::string word;          // a friend code typed into the friend-code dialog; empty: the random button
    int matches = 1;           // matches in a row; 0: only the lobby and the history
    long long seed = -1;       // seed of the random source (the simulated player's moves); -1 keeps it
    double speed = 4.0;        // the duel's frames run this many times faster than the wall clock
    double searchSeconds = 45.0;
    double duelSeconds = 240.0;  // game time of one duel at most
    double lingerSeconds = 2.0;  // time in the new lobby, so the opponent's last messages arrive
};

// Runs after an accepted log-in with the lobby shown; 0 when every match
// reached its result and a new lobby, and the history holds each game.
int runPlay(PindrokeApplication& app, const PlayOptions& options);

}  // namespace host
