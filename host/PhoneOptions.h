#pragma once
// The headless phone's command line.
#include <string>
#include <vector>

namespace phone {

struct PhoneOptions {
    long frames = 60;
    std::string language;    // device language code; empty: $TD_LANGUAGE, else English
    long pauseAt = 30;       // frame at which the app goes to the background (0: never)
    long pauseFrames = 10;   // frames spent in the background
    bool realtime = false;   // pace the frames to the wall clock
    bool withShell = true;   // start the JVM with the stand-in shell
    bool dumpScene = false;  // print the running scene's graph at the end
    bool help = false;
    // Log-in mode: the version check and the log-in against the stand-in servers.
    bool login = false;
    // Peer mode: game messages with another phone through the network library.
    bool peer = false;
    std::string dataDir;   // the writable folder (kept between runs)
    std::string authCode;  // the social log-in's authorization code
    long provider = 13;    // the social log-in provider
    long messages = 3;     // game messages the peer mode sends
    // Match mode: the log-in, then a search, the match and its video call.
    bool match = false;
    std::string word;  // the search's friend code; empty: a random match
    // Lobby match mode: the log-in, then the lobby's own search, card and start button.
    bool lobbyMatch = false;
    long character = -1;  // the own character index 0..7; -1: the stored choice (the duel mode: 7)
    // Duel mode: the whole duel scene, played by the simulated player in game time.
    bool duel = false;
    long seconds = 150;   // the duel's game time at most
    long seed = -1;       // the duel's random seed; -1: $TD_RANDOM_SEED or the default
    bool skills = false;  // the player presses the skill button whenever it is ready
    long opponent = 0;    // the opponent's character index
    bool live = false;    // a live duel with the phone joined through the network library
    bool idle = false;    // the player makes no move
    long leaveAt = 0;     // live: the phone leaves the duel at this second (0: never)
    long speed = 1;       // live or realtime: frames run this many times faster than the wall clock
    // Lobby, after --login: the buttons pressed one after the other.
    std::vector<std::string> presses;
    // The stand-in shell, as the phone plays it.
    long versionResult = 0;            // the version check's answer
    double recordedVideoSeconds = 20;  // a recorded opponent's video plays this long (negative: no end)
    // Pictures: the drawing back end and pictures of the screens.
    std::string renderer;     // "null" or "gles2"; empty: gles2 when pictures are asked for
    std::string screensDir;   // a PNG after each scene change and dialog, and at the end
    std::string captureFile;  // the last frame through the engine's screen capture (PNG or JPEG)
    // Screens: the button of each message box the phone presses ("none", "confirm", "cancel").
    std::string pressBox = "none";
    // Shop mode: the log-in, then the shop, the chooser, the lucky box and the history.
    bool shop = false;
    // Play mode: the log-in through the screens, then whole matches from the lobby.
    bool play = false;
    long playMatches = 1;   // matches in a row; 0: the lobby and the history only
    long playSpeed = 4;     // the duels' frames run this many times faster than the wall clock
};

// False, with a message and the usage line in error, when the arguments are
// not understood. --help sets out.help and is not an error.
bool parseOptions(int argc, const char* const* argv, PhoneOptions& out, std::string& error);
// The full help text that --help prints.
std::string usage();

}  // namespace phone
