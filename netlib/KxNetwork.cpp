// The stand-in network library: one opponent over TCP on loopback, or a test
// mode without sockets. One thread of its own accepts or connects, reads the
// opponent's messages and calls the listener; senders write on their own thread.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "netlib/kxnetwork.h"
#include "netlib/kxnetwork_test.h"

#define KX_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr int kHandle = 1;
constexpr int kRetryMs = 100;        // pause between connection attempts
constexpr int kSendTimeoutSec = 10;  // a peer that reads nothing for this long is dropped

struct Endpoint {
    std::string host;
    std::string port;
    bool valid() const { return !host.empty() && !port.empty(); }
};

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

int boundPort(int fd) {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return -1;
    if (addr.ss_family == AF_INET) return ntohs(reinterpret_cast<sockaddr_in*>(&addr)->sin_port);
    if (addr.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port);
    return -1;
}

void prepareConnection(int fd) {
    const int yes = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    timeval timeout{kSendTimeoutSec, 0};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
}

// Reassembles length-prefixed messages from the byte stream of one connection.
class FrameReader {
public:
    void append(const char* data, std::size_t n) { buffer_.append(data, n); }
    // The next whole message, if there is one; sets bad when the length is not acceptable.
    bool next(std::string& out, bool& bad) {
        if (buffer_.size() - start_ < 4) return false;
        const auto* p = reinterpret_cast<const unsigned char*>(buffer_.data() + start_);
        const std::uint32_t len = std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 |
                                  std::uint32_t{p[2]} << 8 | p[3];
        if (len > KX_MAX_MESSAGE_BYTES) {
            bad = true;
            return false;
        }
        if (buffer_.size() - start_ - 4 < len) return false;
        out.assign(buffer_, start_ + 4, len);
        start_ += 4 + len;
        if (start_ == buffer_.size()) {
            buffer_.clear();
            start_ = 0;
        } else if (start_ > (1u << 20)) {
            buffer_.erase(0, start_);
            start_ = 0;
        }
        return true;
    }
    void clear() {
        buffer_.clear();
        start_ = 0;
    }

private:
    std::string buffer_;
    std::size_t start_ = 0;
};

class Library {
public:
    static Library& instance() {
        static Library* library = new Library;  // never destroyed: its thread may outlive static destructors
        return *library;
    }

    int handle() {
        ensureStarted();
        return kHandle;
    }

