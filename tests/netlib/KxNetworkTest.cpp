#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "netlib/kxnetwork.h"
#include "netlib/kxnetwork_test.h"

namespace {

constexpr int kTimeoutMs = 20000;

// What the listener saw, filled on the library's thread.
struct Inbox {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> messages;
    std::vector<std::thread::id> threads;
    int wrongSlotCalls = 0;

    bool waitFor(std::size_t n) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::milliseconds(kTimeoutMs), [&] { return messages.size() >= n; });
    }
    std::vector<std::string> snapshot() {
        std::lock_guard<std::mutex> lock(mutex);
        return messages;
    }
};

Inbox* gInbox = nullptr;

void onData(const char* message) {
    {
        std::lock_guard<std::mutex> lock(gInbox->mutex);
        gInbox->messages.emplace_back(message);
        gInbox->threads.push_back(std::this_thread::get_id());
    }
    gInbox->changed.notify_all();
}

void onWrongSlot() {
    std::lock_guard<std::mutex> lock(gInbox->mutex);
    ++gInbox->wrongSlotCalls;
}

// Every slot but the sixth holds a trap: only game_data_arrived may be called.
GameListenerRecord gRecord;

class KxNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        gInbox = &inbox_;
        for (int i = 0; i < KX_LISTENER_SLOT_COUNT; ++i) gRecord.slots[i] = onWrongSlot;
        kx_set_game_data_arrived(&gRecord, onData);
    }
    void TearDown() override {
        kxnet_shutdown();
        EXPECT_EQ(inbox_.wrongSlotCalls, 0);
        gInbox = nullptr;
    }

    static void registerListener() { ASSERT_EQ(register_game_listener(get_agent_handle(), &gRecord), 0); }

    Inbox inbox_;
};

TEST_F(KxNetworkTest, InjectedMessagesWaitForTheListenerThenArriveInOrderOnTheLibraryThread) {
    kxnet_test_mode(1);
    const std::string texts[] = {"first", "{\n\t\"type\" : 23\n}", "\xF0\x9F\x98\x80 third"};
    for (const auto& t : texts) ASSERT_EQ(kxnet_test_inject(t.data(), static_cast<int>(t.size())), 0);
    EXPECT_EQ(kxnet_test_wait_delivered(50), 0);  // no listener yet: nothing is lost, nothing delivered
    EXPECT_TRUE(inbox_.snapshot().empty());
    registerListener();
    ASSERT_EQ(kxnet_test_wait_delivered(kTimeoutMs), 1);
    EXPECT_EQ(inbox_.snapshot(), (std::vector<std::string>{texts[0], texts[1], texts[2]}));
    for (const auto& id : inbox_.threads) EXPECT_NE(id, std::this_thread::get_id());
}

TEST_F(KxNetworkTest, TestModeKeepsSentBytesAndRefusesWithoutPeer) {
    kxnet_test_mode(1);
    const int handle = get_agent_handle();
    EXPECT_EQ(send_data_to_peer(handle, "a", 1), KX_SEND_NO_PEER);
    kxnet_test_set_connected(1);
    ASSERT_EQ(kxnet_wait_connected(kTimeoutMs), 1);
    const std::string ready("{\n\t\"type\" : 23\n}", 16);
    EXPECT_EQ(send_data_to_peer(handle, ready.data(), static_cast<int>(ready.size())), KX_SEND_OK);
    EXPECT_EQ(send_data_to_peer(handle, "xyz", 2), KX_SEND_OK);
    EXPECT_EQ(kxnet_test_sent_count(), 2);
    char buffer[64];
    ASSERT_EQ(kxnet_test_take_sent(buffer, sizeof buffer), 16);
    EXPECT_EQ(std::string(buffer, 16), ready);
    ASSERT_EQ(kxnet_test_take_sent(buffer, sizeof buffer), 2);
    EXPECT_EQ(std::string(buffer, 2), "xy");
    EXPECT_EQ(kxnet_test_take_sent(buffer, sizeof buffer), -1);
}

TEST_F(KxNetworkTest, BadHandlesAndArgumentsAreRefused) {
    kxnet_test_mode(1);
    kxnet_test_set_connected(1);
    const int handle = get_agent_handle();
    EXPECT_EQ(register_game_listener(handle + 1, &gRecord), KX_SEND_BAD_HANDLE);
    EXPECT_EQ(send_data_to_peer(handle + 1, "a", 1), KX_SEND_BAD_HANDLE);
    EXPECT_EQ(send_data_to_peer(handle, "a", -1), KX_SEND_BAD_ARGUMENT);
    EXPECT_EQ(send_data_to_peer(handle, nullptr, 3), KX_SEND_BAD_ARGUMENT);
    EXPECT_EQ(send_data_to_peer(handle, "a", KX_MAX_MESSAGE_BYTES + 1), KX_SEND_BAD_ARGUMENT);
    EXPECT_EQ(kxnet_test_sent_count(), 0);
}

