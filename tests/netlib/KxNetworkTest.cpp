/*
 * Drives the network library from the outside in three setups: test mode, where messages are
 * injected and sent bytes are kept for inspection; plain sockets over loopback against a raw TCP
 * opponent; and a call through a relay played by hand. The library's state is global to the
 * process, so the fixture installs a listener record before each test and shuts the library down
 * after it. Received messages come in on the library's thread, go through the record's callback
 * into the inbox, and the test thread waits there for them.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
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
    // Held by the callbacks for each write to the fields below, and by the test thread while
    // deliveries may still be running.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> messages;
    std::vector<std::thread::id> threads;
    int wrongSlotCalls = 0;

    // The number counts from the start of the test, not from this call: after three messages,
    // waiting for one more means waitFor(4). Messages that came before the call count too, as the
    // predicate is checked before sleeping. False means the time ran out.
    bool waitFor(std::size_t n) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::milliseconds(kTimeoutMs), [&] { return messages.size() >= n; });
    }
    // Hands out a copy, so the caller can compare it without the lock while more messages arrive.
    std::vector<std::string> snapshot() {
        std::lock_guard<std::mutex> lock(mutex);
        return messages;
    }
};

// The slots take plain functions, which cannot carry an object, so the callbacks find the current
// test's inbox here.
Inbox* gInbox = nullptr;

// The text is taken up to its first zero byte. The lock is released before the notify, so the
// woken test thread does not run straight into it.
void onData(const char* message) {
    {
        std::lock_guard<std::mutex> lock(gInbox->mutex);
        gInbox->messages.emplace_back(message);
        gInbox->threads.push_back(std::this_thread::get_id());
    }
    gInbox->changed.notify_all();
}

// Only counts, as it may run on the library's thread; TearDown turns a count above 0 into a
// failure.
void onWrongSlot() {
    std::lock_guard<std::mutex> lock(gInbox->mutex);
    ++gInbox->wrongSlotCalls;
}

// Every slot but the sixth holds a trap: only game_data_arrived may be called.
GameListenerRecord gRecord;

class KxNetworkTest : public ::testing::Test {
protected:
    // The order matters: the loop fills each slot with the trap, and the real callback then
    // replaces one of them. The other way round the trap would overwrite it.
    void SetUp() override {
        gInbox = &inbox_;
        for (int i = 0; i < KX_LISTENER_SLOT_COUNT; ++i) gRecord.slots[i] = onWrongSlot;
        kx_set_game_data_arrived(&gRecord, onData);
    }
    // The library stops first, because the callbacks use gInbox without a null check and the inbox
    // dies with the fixture.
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
    // Line breaks, tabs, quotes and a four-byte UTF-8 character have to come through unchanged.
    const std::string texts[] = {"first", "{\n\t\"type\" : 23\n}", "\xF0\x9F\x98\x80 third"};
    for (const auto& t : texts) ASSERT_EQ(kxnet_test_inject(t.data(), static_cast<int>(t.size())), 0);
    EXPECT_EQ(kxnet_test_wait_delivered(50), 0);  // no listener yet: nothing is lost, nothing delivered
    EXPECT_TRUE(inbox_.snapshot().empty());
    registerListener();
    ASSERT_EQ(kxnet_test_wait_delivered(kTimeoutMs), 1);
    EXPECT_EQ(inbox_.snapshot(), (std::vector<std::string>{texts[0], texts[1], texts[2]}));
    // Read without the lock: the wait above has confirmed that the deliveries are done.
    for (const auto& id : inbox_.threads) EXPECT_NE(id, std::this_thread::get_id());
}

TEST_F(KxNetworkTest, TestModeKeepsSentBytesAndRefusesWithoutPeer) {
    kxnet_test_mode(1);
    const int handle = get_agent_handle();
    EXPECT_EQ(send_data_to_peer(handle, "a", 1), KX_SEND_NO_PEER);
    kxnet_test_set_connected(1);
    ASSERT_EQ(kxnet_wait_connected(kTimeoutMs), 1);
    // The text is exactly 16 bytes long, the size that take_sent has to report below.
    const std::string ready("{\n\t\"type\" : 23\n}", 16);
    EXPECT_EQ(send_data_to_peer(handle, ready.data(), static_cast<int>(ready.size())), KX_SEND_OK);
    // The length argument decides, not the terminator: two of the three bytes go out, "xy".
    EXPECT_EQ(send_data_to_peer(handle, "xyz", 2), KX_SEND_OK);
    EXPECT_EQ(kxnet_test_sent_count(), 2);
    char buffer[64];
    ASSERT_EQ(kxnet_test_take_sent(buffer, sizeof buffer), 16);
    EXPECT_EQ(std::string(buffer, 16), ready);
    ASSERT_EQ(kxnet_test_take_sent(buffer, sizeof buffer), 2);
    EXPECT_EQ(std::string(buffer, 2), "xy");
    // With nothing left to take the answer is -1, which keeps it apart from an empty message of
    // size 0.
    EXPECT_EQ(kxnet_test_take_sent(buffer, sizeof buffer), -1);
}

TEST_F(KxNetworkTest, BadHandlesAndArgumentsAreRefused) {
    kxnet_test_mode(1);
    // Connected, so that none of the refusals below can come from a missing opponent.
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
    // A failed connect is only remembered, since gtest's ASSERT macros cannot be used in a
    // constructor; tests ask connected().
    explicit RawPeer(int port) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    // Takes over a descriptor that is already connected, and the destructor closes it. The unnamed
    // bool carries nothing: it only tells this constructor from the one that takes a port.
    explicit RawPeer(int fd, bool) : fd_(fd), connected_(fd >= 0) {}
    ~RawPeer() {
        if (fd_ >= 0) close(fd_);
    }
    bool connected() const { return connected_; }
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise SIGPIPE
    // would end the whole test process.
    void sendRaw(const std::string& bytes) {
        ASSERT_EQ(::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    }
    // A frame is the body's length in four bytes, highest first, then the body: "hello" becomes 00
    // 00 00 05 and five letters, 9 bytes in all. The length is a separate argument so that a test
    // can announce more than it sends.
    static std::string frame(const std::string& body, std::uint32_t length) {
        const unsigned char header[4] = {static_cast<unsigned char>(length >> 24),
                                         static_cast<unsigned char>(length >> 16),
                                         static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length)};
        return std::string(reinterpret_cast<const char*>(header), 4) + body;
    }
    static std::string frame(const std::string& body) { return frame(body, static_cast<std::uint32_t>(body.size())); }
    // Loops because recv may return fewer bytes than asked for. It blocks until n bytes are there
    // or the connection ends, and then returns what it got, so an empty result from receive(1)
    // shows that the other side closed.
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
    // Port 0 lets the system choose a free one, which kxnet_listen_port() then reports.
    kxnet_set_endpoints("127.0.0.1:0", nullptr);
    registerListener();
    const int port = kxnet_listen_port();
    ASSERT_GT(port, 0);
    // Without a call or a connection the message is refused, not kept for later.
    EXPECT_EQ(send_data_to_peer(get_agent_handle(), "early", 5), KX_SEND_NO_PEER);
    {
        RawPeer peer(port);
        ASSERT_TRUE(peer.connected());
        ASSERT_EQ(kxnet_wait_connected(kTimeoutMs), 1);
        // Two messages in one write, a third split across writes.
        peer.sendRaw(RawPeer::frame("one") + RawPeer::frame("two") + RawPeer::frame("thr").substr(0, 5));
        // The frame of "thr" has 7 bytes; the write above carried its header and the "t", and
        // these are the last two.
        peer.sendRaw("hr");
        ASSERT_TRUE(inbox_.waitFor(3));
        EXPECT_EQ(inbox_.snapshot(), (std::vector<std::string>{"one", "two", "thr"}));
        ASSERT_EQ(send_data_to_peer(get_agent_handle(), "hello", 5), KX_SEND_OK);
        EXPECT_EQ(peer.receive(9), RawPeer::frame("hello"));
        // A message cut off by the end of the connection is not delivered.
        peer.sendRaw(RawPeer::frame("cut short").substr(0, 8));
    }
    // The first peer closed its socket at the end of the block, with 4 of 9 body bytes sent. The
    // library has to forget that rest, or "after" would be read as its continuation.
    RawPeer next(port);
    ASSERT_TRUE(next.connected());
    next.sendRaw(RawPeer::frame("after"));
    // Three messages from the first connection plus this one.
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
        // Five bytes go out, the header and one letter. The library therefore has to refuse on the
        // announced length alone, without waiting for the body.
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
    // The address was bound with port 0, so the real port has to be read back before the library
    // can be told of it.
    socklen_t len = sizeof addr;
    getsockname(server, reinterpret_cast<sockaddr*>(&addr), &len);
    const std::string endpoint = "127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
    kxnet_set_endpoints(nullptr, endpoint.c_str());
    registerListener();
    // Blocks until the library has connected. The listening socket is not needed after that, as
    // the accepted connection has its own descriptor.
    RawPeer peer(accept(server, nullptr, nullptr), true);
    close(server);
    ASSERT_EQ(kxnet_wait_connected(kTimeoutMs), 1);
    ASSERT_EQ(send_data_to_peer(get_agent_handle(), "ping", 4), KX_SEND_OK);
    EXPECT_EQ(peer.receive(8), RawPeer::frame("ping"));
    peer.sendRaw(RawPeer::frame("pong"));
    ASSERT_TRUE(inbox_.waitFor(1));
    EXPECT_EQ(inbox_.snapshot(), std::vector<std::string>{"pong"});
}

TEST_F(KxNetworkTest, AFullQueueRefusesAtOnceAndAcceptsAgainOnceTheOpponentReads) {
    kxnet_set_endpoints("127.0.0.1:0", nullptr);
    registerListener();
    kxnet_set_send_queue_limit(256 * 1024);
    RawPeer peer(kxnet_listen_port());
    ASSERT_TRUE(peer.connected());
    ASSERT_EQ(kxnet_wait_connected(kTimeoutMs), 1);
    // The opponent reads nothing: the socket buffers fill, then the queue.
    const std::string big(64 * 1024, 'b');
    int sent = 0;
    int result = KX_SEND_OK;
    // The cap of 10000 sends, 625 MiB, ends the loop even if the queue never refuses; result is
    // then still KX_SEND_OK and the check below fails.
    while (sent < 10000 &&
           (result = send_data_to_peer(get_agent_handle(), big.data(), static_cast<int>(big.size()))) == KX_SEND_OK) {
        ++sent;
    }
    ASSERT_EQ(result, KX_SEND_FAILED) << sent << " sends accepted";
    EXPECT_LE(kxnet_queued_bytes(), 256 * 1024);
    EXPECT_EQ(send_data_to_peer(get_agent_handle(), big.data(), static_cast<int>(big.size())), KX_SEND_FAILED);
    // Everything accepted arrives whole and in order once the opponent reads.
    const std::string frame = RawPeer::frame(big);
    for (int i = 0; i < sent; ++i) ASSERT_EQ(peer.receive(frame.size()), frame) << i;
    EXPECT_EQ(kxnet_wait_sent(kTimeoutMs), 1);
    EXPECT_EQ(kxnet_queued_bytes(), 0);
    ASSERT_EQ(send_data_to_peer(get_agent_handle(), "again", 5), KX_SEND_OK);
    // The very next bytes have to be this frame, which also shows that no part of the refused
    // messages went out.
    EXPECT_EQ(peer.receive(9), RawPeer::frame("again"));
}

TEST_F(KxNetworkTest, ChosenMessagesAreDroppedAsIfSent) {
    struct Case {
        const char* drop;
        std::vector<std::string> kept;
    };
    const std::vector<std::string> messages = {"{\"cleartype\" : 13}", "{\"cleartype\" : 11}", "{\"cleartype\" : 12}"};
    // A bar separates the texts to look for, and a message containing one of them is dropped. In
    // the third case the first text drops 13 and ": 12" drops 12, which leaves 11. An empty
    // setting drops nothing.
    const Case cases[] = {
        {"", messages},
        {"\"cleartype\" : 13", {messages[1], messages[2]}},
        {"\"cleartype\" : 13|: 12", {messages[1]}},
        {"|cleartype|", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drop);
        kxnet_test_mode(1);
        kxnet_set_drop_sent(c.drop);
        kxnet_test_set_connected(1);
        for (const auto& m : messages) {
            // The sender gets the same result for a dropped message as for a sent one.
            EXPECT_EQ(send_data_to_peer(get_agent_handle(), m.data(), static_cast<int>(m.size())), KX_SEND_OK);
        }
        std::vector<std::string> kept;
        char buffer[64];
        // Each message is 18 bytes, well within the buffer. The string is built with the returned
        // size, so it needs no terminator.
        for (int n; (n = kxnet_test_take_sent(buffer, sizeof buffer)) >= 0;) kept.emplace_back(buffer, n);
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(kxnet_dropped_count(), static_cast<int>(messages.size() - c.kept.size()));
        // Starts the next case from zero: the expected drop counts are 0, 1, 2 and 3 per case, not
        // running totals.
        kxnet_shutdown();
    }
}

// The message server's side of the relay, played by hand: reads the PEER line, answers.
class RelayEnd {
public:
    RelayEnd() {
        listenFd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        // From here on the system completes connections by itself, so the library can connect
        // before the test thread gets to accept().
        listen(listenFd_, 4);
        socklen_t len = sizeof addr;
        getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
        address = "127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
    }
    ~RelayEnd() { close(listenFd_); }
    // The next connection and its first line.
    std::unique_ptr<RawPeer> accept(std::string& line) {
        auto peer = std::make_unique<RawPeer>(::accept(listenFd_, nullptr, nullptr), true);
        line.clear();
        // Reads byte by byte so that nothing after the line break is consumed; that stays in the
        // socket for the caller. The break itself is not stored, and a closed connection ends the
        // line too.
        for (std::string c; (c = peer->receive(1)).size() == 1 && c != "\n";) line += c;
        return peer;
    }
    std::string address;

private:
    int listenFd_ = -1;
};

TEST_F(KxNetworkTest, TheCallsOpponentIsReachedThroughTheRelay) {
    RelayEnd relay;
    registerListener();
    EXPECT_EQ(send_data_to_peer(get_agent_handle(), "x", 1), KX_SEND_NO_PEER);  // no call yet
    // User, session and opponent end up in this order in the line the relay reads, "PEER 7 s7 8".
    kxnet_set_call(relay.address.c_str(), "7", "s7", "8");
    // Queued while the relay is still joining.
    ASSERT_EQ(send_data_to_peer(get_agent_handle(), "early", 5), KX_SEND_OK);
    // Sending is already allowed, but the call counts as connected only after the relay's OK.
    EXPECT_EQ(kxnet_is_connected(), 0);
    std::string line;
    auto end = relay.accept(line);
    EXPECT_EQ(line, "PEER 7 s7 8");
    // The answer and a first frame in one write: the bytes behind the line break already belong to
    // the frames.
    end->sendRaw("OK\n" + RawPeer::frame("hi"));
    ASSERT_EQ(kxnet_wait_connected(kTimeoutMs), 1);
    EXPECT_EQ(end->receive(9), RawPeer::frame("early"));
    ASSERT_TRUE(inbox_.waitFor(1));
    EXPECT_EQ(inbox_.snapshot(), std::vector<std::string>{"hi"});

    // The call ends: nothing more is taken, what was queued still goes, then the relay closes.
    ASSERT_EQ(send_data_to_peer(get_agent_handle(), "last", 4), KX_SEND_OK);
    kxnet_set_call(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(send_data_to_peer(get_agent_handle(), "late", 4), KX_SEND_NO_PEER);
    EXPECT_EQ(end->receive(8), RawPeer::frame("last"));
    // An empty read means the library closed its end, and only after "last" had gone out.
    EXPECT_EQ(end->receive(1), "");

    // A new call with another opponent opens a new relay.
    kxnet_set_call(relay.address.c_str(), "7", "s7", "9");
    auto next = relay.accept(line);
    EXPECT_EQ(line, "PEER 7 s7 9");
    next->sendRaw("OK\n");
    ASSERT_EQ(kxnet_wait_connected(kTimeoutMs), 1);
}

TEST_F(KxNetworkTest, ARefusedRelayIsTriedAgainWhileTheCallLasts) {
    RelayEnd relay;
    registerListener();
    kxnet_set_call(relay.address.c_str(), "7", "bad", "8");
    std::string line;
    // The returned peer is a temporary, so this connection closes at the end of the statement,
    // right after the refusal.
    relay.accept(line)->sendRaw("NO\n");
    // The retry comes on a new connection and repeats the whole PEER line, since accept() clears
    // the text first.
    auto again = relay.accept(line);
    EXPECT_EQ(line, "PEER 7 bad 8");
    again->sendRaw("OK\n");
    EXPECT_EQ(kxnet_wait_connected(kTimeoutMs), 1);
}

}  // namespace