    int registerListener(int handle, const GameListenerRecord* record) {
        if (handle != kHandle) return KX_SEND_BAD_HANDLE;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            record_ = record;
        }
        ensureStarted();
        wake();
        return 0;
    }

    int send(int handle, const void* data, int length) {
        if (handle != kHandle) return KX_SEND_BAD_HANDLE;
        if (length < 0 || length > KX_MAX_MESSAGE_BYTES || (data == nullptr && length > 0)) {
            return KX_SEND_BAD_ARGUMENT;
        }
        ensureStarted();
        std::lock_guard<std::mutex> lock(connMutex_);
        if (testMode_) {
            if (!testConnected_) return KX_SEND_NO_PEER;
            sent_.emplace_back(static_cast<const char*>(data), static_cast<std::size_t>(length));
            return KX_SEND_OK;
        }
        if (connFd_ < 0 || connBroken_) return KX_SEND_NO_PEER;
        const std::uint32_t len = static_cast<std::uint32_t>(length);
        unsigned char header[4] = {static_cast<unsigned char>(len >> 24), static_cast<unsigned char>(len >> 16),
                                   static_cast<unsigned char>(len >> 8), static_cast<unsigned char>(len)};
        iovec parts[2] = {{header, 4}, {const_cast<void*>(data), static_cast<std::size_t>(length)}};
        std::size_t total = 4 + static_cast<std::size_t>(length);
        std::size_t done = 0;
        while (done < total) {
            // Skip what was written already.
            iovec rest[2];
            int count = 0;
            std::size_t skip = done;
            for (const iovec& part : parts) {
                if (skip >= part.iov_len) {
                    skip -= part.iov_len;
                    continue;
                }
                rest[count++] = {static_cast<char*>(part.iov_base) + skip, part.iov_len - skip};
                skip = 0;
            }
            msghdr msg{};
            msg.msg_iov = rest;
            msg.msg_iovlen = static_cast<std::size_t>(count);
            const ssize_t n = sendmsg(connFd_, &msg, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // A half-sent message must not look whole: end the connection; the
                // library's thread notices and closes it.
                connBroken_ = true;
                shutdown(connFd_, SHUT_RDWR);
                return KX_SEND_FAILED;
            }
            done += static_cast<std::size_t>(n);
        }
        return KX_SEND_OK;
    }

    void setEndpoints(const char* listen, const char* connect) {
        std::lock_guard<std::mutex> lock(mutex_);
        listenSetting_ = listen ? listen : "";
        connectSetting_ = connect ? connect : "";
        endpointsSet_ = true;
    }

    int listenPort() {
        ensureStarted();
        std::lock_guard<std::mutex> lock(mutex_);
        return listenPort_;
    }

    bool isConnected() {
        std::lock_guard<std::mutex> lock(connMutex_);
        return testMode_ ? testConnected_ : connFd_ >= 0 && !connBroken_;
    }

    bool waitConnected(int timeoutMs) {
        ensureStarted();
        std::unique_lock<std::mutex> lock(connMutex_);
        return connChanged_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
            return testMode_ ? testConnected_ : connFd_ >= 0 && !connBroken_;
        });
    }

    void shutdownLibrary() {
        std::thread worker;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            worker = std::move(thread_);
        }
        wake();
        if (worker.joinable()) worker.join();
        std::lock_guard<std::mutex> lock(mutex_);
        closeAll();
        record_ = nullptr;
        started_ = false;
        stopping_ = false;
        endpointsSet_ = false;
        listenSetting_.clear();
        connectSetting_.clear();
        injected_.clear();
        delivering_ = 0;
        std::lock_guard<std::mutex> conn(connMutex_);
        testMode_ = false;
        testConnected_ = false;
        sent_.clear();
    }

    void setTestMode(bool on) {
        std::lock_guard<std::mutex> lock(connMutex_);
        testMode_ = on;
    }

    void setTestConnected(bool connected) {
        {
            std::lock_guard<std::mutex> lock(connMutex_);
            testConnected_ = connected;
        }
        connChanged_.notify_all();
    }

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

    bool waitDelivered(int timeoutMs) {
        std::unique_lock<std::mutex> lock(mutex_);
        return delivered_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                   [&] { return injected_.empty() && delivering_ == 0; });
    }

    int sentCount() {
        std::lock_guard<std::mutex> lock(connMutex_);
        return static_cast<int>(sent_.size());
    }

    int takeSent(void* buffer, int capacity) {
        std::lock_guard<std::mutex> lock(connMutex_);
        if (sent_.empty()) return -1;
        const std::string message = std::move(sent_.front());
        sent_.pop_front();
        if (buffer != nullptr && capacity > 0) {
            std::memcpy(buffer, message.data(), std::min(message.size(), static_cast<std::size_t>(capacity)));
        }
        return static_cast<int>(message.size());
    }

