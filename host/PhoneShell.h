#pragma once
// The phone's Java side: the JVM with the stand-in shell, which loads the
// game's library (this program links the same library), and the log of the
// shell calls the system made.
#include <cstddef>
#include <string>
#include <vector>

namespace phone {

struct PhoneOptions;

class PhoneShell {
public:
    // Starts the JVM; false (with a message on stderr) when it cannot be made.
    // Without the shell (asked for, or in a sanitizer build, where the JVM does
    // not run) the phone runs on: every shell call then finds no method.
    bool start(bool withShell, const std::vector<std::string>& jvmOptions = {});
    bool running() const { return running_; }
    // Makes the shell play the phone of the log-in (version check, social log-in, message server).
    bool playHeadlessPhone();
    // The process is ending: stops the shell's threads (camera, message server, callbacks); true when they stopped.
    bool stop();
    // Prints the shell calls made since the last print, one line each; returns how many.
    std::size_t printNewCalls(long frame);
    std::size_t callsPrinted() const { return printed_; }
    // Anything the shell reported as failed (library load, native calls).
    std::string errors() const;

    // The JVM properties that set the shell's answers from the phone's options.
    static std::vector<std::string> properties(const PhoneOptions& options);

    // The game's library: $TD_GAME_LIBRARY, else the one built beside this program.
    static std::string gameLibrary();

    // False in the sanitizer builds.
    static bool jvmSupported();

private:
    std::size_t printed_ = 0;
    bool running_ = false;
};

}  // namespace phone
