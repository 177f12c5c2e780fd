// The stand-in network library: the opponent of the current video call through
// the message server's relay, one fixed opponent over TCP on loopback, or a
// test mode without sockets. One thread of its own connects or accepts, reads
// the opponent's messages and calls the listener, and writes the queued sends.
#include "netlib/kxnetwork.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "netlib/kxnetwork_test.h"

// C linkage keeps the plain function names and default visibility keeps them in the dynamic symbol
// table, so a caller can find them by name.
#define KX_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using Clock = std::chrono::steady_clock;

// The one handle there is; registering a listener or sending with another value is refused.
constexpr int kHandle = 1;
constexpr int kRetryMs = 100;    // pause between connection attempts
constexpr int kLingerMs = 2000;  // how long an ended call still writes what was queued
// 64 << 20 is 67108864 bytes, counted with the 4-byte header of each message.
constexpr std::size_t kDefaultQueueLimit = std::size_t{64} << 20;
constexpr std::size_t kMaxHandshakeLine = 256;

// Host and port stay text because getaddrinfo takes both that way. Equality compares the text,
// which lets setCall tell a repeated relay from a new one.
struct Endpoint {
    std::string host;
    std::string port;
    bool valid() const { return !host.empty() && !port.empty(); }
    bool operator==(const Endpoint&) const = default;
};

// Splits at the last colon, so a host that has colons of its own keeps them: "relay:9000" gives
// "relay" and "9000". Null, ":9000", "relay:" and text without a colon give an invalid endpoint,
// which callers take as "not set".
Endpoint parseEndpoint(const char* text) {
    Endpoint e;
    if (text == nullptr) return e;
    const std::string s(text);
    const auto colon = s.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == s.size()) return e;
    e.host = s.substr(0, colon);
    e.port = s.substr(colon + 1);
    return e;
}

