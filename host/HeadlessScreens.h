#pragma once
// What the headless phone shows of the screens: each scene as it comes, each
// message box with its text and buttons, and, when asked, the button it
// presses in each box and the provider it presses on the log-in scene. It also
// ends the process when the game asks for that (after an update was opened).
#include <set>
#include <string>

namespace host {

class ScreenWatch {
public:
    // pressBox: "none", "confirm" or "cancel". pressProvider: tap the log-in
    // scene's provider button once it takes presses.
    ScreenWatch(const std::string& pressBox, bool pressProvider);

    // After each frame: prints what is new, each line after the prefix.
    void check(const std::string& prefix);

    const std::string& sceneKind() const { return scene_; }
    bool inLobby() const { return scene_ == "MatchScene"; }
    // A box appeared on the log-in road and nobody presses its buttons.
    bool stuckOnBox() const { return stuck_; }
    // Boxes seen so far.
    int boxesShown() const { return boxesShown_; }
    // The provider pressed on the log-in scene (0 before).
    int providerPressed() const { return provider_; }

private:
    void checkBoxes(const std::string& prefix);
    void checkLogInScene(const std::string& prefix);

    std::string pressBox_;
    bool pressProvider_;
    std::string scene_;
    const void* sceneLayer_ = nullptr;
    std::set<const void*> seenBoxes_;
    const void* waitingBox_ = nullptr;
    int waitFrames_ = 0;
    int boxesShown_ = 0;
    int provider_ = 0;
    bool stuck_ = false;
    bool providerDone_ = false;
};

// Frames run faster than real time: waits (at most 1 s) until the shell's
// callback thread has run what the frame asked of it, so its answers arrive
// in the next frame.
void waitForShell();

// True when the game has asked to end the process (after an update was
// opened), which it says the first time; the caller then stops the shell's
// threads and ends the run with engine::Application::processExitStatus().
bool processEndAsked();

}  // namespace host
