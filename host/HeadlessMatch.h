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

}  // namespace host