// Tries the resolved addresses in order and returns the first socket that binds and listens, or
// connects; -1 when the name does not resolve or no address works. The port must be a number,
// since AI_NUMERICSERV turns off service names.
int openSocket(const Endpoint& e, bool listening) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV | (listening ? AI_PASSIVE : 0);
    addrinfo* found = nullptr;
    if (getaddrinfo(e.host.c_str(), e.port.c_str(), &hints, &found) != 0) return -1;
    int fd = -1;
    for (addrinfo* a = found; a != nullptr && fd < 0; a = a->ai_next) {
        fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        bool ok;
        if (listening) {
            // Lets a restarted process bind the port while connections of the earlier run are
            // still in TIME_WAIT.
            const int yes = 1;
            setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
            ok = bind(fd, a->ai_addr, a->ai_addrlen) == 0 && listen(fd, 1) == 0;
        } else {
            ok = connect(fd, a->ai_addr, a->ai_addrlen) == 0;
        }
        if (!ok) {
            close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(found);
    return fd;
}

// Asks the system for the port instead of repeating the setting, because a setting with port 0
// lets the system choose one. The port is stored in network byte order, hence ntohs.
int boundPort(int fd) {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return -1;
    if (addr.ss_family == AF_INET) return ntohs(reinterpret_cast<sockaddr_in*>(&addr)->sin_port);
    if (addr.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port);
    return -1;
}

// Turns off Nagle's algorithm, so a small message is not held back until earlier data is
// acknowledged.
void prepareConnection(int fd) {
    const int yes = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
}

// Blocking write of a whole text, used for the hello line before the socket becomes a link. A send
// may take only a part: if 10 of 30 bytes go, the next round starts at byte 10. MSG_NOSIGNAL turns
// a broken connection into an error return instead of a SIGPIPE that would end the process.
bool sendAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Splits at bars and skips empty parts: "a||b" gives "a" and "b". An empty part must not get in,
// because an empty text is found in every message and would drop them all.
std::vector<std::string> splitDrops(const char* text) {
    std::vector<std::string> out;
    if (text == nullptr) return out;
    std::string_view rest(text);
    while (!rest.empty()) {
        const auto bar = rest.find('|');
        const std::string_view part = rest.substr(0, bar);
        if (!part.empty()) out.emplace_back(part);
        if (bar == std::string_view::npos) break;
        rest.remove_prefix(bar + 1);
    }
    return out;
}

// Reassembles length-prefixed messages from the byte stream of one connection.
class FrameReader {
public:
    void append(const char* data, std::size_t n) { buffer_.append(data, n); }
    // The next whole message, if there is one; sets bad when the length is not acceptable.
    bool next(std::string& out, bool& bad) {
        // The unread bytes are those from start_ on; with fewer than 4 the header itself is
        // incomplete.
        if (buffer_.size() - start_ < 4) return false;
        const auto* p = reinterpret_cast<const unsigned char*>(buffer_.data() + start_);
        // Big-endian length, read as unsigned bytes so that values above 127 do not turn negative:
        // 0, 0, 1, 44 gives 256 + 44 = 300.
        const std::uint32_t len =
            std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
        // Checked before waiting for the body, so an oversized length is refused at once rather
        // than buffered for. After it no later message boundary can be found, which is why the
        // callers close the link.
        if (len > KX_MAX_MESSAGE_BYTES) {
            bad = true;
            return false;
        }
        // Nothing is consumed yet; the same header is read again after the next append. A length
        // of 0 passes and gives an empty message.
        if (buffer_.size() - start_ - 4 < len) return false;
        out.assign(buffer_, start_ + 4, len);
        // Consuming moves an index instead of erasing per message, which would shift the rest each
        // time. With 9 bytes buffered and a length of 5, start_ becomes 9, equals the size, and
        // the buffer empties.
        start_ += 4 + len;
        if (start_ == buffer_.size()) {
            buffer_.clear();
            start_ = 0;
        } else if (start_ > (1u << 20)) {
            // When the buffer never runs empty, the consumed front is cut off once it passes 1
            // MiB, so it does not grow with the whole history of the connection.
            buffer_.erase(0, start_);
            start_ = 0;
        }
        return true;
    }
    // Needed between connections: half a message left over would be taken as the start of the next
    // stream.
    void clear() {
        buffer_.clear();
        start_ = 0;
    }

private:
    std::string buffer_;
    std::size_t start_ = 0;
};

// Inverse of FrameReader::next; each cast keeps the low 8 bits, so a length of 300 becomes 0, 0,
// 1, 44. The length must already be checked as not negative.
std::string frameOf(const void* data, int length) {
    const auto len = static_cast<std::uint32_t>(length);
    std::string out;
    out.reserve(4 + static_cast<std::size_t>(length));
    out.push_back(static_cast<char>(len >> 24));
    out.push_back(static_cast<char>(len >> 16));
    out.push_back(static_cast<char>(len >> 8));
    out.push_back(static_cast<char>(len));
    out.append(static_cast<const char*>(data), static_cast<std::size_t>(length));
    return out;
}

// Callers change the shared fields under mutex_ and then write a byte to the wake pipe; the one
// thread sleeps in poll, copies what it needs under the lock and does the socket work and the
// listener calls without it. Each call has a generation number that ties queued messages to the
// connection they belong to.
class Library {
public:
    static Library& instance() {
        static Library* library = new Library;  // never destroyed: its thread may outlive static destructors
        return *library;
    }

    // Asking for the handle already starts the thread and fixes the endpoints, so endpoint
    // settings have to come earlier.
    int handle() {
        ensureStarted();
        return kHandle;
    }

    // Keeps the pointer, not a copy, so the record must stay valid while it is registered. Null is
    // accepted and stops deliveries from the thread's next round on.
    int registerListener(int handle, const GameListenerRecord* record) {
        if (handle != kHandle) return KX_SEND_BAD_HANDLE;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            record_ = record;
        }
        ensureStarted();
        // The thread may be asleep without watching the link for input, as it does while no
        // listener is set; the wake makes it look again.
        wake();
        return 0;
    }

    // Queues the message and returns without waiting for the network. KX_SEND_OK means accepted,
    // or dropped on purpose, not that the opponent received it.
    int send(int handle, const void* data, int length) {
        if (handle != kHandle) return KX_SEND_BAD_HANDLE;
        if (length < 0 || length > KX_MAX_MESSAGE_BYTES || (data == nullptr && length > 0)) {
            return KX_SEND_BAD_ARGUMENT;
        }
        ensureStarted();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // In a call, sending is allowed as soon as the call is set, before the relay has
            // answered, and the messages wait in the outbox. With fixed endpoints it needs a live
            // connection.
            const bool available = testMode_ ? testConnected_ : fixed_ ? connected_ : callActive_;
            if (!available) return KX_SEND_NO_PEER;
            // Tested before the test mode branch, so a dropped message does not show up among the
            // sent ones either. The sender sees success, as with a message lost on the way.
            if (dropped(data, length)) {
                ++droppedCount_;
                return KX_SEND_OK;
            }
            if (testMode_) {
                sent_.emplace_back(static_cast<const char*>(data), static_cast<std::size_t>(length));
                return KX_SEND_OK;
            }
            const std::size_t size = 4 + static_cast<std::size_t>(length);
            // The header counts too: 100 bytes of data take 104 of the limit. A message is refused
            // whole, never cut.
            if (queuedBytes_ + size > queueLimit_) return KX_SEND_FAILED;
            // Links with fixed endpoints are opened with generation 0, and callGen_ starts at 1,
            // so the two kinds cannot match each other.
            outbox_.push_back({frameOf(data, length), fixed_ ? 0 : callGen_});
            queuedBytes_ += size;
        }
        wake();
        return KX_SEND_OK;
    }

    // Read once, when the library starts; a later change waits for a shutdown and a new start. Two
    // nulls also count as set and keep the environment variables from being used.
    void setEndpoints(const char* listen, const char* connect) {
        std::lock_guard<std::mutex> lock(mutex_);
        listenSetting_ = listen ? listen : "";
        connectSetting_ = connect ? connect : "";
        endpointsSet_ = true;
    }

    // Sets, changes or ends the current call. The socket work is left to the thread, which
    // compares its link's generation with callGen_.
    void setCall(const char* server, const char* user, const char* session, const char* peer) {
        ensureStarted();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // fixed_ is decided by ensureStarted, so the start above must come first.
            if (fixed_ || testMode_) return;
            const Endpoint relay = parseEndpoint(server);
            const std::string u = user ? user : "", s = session ? session : "", p = peer ? peer : "";
            // A missing relay, user or peer ends the call. The session may be empty; the hello
            // line then carries "-" in its place.
            if (!relay.valid() || u.empty() || p.empty()) {
                if (!callActive_) return;
                callActive_ = false;
                ++callGen_;
            } else {
                // Repeating the same call changes nothing, so its connection and queued messages
                // survive.
                if (callActive_ && relay == relay_ && u == user_ && s == session_ && p == peer_) return;
                relay_ = relay;
                user_ = u;
                session_ = s;
                peer_ = p;
                callActive_ = true;
                // The new number is what makes the thread give up the old link and open one for
                // this call.
                ++callGen_;
            }
        }
        wake();
    }

    // Applies to later sends; what is already queued stays, even above a lowered limit. Zero or
    // less restores the default.
    void setQueueLimit(int bytes) {
        std::lock_guard<std::mutex> lock(mutex_);
        queueLimit_ = bytes > 0 ? static_cast<std::size_t>(bytes) : kDefaultQueueLimit;
    }

    int queuedBytes() {
        std::lock_guard<std::mutex> lock(mutex_);
        return static_cast<int>(std::min<std::size_t>(queuedBytes_, 0x7fffffff));
    }

    // Returns true at once when nothing is queued. Bytes lost with a closed link also leave the
    // count, so true does not prove they were sent.
    bool waitSent(int timeoutMs) {
        std::unique_lock<std::mutex> lock(mutex_);
        return sentAll_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return queuedBytes_ == 0; });
    }

    // Replaces the whole list. Even null or an empty text counts as set, so KXNET_DROP_SENT is not
    // read at a later start.
    void setDrop(const char* texts) {
        std::lock_guard<std::mutex> lock(mutex_);
        drops_ = splitDrops(texts);
        dropsSet_ = true;
    }

    int droppedCount() {
        std::lock_guard<std::mutex> lock(mutex_);
        return droppedCount_;
    }

    // Starts the library first because the listening socket is opened there; -1 when it does not
    // listen.
    int listenPort() {
        ensureStarted();
        std::lock_guard<std::mutex> lock(mutex_);
        return listenPort_;
    }

    // Stricter than the test in send: in a call this turns true only after the relay has answered
    // OK.
    bool isConnected() {
        std::lock_guard<std::mutex> lock(mutex_);
        return testMode_ ? testConnected_ : connected_;
    }

    bool waitConnected(int timeoutMs) {
        ensureStarted();
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                 [&] { return testMode_ ? testConnected_ : connected_; });
    }

    // Stops the thread and returns the fields to their starting state, so a later call can start
    // the library again with other settings.
    void shutdownLibrary() {
        std::thread worker;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            // Taken out under the lock but joined after releasing it: the thread needs mutex_ to
            // see stopping_ and to close its link, so joining with the lock held would never end.
            worker = std::move(thread_);
        }
        // Without this byte the thread could stay in a poll that has no timeout.
        wake();
        if (worker.joinable()) worker.join();
        std::lock_guard<std::mutex> lock(mutex_);
        // Done after the join, since the thread polls and accepts on this socket until it ends.
        if (listenFd_ >= 0) close(listenFd_);
        listenFd_ = -1;
        listenPort_ = -1;
        record_ = nullptr;
        started_ = false;
        stopping_ = false;
        endpointsSet_ = false;
        fixed_ = false;
        listenSetting_.clear();
        connectSetting_.clear();
        injected_.clear();
        delivering_ = 0;
        testMode_ = false;
        testConnected_ = false;
        sent_.clear();
        connected_ = false;
        callActive_ = false;
        ++callGen_;
        outbox_.clear();
        queuedBytes_ = 0;
        // Emptying the outbox here bypasses unqueue, so callers in waitSent have to be told
        // separately.
        sentAll_.notify_all();
        queueLimit_ = kDefaultQueueLimit;
        drops_.clear();
        dropsSet_ = false;
        droppedCount_ = 0;
    }

    // The thread picks its loop when it starts, so the mode is to be set before any call that
    // starts the library.
    void setTestMode(bool on) {
        std::lock_guard<std::mutex> lock(mutex_);
        testMode_ = on;
    }

    void setTestConnected(bool connected) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            testConnected_ = connected;
        }
        changed_.notify_all();
    }

    // Queues a message as if the opponent had sent it. The library's thread hands it over, so the
    // listener runs on the same thread as with real messages.
    int inject(const void* data, int length) {
        if (length < 0 || (data == nullptr && length > 0)) return KX_SEND_BAD_ARGUMENT;
        ensureStarted();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            injected_.emplace_back(static_cast<const char*>(data), static_cast<std::size_t>(length));
        }
        wake();
        return 0;
    }

    // Both parts are needed: a message leaves injected_ before the listener has run, and
    // delivering_ covers that gap. Without a listener the messages stay queued and this times out.
    bool waitDelivered(int timeoutMs) {
        std::unique_lock<std::mutex> lock(mutex_);
        return delivered_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                   [&] { return injected_.empty() && delivering_ == 0; });
    }

    int sentCount() {
        std::lock_guard<std::mutex> lock(mutex_);
        return static_cast<int>(sent_.size());
    }

    // Returns the full size even when the buffer is smaller, and the message is gone either way.
    // -1 means none was left, while 0 is an empty message.
    int takeSent(void* buffer, int capacity) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (sent_.empty()) return -1;
        const std::string message = std::move(sent_.front());
        sent_.pop_front();
        if (buffer != nullptr && capacity > 0) {
            std::memcpy(buffer, message.data(), std::min(message.size(), static_cast<std::size_t>(capacity)));
        }
        return static_cast<int>(message.size());
    }