// A raw TCP opponent, for the wire side of the socket mode.
class RawPeer {
public:
    explicit RawPeer(int port) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    explicit RawPeer(int fd, bool) : fd_(fd), connected_(fd >= 0) {}
    ~RawPeer() {
        if (fd_ >= 0) close(fd_);
    }
    bool connected() const { return connected_; }
    void sendRaw(const std::string& bytes) {
        ASSERT_EQ(::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    }
    static std::string frame(const std::string& body, std::uint32_t length) {
        const unsigned char header[4] = {static_cast<unsigned char>(length >> 24),
                                         static_cast<unsigned char>(length >> 16),
                                         static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length)};
        return std::string(reinterpret_cast<const char*>(header), 4) + body;
    }
    static std::string frame(const std::string& body) { return frame(body, static_cast<std::uint32_t>(body.size())); }
    std::string receive(std::size_t n) {
        std::string out(n, '\0');
        std::size_t got = 0;
        while (got < n) {
            const ssize_t r = recv(fd_, out.data() + got, n - got, 0);
            if (r <= 0) break;
            got += static_cast<std::size_t>(r);
        }
        out.resize(got);
        return out;
    }

private:
    int fd_ = -1;
    bool connected_ = false;
};

TEST_F(KxNetworkTest, ListeningLibraryTalksFramedMessagesOverLoopback) {
    kxnet_set_endpoints("127.0.0.1:0", nullptr);
    registerListener();
    const int port = kxnet_listen_port();
    ASSERT_GT(port, 0);
    EXPECT_EQ(send_data_to_peer(get_agent_handle(), "early", 5), KX_SEND_NO_PEER);
    {
        RawPeer peer(port);
        ASSERT_TRUE(peer.connected());
        ASSERT_EQ(kxnet_wait_connected(kTimeoutMs), 1);
        // Two messages in one write, a third split across writes.
        peer.sendRaw(RawPeer::frame("one") + RawPeer::frame("two") + RawPeer::frame("thr").substr(0, 5));
        peer.sendRaw("hr");
        ASSERT_TRUE(inbox_.waitFor(3));
        EXPECT_EQ(inbox_.snapshot(), (std::vector<std::string>{"one", "two", "thr"}));
        ASSERT_EQ(send_data_to_peer(get_agent_handle(), "hello", 5), KX_SEND_OK);
        EXPECT_EQ(peer.receive(9), RawPeer::frame("hello"));
        // A message cut off by the end of the connection is not delivered.
        peer.sendRaw(RawPeer::frame("cut short").substr(0, 8));
    }
    RawPeer next(port);
    ASSERT_TRUE(next.connected());
    next.sendRaw(RawPeer::frame("after"));
    ASSERT_TRUE(inbox_.waitFor(4));
    EXPECT_EQ(inbox_.snapshot().back(), "after");
    EXPECT_EQ(inbox_.snapshot().size(), 4u);
}

TEST_F(KxNetworkTest, AnOversizedLengthDropsTheConnectionWithoutDelivery) {
    kxnet_set_endpoints("127.0.0.1:0", nullptr);
    registerListener();
    const int port = kxnet_listen_port();
    {
        RawPeer peer(port);
        ASSERT_TRUE(peer.connected());
        peer.sendRaw(RawPeer::frame("x", KX_MAX_MESSAGE_BYTES + 1u));
        EXPECT_EQ(peer.receive(1), "");  // the library closed the connection
    }
    RawPeer next(port);
    next.sendRaw(RawPeer::frame("fine"));
    ASSERT_TRUE(inbox_.waitFor(1));
    EXPECT_EQ(inbox_.snapshot(), std::vector<std::string>{"fine"});
}

TEST_F(KxNetworkTest, ConnectingLibraryReachesAListeningPeer) {
    const int server = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(listen(server, 1), 0);
    socklen_t len = sizeof addr;
    getsockname(server, reinterpret_cast<sockaddr*>(&addr), &len);
    const std::string endpoint = "127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
    kxnet_set_endpoints(nullptr, endpoint.c_str());
    registerListener();
    RawPeer peer(accept(server, nullptr, nullptr), true);
    close(server);
    ASSERT_EQ(kxnet_wait_connected(kTimeoutMs), 1);
    ASSERT_EQ(send_data_to_peer(get_agent_handle(), "ping", 4), KX_SEND_OK);
    EXPECT_EQ(peer.receive(8), RawPeer::frame("ping"));
    peer.sendRaw(RawPeer::frame("pong"));
    ASSERT_TRUE(inbox_.waitFor(1));
    EXPECT_EQ(inbox_.snapshot(), std::vector<std::string>{"pong"});
}

}  // namespace
