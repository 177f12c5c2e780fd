#pragma once
// What the headless phone does in the lobby until the lobby scene exists: a
// search, the match notice, the video call with the matched phone and its
// frames, then the hang-up.
#include <string>

class PindrokeApplication;

namespace host {

struct MatchOptions {
    std::string word;  // a friend code; empty: a random match
    double timeoutSeconds = 40.0;
};

// Runs after an accepted log-in; 0 when the video call came up, both sides'
// frames arrived and the call ended by a hang-up.
int runMatch(PindrokeApplication& app, const MatchOptions& options);

struct LobbyMatchOptions {
    std::string word;  // a friend code typed into the friend-code dialog; empty: the random button
    double timeoutSeconds = 45.0;
    int character = -1;  // the own character index chosen first; -1 keeps the stored choice
};

// Runs after an accepted log-in: shows the lobby as a returning player sees it
// (terms accepted, tutorial seen), presses the random button or types the
// friend code, prints the opponent's card once it is filled, presses start and
// waits for the duel scene; a recorded opponent is played the same way. A
// search that fails starts a practice duel from the same start button. 0 when a duel scene was reached.
int runLobbyMatch(PindrokeApplication& app, const LobbyMatchOptions& options);

}  // namespace host