private:
    struct Outgoing {
        std::string bytes;  // the length header and the message
        std::uint64_t gen;  // the call it was sent in (0 with fixed endpoints)
    };

    // Both ends are non-blocking: drainWake reads until nothing is left, and a wake on a full pipe
    // must not stall the caller. A lost byte does no harm there, as the bytes already in the pipe
    // wake the thread.
    Library() {
        if (pipe2(wakePipe_, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe_[0] = wakePipe_[1] = -1;
    }

    // With mutex_ held: bytes written or lost.
    void unqueue(std::size_t bytes) {
        // The count is unsigned, so each queued message must be taken off exactly once and with
        // its full size, header included.
        queuedBytes_ -= bytes;
        if (queuedBytes_ == 0) sentAll_.notify_all();
    }

    // With mutex_ held.
    bool dropped(const void* data, int length) const {
        // Plain byte search, so a text matches anywhere in the message, not just as a whole word.
        const std::string_view bytes(static_cast<const char*>(data), static_cast<std::size_t>(length));
        for (const auto& d : drops_) {
            if (bytes.find(d) != std::string_view::npos) return true;
        }
        return false;
    }

    // Runs the start once; later calls return at the flag until a shutdown clears it. Settings
    // made by function take precedence over the environment.
    void ensureStarted() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (started_) return;
        started_ = true;
        if (!endpointsSet_) {
            const char* l = std::getenv("KXNET_LISTEN");
            const char* c = std::getenv("KXNET_CONNECT");
            listenSetting_ = l ? l : "";
            connectSetting_ = c ? c : "";
        }
        if (!dropsSet_) drops_ = splitDrops(std::getenv("KXNET_DROP_SENT"));
        listen_ = parseEndpoint(listenSetting_.c_str());
        connect_ = parseEndpoint(connectSetting_.c_str());
        // One valid endpoint is enough to turn calls off until the next shutdown.
        fixed_ = listen_.valid() || connect_.valid();
        const bool test = testMode_;
        // Opened here rather than on the thread, so the port is known as soon as the start
        // returns.
        if (!test && listen_.valid()) {
            listenFd_ = openSocket(listen_, true);
            listenPort_ = listenFd_ >= 0 ? boundPort(listenFd_) : -1;
        }
        // The new thread first waits for mutex_, which is still held here, so it sees every field
        // set above. The mode is passed by value and stays fixed for the life of the thread.
        thread_ = std::thread([this, test] { test ? runTestMode() : runSockets(); });
    }

    void wake() {
        const char b = 1;
        if (wakePipe_[1] >= 0) (void)!write(wakePipe_[1], &b, 1);
    }

    // Takes all pending bytes, so many wakes cost one round; the read ends the loop with an error
    // once the pipe is empty.
    void drainWake() {
        char buf[64];
        while (read(wakePipe_[0], buf, sizeof buf) > 0) {
        }
    }

    // Called without mutex_ held, so a listener can send an answer from inside the call. It must
    // not shut the library down, because the shutdown would wait for the very thread it runs on.
    static void deliver(const GameListenerRecord* record, const std::string& message) {
        kx_game_data_arrived_fn fn = kx_game_data_arrived(record);
        if (fn != nullptr) fn(message.c_str());
    }

    // The connection as the library's thread sees it; only that thread touches it.
    struct Link {
        // A relay connection goes from Handshake to Open when the relay answers; one with fixed
        // endpoints is Open at once.
        enum Phase { None, Handshake, Open };
        int fd = -1;
        Phase phase = None;
        std::uint64_t gen = 0;  // the call it serves
        std::string handshake;  // the relay's answer line, as far as it came
        FrameReader reader;
        bool haveCurrent = false;  // a message taken from the outbox and partly written
        Outgoing current;
        std::size_t written = 0;
        bool lingering = false;
        Clock::time_point lingerUntil;
    };

    // Closes the link; what was queued for it is lost (a partial message is dropped by the receiver).
    void closeLink(Link& link) {
        if (link.fd >= 0) close(link.fd);
        link.fd = -1;
        link.phase = Link::None;
        link.handshake.clear();
        link.reader.clear();
        link.lingering = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // The message being written has left the outbox but still counts in full, even when
            // part of it went out.
            if (link.haveCurrent) unqueue(link.current.bytes.size());
            // Stops at the first message of another generation, so what a newer call has queued
            // waits for that call's own link.
            while (!outbox_.empty() && outbox_.front().gen == link.gen) {
                unqueue(outbox_.front().bytes.size());
                outbox_.pop_front();
            }
            connected_ = false;
        }
        link.haveCurrent = false;
        link.current = {};
        link.written = 0;
        changed_.notify_all();
    }

    // Takes over the socket. After a handshake start connected_ stays false; readSome sets it when
    // the relay's OK arrives.
    void openLink(Link& link, int fd, std::uint64_t gen, bool handshake) {
        prepareConnection(fd);
        link.fd = fd;
        link.gen = gen;
        link.phase = handshake ? Link::Handshake : Link::Open;
        if (!handshake) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                connected_ = true;
            }
            changed_.notify_all();
        }
    }

    // True while the link has something of its own to write.
    bool hasOutgoing(const Link& link) {
        // The current message belongs to the thread alone and needs no lock.
        if (link.haveCurrent) return true;
        std::lock_guard<std::mutex> lock(mutex_);
        return !outbox_.empty() && outbox_.front().gen == link.gen;
    }

    // Writes what the socket takes now; false when the connection broke.
    bool writeSome(Link& link) {
        for (;;) {
            if (!link.haveCurrent) {
                std::lock_guard<std::mutex> lock(mutex_);
                // A message of another call must not go out on this connection.
                if (outbox_.empty() || outbox_.front().gen != link.gen) return true;
                link.current = std::move(outbox_.front());
                outbox_.pop_front();
                link.haveCurrent = true;
                link.written = 0;
            }
            const std::string& bytes = link.current.bytes;
            const ssize_t n =
                ::send(link.fd, bytes.data() + link.written, bytes.size() - link.written, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && errno == EINTR) continue;
            // The socket is full: the rest stays in current, and poll reports when there is room
            // again.
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
            if (n <= 0) return false;
            link.written += static_cast<std::size_t>(n);
            if (link.written < bytes.size()) continue;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // Counted off only now that the last byte is with the system, and before current
                // is emptied, because bytes refers to it.
                unqueue(bytes.size());
            }
            link.haveCurrent = false;
            link.current = {};
        }
    }

    // Reads what arrived; false when the connection ended or broke its framing.
    bool readSome(Link& link, const GameListenerRecord* record, char* chunk, std::size_t size) {
        // One read per round is enough: poll reports again while data is left. A result of 0 means
        // the other side closed the connection.
        const ssize_t got = recv(link.fd, chunk, size, MSG_DONTWAIT);
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return true;
        if (got <= 0) return false;
        std::size_t offset = 0;
        if (link.phase == Link::Handshake) {
            link.handshake.append(chunk, static_cast<std::size_t>(got));
            const auto nl = link.handshake.find('\n');
            // The line may come in pieces. It is collected until the newline, and the connection
            // is given up when more than the allowed bytes come without one.
            if (nl == std::string::npos) return link.handshake.size() <= kMaxHandshakeLine;
            // The line must be exactly OK; a longer one that merely starts with it is refused.
            if (link.handshake.compare(0, nl, "OK") != 0) return false;
            // The opponent's first messages can arrive in the same read as the answer, so the
            // bytes after the newline already belong to the message stream.
            link.reader.append(link.handshake.data() + nl + 1, link.handshake.size() - nl - 1);
            link.handshake.clear();
            link.phase = Link::Open;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                connected_ = true;
            }
            changed_.notify_all();
            // The whole chunk went through the handshake text; this keeps the lines below from
            // adding it a second time.
            offset = static_cast<std::size_t>(got);
        }
        if (offset < static_cast<std::size_t>(got))
            link.reader.append(chunk + offset, static_cast<std::size_t>(got) - offset);
        // Without a listener the messages stay in the reader, and runSockets delivers them once
        // one is registered.
        return record == nullptr || deliverPending(link, record);
    }

    // Delivers the whole messages read so far; false when the framing broke.
    static bool deliverPending(Link& link, const GameListenerRecord* record) {
        // Whole messages ahead of a bad length are still delivered before the false return.
        std::string message;
        bool bad = false;
        while (link.reader.next(message, bad)) deliver(record, message);
        return !bad;
    }

    // Each round copies the shared state, brings the link in line with the current call or the
    // fixed endpoints, delivers what waits, then sleeps in poll until a socket, a wake or a
    // deadline is due.
    void runSockets() {
        std::vector<char> chunk(64 * 1024);
        // Set an hour back so that the first attempt does not wait for the retry pause.
        auto lastAttempt = Clock::now() - std::chrono::hours(1);
        Link link;
        for (;;) {
            const GameListenerRecord* record;
            bool callActive;
            std::uint64_t callGen;
            Endpoint relay;
            std::string hello;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // Leaves the loop rather than returning, so that the link is still closed below.
                if (stopping_) break;
                record = record_;
                callActive = callActive_;
                callGen = callGen_;
                relay = relay_;
                // Fields are parted by spaces and ended by a newline: user a, no session and peer
                // b give "PEER a - b".
                hello = "PEER " + user_ + " " + (session_.empty() ? "-" : session_) + " " + peer_ + "\n";
                // Messages of a call that ended before its relay opened go nowhere.
                while (!outbox_.empty() && !(link.fd >= 0 && outbox_.front().gen == link.gen) &&
                       !(callActive_ && outbox_.front().gen == callGen_) && !fixed_) {
                    // Messages are kept when they belong to the open link, to the current call
                    // that is still connecting, or to fixed endpoints. Others would block the
                    // queue, as only its front is looked at.
                    unqueue(outbox_.front().bytes.size());
                    outbox_.pop_front();
                }
            }
            const auto now = Clock::now();
            // -1 lets poll sleep without limit; wantTimeout shortens that to the nearest deadline.
            int timeout = -1;
            auto wantTimeout = [&](Clock::time_point at) {
                const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(at - now).count();
                // The conversion cuts off fractions, so 1 ms is added: 99.6 ms left becomes 99,
                // then 100. Otherwise poll could return just before the deadline and spin with a
                // timeout of 0.
                const int t = static_cast<int>(std::max<long long>(0, std::min<long long>(ms + 1, 60000)));
                timeout = timeout < 0 ? t : std::min(timeout, t);
            };
            if (!fixed_) {
                if (link.fd >= 0 && link.gen != callGen) {
                    // The call ended or changed: an ended call first writes what it queued.
                    const bool more = link.phase == Link::Open && hasOutgoing(link);
                    // The deadline is set once; setting it each round would push it away for as
                    // long as the receiver is slow.
                    if (more && !callActive && !link.lingering) {
                        link.lingering = true;
                        link.lingerUntil = now + std::chrono::milliseconds(kLingerMs);
                    }
                    // A new call does not wait for the old one's leftovers: its link is closed at
                    // once and the unsent messages are lost.
                    if (!more || callActive || now >= link.lingerUntil) {
                        closeLink(link);
                    } else {
                        wantTimeout(link.lingerUntil);
                    }
                }
                if (link.fd < 0 && callActive) {
                    if (now - lastAttempt >= std::chrono::milliseconds(kRetryMs)) {
                        // Noted before the attempt, so the pause counts from its start and
                        // failures are spaced too.
                        lastAttempt = now;
                        const int fd = openSocket(relay, false);
                        if (fd >= 0 && sendAll(fd, hello)) {
                            openLink(link, fd, callGen, true);
                            // Connecting may have taken a while, so the next round copies the
                            // state afresh before relying on it.
                            continue;
                        }
                        if (fd >= 0) close(fd);
                    }
                    wantTimeout(lastAttempt + std::chrono::milliseconds(kRetryMs));
                }
            } else if (link.fd < 0 && connect_.valid()) {
                if (now - lastAttempt >= std::chrono::milliseconds(kRetryMs)) {
                    lastAttempt = now;
                    const int fd = openSocket(connect_, false);
                    if (fd >= 0) {
                        openLink(link, fd, 0, false);
                        continue;
                    }
                }
                wantTimeout(lastAttempt + std::chrono::milliseconds(kRetryMs));
            }
            // Covers a listener registered after messages were read: they are in the reader, not
            // the socket, so poll would not report them.
            if (link.phase == Link::Open && record != nullptr && !deliverPending(link, record)) {
                closeLink(link);
                continue;
            }
            pollfd fds[3];
            nfds_t n = 0;
            fds[n++] = {wakePipe_[0], POLLIN, 0};
            // One opponent at a time: while a link is open, further connections wait in the listen
            // backlog. So the listening socket and the link are never polled together.
            const bool accepting = link.fd < 0 && listenFd_ >= 0;
            if (accepting) fds[n++] = {listenFd_, POLLIN, 0};
            int linkIndex = -1;
            if (link.fd >= 0) {
                short events = 0;
                // Nothing is read before a listener is registered: the bytes wait in the socket.
                if (link.phase == Link::Handshake || record != nullptr) events |= POLLIN;
                // Asked for only when there is something to write; an idle socket is nearly always
                // writable and poll would return at once, round after round.
                if (link.phase == Link::Open && hasOutgoing(link)) events |= POLLOUT;
                linkIndex = static_cast<int>(n);
                fds[n++] = {link.fd, events, 0};
            }
            // After an interruption the revents are still 0, so the round simply starts over.
            if (poll(fds, n, timeout) < 0 && errno != EINTR) break;
            // Emptied before the next round copies the state, so a change made after this point
            // leaves its own byte and is not missed.
            if (fds[0].revents) drainWake();
            if (accepting && fds[1].revents) {
                const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd >= 0) openLink(link, fd, 0, false);
                continue;
            }
            if (linkIndex < 0) continue;
            const short revents = fds[linkIndex].revents;
            bool ok = true;
            if (revents & (POLLIN | POLLHUP | POLLERR)) {
                // poll reports hang-ups and errors even when input was not asked for. Without a
                // listener the link is then closed unread, since the report would otherwise repeat
                // endlessly.
                ok = (fds[linkIndex].events & POLLIN) ? readSome(link, record, chunk.data(), chunk.size())
                                                      : !(revents & (POLLHUP | POLLERR));
            }
            if (ok && (revents & POLLOUT)) ok = writeSome(link);
            if (!ok) closeLink(link);
        }
        if (link.fd >= 0) closeLink(link);
    }

    // Uses no sockets: sends are kept in sent_ by send itself, and this loop only passes injected
    // messages to the listener.
    void runTestMode() {
        while (true) {
            std::string message;
            const GameListenerRecord* record;
            bool took = false;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (stopping_) return;
                record = record_;
                if (record != nullptr && !injected_.empty()) {
                    message = std::move(injected_.front());
                    injected_.pop_front();
                    // Raised under the same lock that removes the message, so waitDelivered cannot
                    // see an empty queue before the listener has run.
                    ++delivering_;
                    took = true;
                }
            }
            if (took) {
                deliver(record, message);
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    --delivering_;
                }
                delivered_.notify_all();
                // Looks for the next message before sleeping, because one drain may have taken the
                // wake bytes of several.
                continue;
            }
            pollfd fd{wakePipe_[0], POLLIN, 0};
            poll(&fd, 1, -1);
            drainWake();
        }
    }

    // mutex_ guards everything below but the thread's own link.
    std::mutex mutex_;
    std::condition_variable changed_;  // connected_ or testConnected_
    std::condition_variable sentAll_;  // queuedBytes_ came down to 0
    bool started_ = false;
    bool stopping_ = false;
    bool endpointsSet_ = false;
    bool fixed_ = false;  // fixed endpoints: the call is not used
    std::string listenSetting_, connectSetting_;
    Endpoint listen_, connect_;
    int listenFd_ = -1;
    int listenPort_ = -1;
    // Not owned; the caller keeps the record alive.
    const GameListenerRecord* record_ = nullptr;
    std::thread thread_;
    bool connected_ = false;

    // The current call.
    bool callActive_ = false;
    // Only ever counts up, also at a shutdown, so a number is not used for two calls.
    std::uint64_t callGen_ = 1;
    Endpoint relay_;
    std::string user_, session_, peer_;

    std::deque<Outgoing> outbox_;
    // Covers the outbox and the message being written, headers included.
    std::size_t queuedBytes_ = 0;
    std::size_t queueLimit_ = kDefaultQueueLimit;
    std::vector<std::string> drops_;
    bool dropsSet_ = false;
    int droppedCount_ = 0;

    // Test mode.
    bool testMode_ = false;
    bool testConnected_ = false;
    std::deque<std::string> sent_;
    std::deque<std::string> injected_;
    int delivering_ = 0;
    std::condition_variable delivered_;

    int wakePipe_[2] = {-1, -1};
};

}  // namespace

