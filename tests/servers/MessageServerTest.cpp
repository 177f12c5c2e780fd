#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "servers/MessageServer.h"
#include "servers/StandInServers.h"

namespace standin {
namespace {

constexpr int kWaitMs = 20000;

// One phone's connection, read line by line with bounded waits.
class Phone {
public:
    explicit Phone(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<std::uint16_t>(port));
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~Phone() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool connected() const { return connected_; }
    void send(const std::string& line) {
        const std::string out = line + "\n";
        ASSERT_EQ(::send(fd_, out.data(), out.size(), MSG_NOSIGNAL), static_cast<ssize_t>(out.size()));
    }
    void close() {
        ::close(fd_);
        fd_ = -1;
    }
    // The next line; nothing once the server closed or after the deadline.
    std::optional<std::string> line() {
        for (;;) {
            const auto nl = buffer_.find('\n');
            if (nl != std::string::npos) {
                std::string l = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return l;
            }
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, kWaitMs) <= 0) return std::nullopt;
            char chunk[512];
            const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
            if (n <= 0) return std::nullopt;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

private:
    int fd_ = -1;
    bool connected_ = false;
    std::string buffer_;
};

class MessageServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.setSessionCheck(
            [](const std::string& user, const std::string& session) { return session == "s-" + user; });
        ASSERT_TRUE(server.start());
    }
    MessageServer server;
};

TEST_F(MessageServerTest, LogInAcceptsKnownSessionsOnly) {
    Phone good(server.port());
    ASSERT_TRUE(good.connected());
    good.send("LOGIN 7 s-7 CN US");
    EXPECT_EQ(good.line(), "RESULT 0");
    EXPECT_TRUE(server.waitOnline("7", kWaitMs));

    Phone bad(server.port());
    bad.send("LOGIN 8 s-7 CN US");
    EXPECT_EQ(bad.line(), "RESULT 1106");
    EXPECT_FALSE(server.isOnline("8"));

    server.refuseNextLogin(1108);
    Phone refused(server.port());
    refused.send("LOGIN 9 s-9 CN US");
    EXPECT_EQ(refused.line(), "RESULT 1108");
    EXPECT_EQ(server.logins().size(), 3u);
    EXPECT_EQ(server.logins()[0], "7 s-7 CN US -> 0");
}

TEST_F(MessageServerTest, ASecondLogInKicksTheFirstConnection) {
    Phone first(server.port());
    first.send("LOGIN 7 s-7 CN US");
    ASSERT_EQ(first.line(), "RESULT 0");
    Phone second(server.port());
    second.send("LOGIN 7 s-7 CN SA");
    EXPECT_EQ(second.line(), "RESULT 0");
    EXPECT_EQ(first.line(), "KICK");
    EXPECT_TRUE(server.sendSystemMessage("7", R"({"type":"game_random_match"})"));
    EXPECT_EQ(second.line(), R"(SYS {"type":"game_random_match"})");
}

TEST_F(MessageServerTest, KickLogOutAndSystemMessages) {
    Phone phone(server.port());
    phone.send("LOGIN 7 s-7 CN US");
    ASSERT_EQ(phone.line(), "RESULT 0");
    EXPECT_FALSE(server.sendSystemMessage("7", "two\nlines"));
    EXPECT_FALSE(server.sendSystemMessage("8", "nobody"));
    EXPECT_TRUE(server.kick("7"));
    EXPECT_EQ(phone.line(), "KICK");
    EXPECT_FALSE(server.isOnline("7"));
    EXPECT_FALSE(server.kick("7"));

    phone.send("LOGIN 7 s-7 CN US");
    ASSERT_EQ(phone.line(), "RESULT 0");
    phone.send("LOGOUT");
    EXPECT_EQ(phone.line(), "BYE");
    EXPECT_EQ(phone.line(), std::nullopt);  // closed
}

