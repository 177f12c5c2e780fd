#pragma once
// What the player's local stores need from the modules around them (the core
// module, the sound engine, the server requests). The application start fills
// these in on the main thread before the stores are used; a hook left empty
// does nothing and answers false or the empty text.
#include <functional>
#include <string>

namespace engine {
class Ref;
class UserDefaults;
}  // namespace engine

// Completion of a server upload: result code, reply text, the request object
// (which the receiver releases).
using KxUploadCompletion = std::function<void(int result, const std::string& reply, engine::Ref* request)>;

struct KxDataHooks {
    // The settings store; null means engine::UserDefaults::instance().
    engine::UserDefaults* store = nullptr;

    // The own user id as the core module holds it (the user of the current log-in).
    std::function<std::string()> selfUserId;

    // Sound engine switches.
    std::function<void(bool muted)> setMute;
    std::function<void(bool enabled)> enableEffect;

    // Sends extraData (a JSON text) to the game server's data upload and calls
    // done on the main thread when the request has completed.
    std::function<void(const std::string& extraData, KxUploadCompletion done)> uploadData;

    // Saves the opponent's current video frame under a screenshot name.
    std::function<bool(int kind, const std::string& shotName)> getPeerVideoFrame;
    // The full path of a saved screenshot.
    std::function<std::string(const std::string& shotName)> getShotPathWithName;

    static KxDataHooks& get();

    engine::UserDefaults& userDefaults() const;
    std::string ownUserId() const { return selfUserId ? selfUserId() : std::string(); }
};