private:
    Library() {
        if (pipe2(wakePipe_, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe_[0] = wakePipe_[1] = -1;
    }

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
        listen_ = parseEndpoint(listenSetting_.c_str());
        connect_ = parseEndpoint(connectSetting_.c_str());
        bool test;
        {
            std::lock_guard<std::mutex> conn(connMutex_);
            test = testMode_;
        }
        if (!test && listen_.valid()) {
            listenFd_ = openSocket(listen_, true);
            listenPort_ = listenFd_ >= 0 ? boundPort(listenFd_) : -1;
        }
        thread_ = std::thread([this, test] { test ? runTestMode() : runSockets(); });
    }

    void wake() {
        const char b = 1;
        if (wakePipe_[1] >= 0) (void)!write(wakePipe_[1], &b, 1);
    }

    void drainWake() {
        char buf[64];
        while (read(wakePipe_[0], buf, sizeof buf) > 0) {
        }
    }

    // Called with mutex_ held, after the thread has ended.
    void closeAll() {
        if (listenFd_ >= 0) close(listenFd_);
        listenFd_ = -1;
        listenPort_ = -1;
        setConnection(-1);
    }

    // Replaces the connection (closing the old one); returns fd.
    int setConnection(int fd) {
        {
            std::lock_guard<std::mutex> lock(connMutex_);
            if (connFd_ >= 0) close(connFd_);
            connFd_ = fd;
            connBroken_ = false;
        }
        reader_.clear();
        connChanged_.notify_all();
        return fd;
    }

    const GameListenerRecord* listener() {
        std::lock_guard<std::mutex> lock(mutex_);
        return record_;
    }

    bool stopping() {
        std::lock_guard<std::mutex> lock(mutex_);
        return stopping_;
    }

    static void deliver(const GameListenerRecord* record, const std::string& message) {
        kx_game_data_arrived_fn fn = kx_game_data_arrived(record);
        if (fn != nullptr) fn(message.c_str());
    }

    void runSockets() {
        char chunk[64 * 1024];
        auto lastAttempt = std::chrono::steady_clock::now() - std::chrono::hours(1);
        // The connection as this thread made it. Only this thread opens and closes
        // connections, so it reads its own copy: a sender blocked in send_data_to_peer
        // holds connMutex_, and reading must go on meanwhile.
        int conn = -1;
        while (!stopping()) {
            const GameListenerRecord* record = listener();
            int timeout = -1;
            if (conn < 0 && connect_.valid()) {
                const auto now = std::chrono::steady_clock::now();
                if (now - lastAttempt >= std::chrono::milliseconds(kRetryMs)) {
                    lastAttempt = now;
                    const int fd = openSocket(connect_, false);
                    if (fd >= 0) {
                        prepareConnection(fd);
                        conn = setConnection(fd);
                        continue;
                    }
                }
                timeout = kRetryMs;
            }
            pollfd fds[3];
            nfds_t n = 0;
            fds[n++] = {wakePipe_[0], POLLIN, 0};
            const bool accepting = conn < 0 && listenFd_ >= 0;
            if (accepting) fds[n++] = {listenFd_, POLLIN, 0};
            // Nothing is read before a listener is registered: the bytes wait in the socket.
            const bool reading = conn >= 0 && record != nullptr;
            if (reading) fds[n++] = {conn, POLLIN, 0};
            if (poll(fds, n, timeout) < 0 && errno != EINTR) break;
            if (fds[0].revents) drainWake();
            if (accepting && fds[1].revents) {
                const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd >= 0) {
                    prepareConnection(fd);
                    conn = setConnection(fd);
                }
                continue;
            }
            if (reading && fds[n - 1].revents) {
                const ssize_t got = recv(conn, chunk, sizeof chunk, MSG_DONTWAIT);
                if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
                if (got <= 0) {
                    conn = setConnection(-1);  // a partial message is dropped with the connection
                    continue;
                }
                reader_.append(chunk, static_cast<std::size_t>(got));
                std::string message;
                bool bad = false;
                while (reader_.next(message, bad)) deliver(record, message);
                if (bad) conn = setConnection(-1);
            }
        }
    }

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
                continue;
            }
            pollfd fd{wakePipe_[0], POLLIN, 0};
            poll(&fd, 1, -1);
            drainWake();
        }
    }

    // mutex_ guards the settings, the listener, the thread and the test-mode inbox.
    std::mutex mutex_;
    bool started_ = false;
    bool stopping_ = false;
    bool endpointsSet_ = false;
    std::string listenSetting_, connectSetting_;
    Endpoint listen_, connect_;
    int listenFd_ = -1;
    int listenPort_ = -1;
    const GameListenerRecord* record_ = nullptr;
    std::thread thread_;
    std::deque<std::string> injected_;
    int delivering_ = 0;
    std::condition_variable delivered_;

    // connMutex_ guards the connection (written by the thread, used by senders) and the test-mode outbox.
    std::mutex connMutex_;
    std::condition_variable connChanged_;
    int connFd_ = -1;
    bool connBroken_ = false;
    bool testMode_ = false;
    bool testConnected_ = false;
    std::deque<std::string> sent_;

    FrameReader reader_;  // the thread's own
    int wakePipe_[2] = {-1, -1};
};

}  // namespace

KX_EXPORT int get_agent_handle(void) { return Library::instance().handle(); }

KX_EXPORT int register_game_listener(int handle, const GameListenerRecord* record) {
    return Library::instance().registerListener(handle, record);
}

KX_EXPORT int send_data_to_peer(int handle, const void* data, int length) {
    return Library::instance().send(handle, data, length);
}

KX_EXPORT void kxnet_set_endpoints(const char* listen, const char* connect) {
    Library::instance().setEndpoints(listen, connect);
}
KX_EXPORT int kxnet_listen_port(void) { return Library::instance().listenPort(); }
KX_EXPORT int kxnet_is_connected(void) { return Library::instance().isConnected() ? 1 : 0; }
KX_EXPORT int kxnet_wait_connected(int timeout_ms) { return Library::instance().waitConnected(timeout_ms) ? 1 : 0; }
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