TEST_F(MessageServerTest, OtherLinesGoToTheHandler) {
    std::mutex lock;
    std::condition_variable seen;
    std::vector<std::string> lines;
    server.stop();
    server.setLineHandler([&](const std::string& user, const std::string& line) {
        std::lock_guard<std::mutex> g(lock);
        lines.push_back(user + ":" + line);
        seen.notify_all();
    });
    ASSERT_TRUE(server.start());
    Phone phone(server.port());
    phone.send("CALL 8");
    phone.send("LOGIN 7 s-7 CN US");
    ASSERT_EQ(phone.line(), "RESULT 0");
    phone.send("CALL 9");
    std::unique_lock<std::mutex> g(lock);
    ASSERT_TRUE(seen.wait_for(g, std::chrono::milliseconds(kWaitMs), [&] { return lines.size() == 2; }));
    EXPECT_EQ(lines, (std::vector<std::string>{":CALL 8", "7:CALL 9"}));
}

TEST_F(MessageServerTest, TheRelayJoinsTwoEndsThatNameEachOther) {
    // Refused: a session of someone else, a call with oneself, a missing peer.
    for (const char* line : {"PEER 7 s-8 8", "PEER 7 s-7 7", "PEER 7 s-7"}) {
        SCOPED_TRACE(line);
        Phone refused(server.port());
        refused.send(line);
        EXPECT_EQ(refused.line(), "NO");
        EXPECT_EQ(refused.line(), std::nullopt);
    }
    Phone seven(server.port());
    seven.send("PEER 7 s-7 8");
    Phone nine(server.port());
    nine.send("PEER 9 s-9 8");  // waits for 8 as well, but 8 names 7
    Phone eight(server.port());
    eight.send("PEER 8 s-8 7");
    EXPECT_EQ(seven.line(), "OK");
    EXPECT_EQ(eight.line(), "OK");
    seven.send("to eight");
    EXPECT_EQ(eight.line(), "to eight");
    eight.send("to seven");
    EXPECT_EQ(seven.line(), "to seven");
    EXPECT_EQ(server.relays(), std::vector<std::string>{"7 8"});
    // One end goes: the other gets what was on its way, then is closed too.
    eight.send("last");
    eight.close();
    EXPECT_EQ(seven.line(), "last");
    EXPECT_EQ(seven.line(), std::nullopt);
    // A newer end of the same two replaces a waiting one.
    Phone again(server.port());
    again.send("PEER 9 s-9 8");
    EXPECT_EQ(nine.line(), std::nullopt);
}

TEST(StandInServersCallsTest, APhoneThatVanishesEndsItsCallsOnTheOtherSide) {
    StandInServers servers;
    ASSERT_TRUE(servers.start());
    std::vector<std::unique_ptr<Phone>> phones;
    std::vector<std::string> ids;
    for (const char* name : {"ann", "bo", "cy"}) {
        PlayerRecord seed;
        seed.nickname = name;
        const std::string id = servers.game().store().createPlayer(seed).id;
        ids.push_back(id);
        phones.push_back(std::make_unique<Phone>(servers.message().port()));
        phones.back()->send("LOGIN " + id + " " + servers.game().store().openSession(id) + " CN US");
        ASSERT_EQ(phones.back()->line(), "RESULT 0");
    }
    Phone& ann = *phones[0];
    Phone& bo = *phones[1];
    Phone& cy = *phones[2];
    ann.send("CALL " + ids[1] + " call 3100");
    EXPECT_EQ(bo.line(), "CALL " + ids[0] + " call 3100");
    bo.send("CALL " + ids[0] + " accept 3100");
    EXPECT_EQ(ann.line(), "CALL " + ids[1] + " accept 3100");
    // cy rings bo, who is busy and turns it away: that call is over, the first one is not.
    cy.send("CALL " + ids[1] + " call 3100");
    EXPECT_EQ(bo.line(), "CALL " + ids[2] + " call 3100");
    bo.send("CALL " + ids[2] + " reject 3100");
    EXPECT_EQ(cy.line(), "CALL " + ids[1] + " reject 3100");
    EXPECT_EQ(servers.calls().size(), 1u);

    bo.close();
    EXPECT_EQ(ann.line(), "CALL " + ids[1] + " lost 3100");
    EXPECT_EQ(servers.calls().size(), 0u);
    // A call hung up before is not reported again when its phone goes.
    ann.send("CALL " + ids[2] + " call 3100");
    EXPECT_EQ(cy.line(), "CALL " + ids[0] + " call 3100");
    cy.send("CALL " + ids[0] + " hangup 3100");
    EXPECT_EQ(ann.line(), "CALL " + ids[2] + " hangup 3100");
    EXPECT_EQ(servers.calls().size(), 0u);
}

}  // namespace
}  // namespace standin
