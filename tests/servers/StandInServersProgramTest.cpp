// The standin_servers program as the headless phone runs it.
#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <map>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// A pid of -1 means that nothing was started. The two descriptors are this process's ends of the
// pipes, and finish() closes them.
struct Program {
    pid_t pid = -1;
    int in = -1;   // its standard input
    int out = -1;  // its standard output
};

// Starts the program with pipes as its standard input and output; its standard error stays that of
// the test. The caller checks pid before using the rest.
Program spawnServers(const std::vector<std::string>& args) {
    std::string binary = std::string(std::getenv("TD_BINARY_DIR")) + "/servers/standin_servers";
    int toChild[2], fromChild[2];
    Program p;
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return p;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    // The child must not keep the write end of its own input. If it did, closing p.in here would
    // never give it an end of input, and it would not stop.
    posix_spawn_file_actions_addclose(&actions, toChild[1]);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);
    std::vector<char*> argv{binary.data()};
    // posix_spawn takes pointers to writable characters. argv points into these copies, so they
    // must stay unchanged until the spawn has returned.
    std::vector<std::string> copies = args;
    for (auto& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&p.pid, binary.c_str(), &actions, nullptr, argv.data(), environ) != 0) p.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copies by now. If this process kept the write end of the output pipe
    // open, read() would block instead of reporting the end once the child is gone.
    close(toChild[0]);
    close(fromChild[1]);
    p.in = toChild[1];
    p.out = fromChild[0];
    return p;
}

// Reads "key=value" lines up to "ready" (or the end of the output).
std::map<std::string, std::string> readSettings(int fd, bool& ready) {
    std::map<std::string, std::string> settings;
    std::string text;
    char buf[256];
    ready = false;
    // The whole text is searched after each read because "ready" may arrive split over two of
    // them. A program that ends early closes the pipe, which ends the loop with ready still false.
    while (text.find("ready\n") == std::string::npos) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    std::size_t start = 0;
    // Only lines closed by a newline count. The split is at the first '=', so "a=b=c" gives key
    // "a" and value "b=c", and a repeated key keeps its last value.
    for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
        std::string line = text.substr(start, nl - start);
        if (line == "ready") ready = true;
        std::size_t eq = line.find('=');
        if (eq != std::string::npos) settings[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return settings;
}

// Waits (bounded) for the program to end; kills it when it does not.
int finish(Program& p) {
    // With --until-stdin-closes this is the signal to stop, so it has to come before the wait.
    close(p.in);
    // waitpid has no time limit of its own, so it runs on another thread and the future supplies
    // the limit of 30 seconds.
    auto ended = std::async(std::launch::async, [pid = p.pid] {
        int status = 0;
        waitpid(pid, &status, 0);
        return status;
    });
    if (ended.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        kill(p.pid, SIGKILL);
        // The kill lets the waiting thread collect the child, so no zombie is left behind.
        ended.wait();
        close(p.out);
        return -1;
    }
    close(p.out);
    return ended.get();
}

int portOf(const std::string& hostAndPort) { return std::atoi(hostAndPort.substr(hostAndPort.rfind(':') + 1).c_str()); }

TEST(StandInServersProgramTest, PrintsItsSettingsServesAndStopsWhenStdinCloses) {
    std::string dir = (std::filesystem::temp_directory_path() / ("td-servers-" + std::to_string(getpid()))).string();
    std::vector<std::string> args{"--until-stdin-closes"};
#ifdef TD_HAVE_TEST_CA
    args.insert(args.end(), {"--tls-dir", dir});
#endif
    Program p = spawnServers(args);
    ASSERT_GT(p.pid, 0);
    bool ready = false;
    auto settings = readSettings(p.out, ready);
    EXPECT_TRUE(ready);
    ASSERT_EQ(settings.count("game_api_host"), 1u);
    ASSERT_EQ(settings.count("match_host"), 1u);
    ASSERT_EQ(settings.count("ip_lookup_host"), 1u);

    httplib::Client ip("127.0.0.1", portOf(settings["ip_lookup_host"]));
    auto r = ip.Get("/api/tovu/ip/info");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
#ifdef TD_HAVE_TEST_CA
    ASSERT_EQ(settings.count("ca_bundle"), 1u);
    httplib::SSLClient game("127.0.0.1", portOf(settings["game_api_host"]));
    game.set_ca_cert_path(settings["ca_bundle"].c_str());
    game.enable_server_certificate_verification(true);
    auto t = game.Get("/api/game/time");
    ASSERT_TRUE(t) << httplib::to_string(t.error());
    EXPECT_EQ(t->status, 200);
#endif
    int status = finish(p);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TEST(StandInServersProgramTest, RefusesUnknownOptions) {
    Program p = spawnServers({"--no-such-option"});
    ASSERT_GT(p.pid, 0);
    int status = finish(p);
    EXPECT_TRUE(WIFEXITED(status));
    // A refused command line is an ordinary exit with code 2, not a signal.
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
