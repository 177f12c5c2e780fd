#pragma once
// The headless phone's log-in through its screens: the welcome scene's version
// check and automatic log-in from the stored user, or else the log-in scene's
// social log-in, up to the message server's acceptance and the lobby; and a
// peer mode in which two phones exchange game messages and the ready handshake.
#include <functional>
#include <string>

class PindrokeApplication;

namespace host {

struct LoginOptions {
    int provider = 13;        // the social log-in provider of a first start
    double timeoutSeconds = 30.0;
    int versionResult = 0;        // the shell's answer to the version check (as set on the shell)
    std::string pressBox = "none";  // the button pressed in each message box
    std::function<void()> eachFrame;  // runs after each frame of the log-in (prints the shell calls)
    // Runs after an accepted log-in; its result is the run's.
    std::function<int(PindrokeApplication& app)> afterLogin;
};

// Runs frames paced to the wall clock until done() or the time-out; done()'s last answer.
bool runFramesUntil(PindrokeApplication& app, double timeoutSeconds, const std::function<bool()>& done);

// Runs the frames of a log-in in real time; 0 when the message server accepted.
int runLogin(const LoginOptions& options);

struct PeerOptions {
    int messages = 3;          // game messages to send
    double timeoutSeconds = 30.0;
};

// Runs a phone whose network library is set up by KXNET_LISTEN / KXNET_CONNECT:
// it sends its game messages and its ready, prints each message received, and
// ends when it has the opponent's messages and the handshake completed; 0 then.
int runPeer(const PeerOptions& options);

}  // namespace host
