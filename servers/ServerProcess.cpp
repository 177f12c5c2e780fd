/*
 * Spawns the server program with pipes on its standard input and output, and turns what it prints
 * into a key/value map. start() blocks until the "ready" line or the end of the output; stop()
 * closes the input pipe, which the program takes as its order to end, and then reaps it. A pid_
 * above 0 marks a child that is still to be reaped.
 */
#include "servers/ServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>


extern char** environ;

namespace standin {

namespace {

// Waits for the child to end, at most `timeout` (through a pidfd), then kills it.
bool waitEnded(pid_t pid, std::chrono::milliseconds timeout, int& status) {
    int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (pidfd >= 0) {
        pollfd p{pidfd, POLLIN, 0};
        // A pidfd becomes readable when its process ends: 1 means ended, 0 timed out, -1 failed,
        // and the last two both lead to the kill.
        int ready = poll(&p, 1, static_cast<int>(timeout.count()));
        close(pidfd);
        if (ready != 1) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return false;
        }
    }
    return waitpid(pid, &status, 0) == pid;
}

}  // namespace

ServerProcess::~ServerProcess() { stop(); }

bool ServerProcess::start(const std::string& binary, const std::vector<std::string>& args) {
    if (pid_ > 0) return false;
    int toChild[2], fromChild[2];
    // Close-on-exec keeps the parent's pipe ends out of the child. If the child held the write end
    // of its own input, that input would never end and stop() could not reach it.
    if (pipe2(toChild, O_CLOEXEC) != 0) return false;
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    std::vector<std::string> all{binary, "--until-stdin-closes"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings of all, which must not change from here until the spawn.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    // While the parent held this write end, the read below would not see the end of output of a
    // child that died early.
    close(fromChild[1]);
    in_ = toChild[1];
    out_ = fromChild[0];
    if (rc != 0) {
        close(in_);
        close(out_);
        in_ = out_ = -1;
        return false;
    }
    pid_ = pid;

    std::string text;
    char buf[512];
    // Searches the whole text again, because the marker may be split between two reads.
    while (text.find("ready\n") == std::string::npos) {
        ssize_t n = read(out_, buf, sizeof buf);
        if (n <= 0) break;  // the program ended without getting ready
        text.append(buf, static_cast<std::size_t>(n));
    }
    bool ready = false;
    settings_.clear();
    std::size_t start = 0;
    for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
        std::string line = text.substr(start, nl - start);
        if (line == "ready") ready = true;
        // The first '=' splits, so "a=b=c" gives key a and value "b=c". The "# message_server="
        // line that main prints is kept too, under the key "# message_server".
        std::size_t eq = line.find('=');
        if (eq != std::string::npos) settings_[line.substr(0, eq)] = line.substr(eq + 1);
    }
    if (!ready) {
        stop();
        return false;
    }
    return true;
}

int ServerProcess::stop(std::chrono::milliseconds timeout) {
    if (pid_ <= 0) return -1;
    close(in_);
    in_ = -1;
    int status = -1;
    bool ended = waitEnded(pid_, timeout, status);
    // Closed after the child is gone, so that its last writes do not hit a broken pipe.
    close(out_);
    out_ = -1;
    pid_ = -1;
    // The raw waitpid status, not the exit code: on Linux an exit code of 2 arrives as 512.
    return ended ? status : -1;
}

std::string ServerProcess::setting(const std::string& key) const {
    auto it = settings_.find(key);
    return it == settings_.end() ? std::string() : it->second;
}

std::string ServerProcess::settingsText() const {
    std::string text;
    // Lines come out in the map's key order, not in the order they were printed.
    for (const auto& [k, v] : settings_) text += k + "=" + v + "\n";
    return text;
}

}  // namespace standin
