#pragma once
// The headless phone's duel mode: the whole duel scene, a practice duel
// against the simulated opponent by default or a live duel with the phone
// joined through the network library, played by the simulated player through
// the touch dispatcher, frame by frame in game time. It prints the countdown,
// both heart counts, skills, tips, the result, the overlay's numbers and the
// change of coins, and ends when the duel has left for a new lobby.
#include <cstdint>
#include <string>

namespace host {

struct DuelOptions {
    double seconds = 150.0;   // game time from the start before the phone gives up
    std::uint64_t seed = 0;   // seed of the random source
    bool skills = false;      // press the skill button whenever it is ready
    bool realtime = false;    // pace the frames to the wall clock
    double speed = 1.0;       // with realtime: frames run this many times faster than the wall clock
    bool dumpScene = false;   // print the scene's graph at the end
    int character = 7;        // own character index
    int opponent = 0;         // the opponent's character index
    bool live = false;        // a live duel with the phone at the other end of the network library
    bool idle = false;        // the player makes no move
    double leaveAt = 0.0;     // live: this phone leaves (its process ends) at this second of game time
    std::string picturesDir;  // with a drawing back end: pictures of the duel 30 s into play and of the overlay
};

// Runs the duel on the running director (the application has launched); 0
// when the duel reached its result and left for a new lobby.
int runDuel(const DuelOptions& options);

}  // namespace host
