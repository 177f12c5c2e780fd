/*
 * Plays two headless phone processes against each other over loopback. The first listens on a port
 * the system picks and prints it; the second can only be started once that line has been read.
 * When both have exited with 0, each one's output is checked for the other's messages and for the
 * ready handshake.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "tests/host/PhoneProcess.h"

namespace hosttest {
namespace {

constexpr int kWaitMs = 30000;

// The process id keeps test runs at the same time apart, and a folder left over under the same
// name is emptied first.
std::string tempDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

TEST(TwoPhonesTest, ExchangeGameMessagesAndTheReadyHandshake) {
    const std::string dir = tempDir("td-two-phones");
    PhoneProcess first({TD_HEADLESS_PHONE, "--peer", "--messages", "3", "--data-dir", dir + "/a"},
                       {"KXNET_LISTEN=127.0.0.1:0"});
    ASSERT_TRUE(first.started());
    auto listening = first.waitFor("peer: listening on port ", kWaitMs);
    ASSERT_TRUE(listening) << first.output();
    // The match holds iterators into the text of `listening`, which therefore has to outlive it.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(*listening, m, std::regex("port ([0-9]+)")));

    PhoneProcess second({TD_HEADLESS_PHONE, "--peer", "--messages", "3", "--data-dir", dir + "/b"},
                        {"KXNET_CONNECT=127.0.0.1:" + m[1].str()});
    ASSERT_TRUE(second.started());
    EXPECT_EQ(second.finish(kWaitMs), 0) << second.output();
    EXPECT_EQ(first.finish(kWaitMs), 0) << first.output();

    for (const PhoneProcess* phone : {&first, &second}) {
        const std::string& out = phone->output();
        // The opponent's three messages, in the order sent, with their escapes undone.
        const auto h0 = out.find(R"(peer: message {\n\t"cleartype" : 11,\n\t"hearts" : 0\n})");
        // The later two are found by their heart count alone.
        const auto h1 = out.find(R"("hearts" : 1)");
        const auto h2 = out.find(R"("hearts" : 2)");
        ASSERT_NE(h0, std::string::npos) << out;
        EXPECT_LT(h0, h1);
        EXPECT_LT(h1, h2);
        EXPECT_NE(out.find("peer: opponent ready"), std::string::npos);
        EXPECT_NE(out.find("peer: all ready"), std::string::npos);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hosttest