// The exported functions pass straight on to the one Library and turn its bool results into 1 or 0
// for C callers.
KX_EXPORT int get_agent_handle(void) { return Library::instance().handle(); }

KX_EXPORT int register_game_listener(int handle, const GameListenerRecord* record) {
    return Library::instance().registerListener(handle, record);
}

KX_EXPORT int send_data_to_peer(int handle, const void* data, int length) {
    return Library::instance().send(handle, data, length);
}

// To be called before anything that starts the library, get_agent_handle included.
KX_EXPORT void kxnet_set_endpoints(const char* listen, const char* connect) {
    Library::instance().setEndpoints(listen, connect);
}
KX_EXPORT void kxnet_set_call(const char* server, const char* user, const char* session, const char* peer) {
    Library::instance().setCall(server, user, session, peer);
}
KX_EXPORT int kxnet_listen_port(void) { return Library::instance().listenPort(); }
KX_EXPORT int kxnet_is_connected(void) { return Library::instance().isConnected() ? 1 : 0; }
KX_EXPORT int kxnet_wait_connected(int timeout_ms) { return Library::instance().waitConnected(timeout_ms) ? 1 : 0; }
KX_EXPORT void kxnet_set_send_queue_limit(int bytes) { Library::instance().setQueueLimit(bytes); }
KX_EXPORT int kxnet_queued_bytes(void) { return Library::instance().queuedBytes(); }
KX_EXPORT int kxnet_wait_sent(int timeout_ms) { return Library::instance().waitSent(timeout_ms) ? 1 : 0; }
KX_EXPORT void kxnet_set_drop_sent(const char* texts) { Library::instance().setDrop(texts); }
KX_EXPORT int kxnet_dropped_count(void) { return Library::instance().droppedCount(); }
KX_EXPORT void kxnet_shutdown(void) { Library::instance().shutdownLibrary(); }
KX_EXPORT void kxnet_test_mode(int on) { Library::instance().setTestMode(on != 0); }
KX_EXPORT void kxnet_test_set_connected(int connected) { Library::instance().setTestConnected(connected != 0); }
KX_EXPORT int kxnet_test_inject(const void* data, int length) { return Library::instance().inject(data, length); }
KX_EXPORT int kxnet_test_wait_delivered(int timeout_ms) {
    return Library::instance().waitDelivered(timeout_ms) ? 1 : 0;
}
KX_EXPORT int kxnet_test_sent_count(void) { return Library::instance().sentCount(); }
KX_EXPORT int kxnet_test_take_sent(void* buffer, int capacity) {
    return Library::instance().takeSent(buffer, capacity);
}
