// Two processes, this test and an echo peer, exchange 10,000 messages of 1 byte
// to 64 KiB through the library over loopback.
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "netlib/kxnetwork.h"
#include "netlib/kxnetwork_test.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace {

constexpr int kMessages = 10000;
// Has to match the text the echo peer compares with, or that process would send it back and go on
// waiting.
constexpr const char* kQuit = "\x01quit";

// Guards gReceived while the library's thread fills it.
std::mutex gMutex;
std::condition_variable gArrived;
std::vector<std::string> gReceived;

// Wakes the test only on the last message. The text ends at its first zero byte, which is why the
// generated ones contain none.
void onMessage(const char* message) {
    std::lock_guard<std::mutex> lock(gMutex);
    gReceived.emplace_back(message);
    if (gReceived.size() == kMessages) gArrived.notify_all();
}

GameListenerRecord gRecord;

// Texts without a zero byte, sized 1 to 65536 bytes, most of them small (the
// size's logarithm is uniform), with the extremes at the start.
std::vector<std::string> makeMessages() {
    engine::Random::instance().seed(20261226);
    std::vector<std::string> out;
    out.reserve(kMessages);
    for (int i = 0; i < kMessages; ++i) {
        std::size_t size;
        if (i == 0) {
            size = 1;
        } else if (i == 1 || i == 2) {
            // Gives 65536 for i = 1 and 65535 for i = 2.
            size = 65536 - (i - 1);
        } else {
            // The exponent runs from 0 to 16. With 4, for example, the size is 1 plus a number
            // from 0 to 15, so 1 to 16 bytes; with 16 it can reach 65536.
            const std::uint32_t bits = engine::arc4random() % 17;
            size = 1 + engine::Random::instance().arc4randomUniform(1u << bits);
        }
        // Content from a cheap generator seeded per message.
        std::uint32_t x = engine::arc4random() | 1u;
        std::string m(size, '\0');
        for (auto& c : m) {
            // These shifts never turn a nonzero state into zero, and the low bit set above rules
            // out zero at the start.
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            // The remainder is 0 to 254, so the byte is 1 to 255 and never zero.
            c = static_cast<char>(1 + x % 255);
        }
        out.push_back(std::move(m));
    }
    return out;
}

TEST(PeerExchangeTest, TenThousandMessagesGoThereAndBackWholeAndInOrder) {
    kx_set_game_data_arrived(&gRecord, onMessage);
    kxnet_set_endpoints("127.0.0.1:0", nullptr);
    const int handle = get_agent_handle();
    ASSERT_EQ(register_game_listener(handle, &gRecord), 0);
    const int port = kxnet_listen_port();
    ASSERT_GT(port, 0);
    EXPECT_EQ(send_data_to_peer(handle, "x", 1), KX_SEND_NO_PEER);

    // The peer inherits the environment, with its endpoint.
    std::vector<std::string> env;
    // Settings of the library in this process's own environment are left out, so the child sees
    // just the endpoint added below.
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::strncmp(*e, "KXNET_", 6) != 0) env.emplace_back(*e);
    }
    env.push_back("KXNET_CONNECT=127.0.0.1:" + std::to_string(port));
    // These pointers lead into the strings of env, which must not change from here until the
    // spawn. The list has to end with a null.
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char program[] = TD_ECHO_PEER;
    char* argv[] = {program, nullptr};
    pid_t child = -1;
    ASSERT_EQ(posix_spawn(&child, program, nullptr, nullptr, argv, envp.data()), 0);

    ASSERT_EQ(kxnet_wait_connected(30000), 1);
    const auto messages = makeMessages();
    std::size_t bytes = 0;
    // Sends without waiting for replies; the echoes come in meanwhile on the library's thread.
    for (const auto& m : messages) {
        ASSERT_EQ(send_data_to_peer(get_agent_handle(), m.data(), static_cast<int>(m.size())), KX_SEND_OK);
        bytes += m.size();
    }
    {
        std::unique_lock<std::mutex> lock(gMutex);
        EXPECT_TRUE(gArrived.wait_for(lock, std::chrono::minutes(4), [] { return gReceived.size() >= kMessages; }))
            << gReceived.size() << " of " << kMessages;
    }
    // Sent only after the wait for the echoes, because the peer shuts its library down on this
    // message.
    EXPECT_EQ(send_data_to_peer(get_agent_handle(), kQuit, static_cast<int>(std::strlen(kQuit))), KX_SEND_OK);
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // After the shutdown no callback runs any more, so gReceived is read below without the lock.
    kxnet_shutdown();

    ASSERT_EQ(gReceived.size(), messages.size());
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < messages.size(); ++i) {
        // Counts each mismatch but describes only the first five, by size, as a text can be 64 KiB
        // long.
        if (gReceived[i] != messages[i] && wrong++ < 5) {
            ADD_FAILURE() << "message " << i << ": " << gReceived[i].size() << " bytes back, " << messages[i].size()
                          << " sent";
        }
    }
    EXPECT_EQ(wrong, 0u);
    RecordProperty("bytes_each_way", static_cast<int>(bytes));
}

}  // namespace
