#pragma once
// The headless phone's duel mode: the player's board in a scene of its own,
// under a small stand-in for the duel controller that prints what the board
// reports, played by the simulated player through the touch dispatcher, frame
// by frame in game time, up to 250 hearts or a time limit.
#include <cstdint>

namespace host {

struct DuelOptions {
    double seconds = 60.0;     // game time from the start (countdown included) before the board is ended
    std::uint64_t seed = 0;    // seed of the random source
    bool skills = false;       // fire the three character skills at 10, 20 and 30 s
    bool realtime = false;     // pace the frames to the wall clock
    bool dumpScene = false;    // print the scene's graph at the end
};

// Runs the duel on the running director (the application has launched); 0
// when the board started, played and was cleaned up.
int runDuel(const DuelOptions& options);

}  // namespace host
