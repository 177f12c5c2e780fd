#pragma once
// What the headless phone does on its screens until the entry scenes exist:
// the welcome scene's version check and automatic log-in from the stored
// user, or else a social log-in, up to the message server's acceptance; and a
// peer mode in which two phones exchange game messages and the ready handshake.
#include <functional>
#include <string>

class PindrokeApplication;

namespace host {

struct LoginOptions {
    int provider = 13;        // the social log-in provider of a first start
    double timeoutSeconds = 30.0;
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
