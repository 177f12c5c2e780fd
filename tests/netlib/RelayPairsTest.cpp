// Eight processes, four pairs in calls at once, exchange messages through the
// stand-in message server's relay: each gets exactly its own opponent's.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "servers/StandInServers.h"

extern char** environ;

namespace {

TEST(RelayPairsTest, FourPairsAtOnceEachReachTheirOwnOpponent) {
    standin::StandInServers servers;
    ASSERT_TRUE(servers.start());
    std::vector<std::string> ids, sessions;
    for (int i = 0; i < 8; ++i) {
        standin::PlayerRecord seed;
        seed.nickname = "p" + std::to_string(i);
        ids.push_back(servers.game().store().createPlayer(seed).id);
        sessions.push_back(servers.game().store().openSession(ids.back()));
    }
    const std::string server = servers.message().hostAndPort();
    std::vector<pid_t> children;
    for (int i = 0; i < 8; ++i) {
        // Pairs (0, 7), (1, 6), (2, 5), (3, 4): not neighbours in start order.
        const int peer = 7 - i;
        std::vector<std::string> args = {TD_CALL_PEER, server, ids[i], sessions[i], ids[peer], "60"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t child = -1;
        ASSERT_EQ(posix_spawn(&child, TD_CALL_PEER, nullptr, nullptr, argv.data(), environ), 0);
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = -1;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    EXPECT_EQ(servers.message().relays().size(), 4u);
}

}  // namespace
