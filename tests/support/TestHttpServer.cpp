/*
 * Serves scripted replies over loopback sockets, with one thread and one request per connection.
 * start() binds the port and launches the accept thread, which hands each socket to
 * serveConnection(); that reads and records the request, picks a route and lets answer() send the
 * reply or withhold it. mutex_ guards the routes, the recorded requests, the counters and the
 * connection list, and the changes that tests and held replies wait for are announced on changed_.
 * stop() winds the threads down in a fixed order, after which the same object cannot be started
 * again.
 */
#include "tests/support/TestHttpServer.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <atomic>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

namespace {

// The head limit is tested before each read, not after, so up to one more 8192-byte buffer can
// arrive on top of it: 65536 + 8192 = 73728 bytes at most.
constexpr std::size_t kMaxHead = 64 * 1024;
constexpr std::size_t kMaxBody = 64 * 1024 * 1024;

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    // An all-blank value has to return here, because substr() throws when its start is npos.
    // Otherwise "  a b " gives b = 2 and last = 4, so 3 characters, "a b".
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

const char* reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// HTTP ends these replies at the blank line, so answer() must send neither a body nor body headers
// for them.
bool hasNoBody(int status) { return (status >= 100 && status < 200) || status == 204 || status == 304; }

}  // namespace

bool ReceivedRequest::hasHeader(const std::string& name) const {
    for (const auto& [k, v] : headers)
        if (strcasecmp(k.c_str(), name.c_str()) == 0) return true;
    return false;
}

// The first matching line wins. An absent header and one with an empty value both give an empty
// string; hasHeader() tells them apart.
std::string ReceivedRequest::header(const std::string& name) const {
    for (const auto& [k, v] : headers)
        if (strcasecmp(k.c_str(), name.c_str()) == 0) return v;
    return {};
}

Reply reply(int status, std::string body) {
    Reply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

// One accepted connection, served by its own thread. fd is closed under the
// server's mutex so that stop() can shut down the ones still open.
struct TestHttpServer::Connection {
    int fd = -1;
    SSL* ssl = nullptr;
    std::thread thread;
    std::atomic<bool> done{false};

    // Zero and negative results both mean that no more bytes will come, and callers treat them
    // alike.
    long read(char* buf, std::size_t n) {
        if (ssl) return SSL_read(ssl, buf, static_cast<int>(n));
        return ::recv(fd, buf, n, 0);
    }
    bool write(const std::string& bytes) {
        std::size_t sent = 0;
        // The socket may take only part of the bytes, so the loop goes on from what was sent. An
        // empty string succeeds without touching the socket.
        while (sent < bytes.size()) {
            const long n = ssl ? SSL_write(ssl, bytes.data() + sent, static_cast<int>(bytes.size() - sent))
                               : ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }
};

TestHttpServer::TestHttpServer() = default;

TestHttpServer::TestHttpServer(const CertificateFiles& certificate) : https_(true) {
    tls_ = SSL_CTX_new(TLS_server_method());
    tlsReady_ = tls_ && SSL_CTX_use_certificate_chain_file(tls_, certificate.certPath.c_str()) == 1 &&
                SSL_CTX_use_PrivateKey_file(tls_, certificate.keyPath.c_str(), SSL_FILETYPE_PEM) == 1 &&
                SSL_CTX_check_private_key(tls_) == 1;
    // OpenSSL keeps its errors in a per-thread queue. Entries left by a bad certificate could be
    // taken for the failure of a later call on this thread; tlsReady_ carries the result to
    // start() instead.
    ERR_clear_error();
}

TestHttpServer::~TestHttpServer() {
    stop();
    if (tls_) SSL_CTX_free(tls_);
}

std::string TestHttpServer::url(const std::string& path) const {
    return std::string(https_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

bool TestHttpServer::start(std::string* error, int port) {
    auto fail = [&](const char* what) {
        if (error) *error = what;
        return false;
    };
    if (https_ && !tlsReady_) return fail("certificate or key cannot be used");
    // stopping_ is never reset, so a server runs once; a new run needs a new object.
    if (acceptThread_.joinable() || stopping_) return fail("already started");
    // OpenSSL writes to the socket itself; a client hanging up must not kill the process.
    std::signal(SIGPIPE, SIG_IGN);
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) return fail("no socket");
    // Lets a given port be bound again while connections of an earlier server still linger in the
    // kernel.
    const int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    socklen_t len = sizeof addr;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 64) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        return fail("cannot listen on 127.0.0.1");
    // With port 0 the kernel picks the port, so the real number is known only from getsockname().
    port_ = ntohs(addr.sin_port);
    // The pipe must exist before the accept thread starts, since that thread polls its read end; a
    // byte written by stop() is what ends the endless poll.
    if (::pipe2(wakeFds_, O_CLOEXEC) != 0) return fail("no pipe");
    acceptThread_ = std::thread([this] { acceptLoop(); });
    return true;
}

void TestHttpServer::acceptLoop() {
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard<std::mutex> lock(mutex_);
        // stop() sets stopping_ and shuts down the listed sockets in one locked step. A connection
        // accepted after that step would be missed by it and could keep its thread waiting, so it
        // is closed here.
        if (stopping_) {
            ::close(fd);
            return;
        }
        reapFinished();
        connections_.push_back(std::make_unique<Connection>());
        // The reference stays valid while the vector grows, because only the unique_ptr moves and
        // not the Connection itself.
        Connection& c = *connections_.back();
        c.fd = fd;
        c.thread = std::thread([this, &c] { serveConnection(c); });
    }
}

// Call with mutex_ held. Joining under the lock cannot deadlock, because a connection thread sets
// done only after its last use of the mutex.
void TestHttpServer::reapFinished() {
    for (auto it = connections_.begin(); it != connections_.end();) {
        if ((*it)->done) {
            (*it)->thread.join();
            it = connections_.erase(it);
        } else {
            ++it;
        }
    }
}

// Runs on the connection's own thread. A request that cannot be read in full, or a failed TLS
// handshake, is neither recorded nor counted as a reply; the connection is just closed.
void TestHttpServer::serveConnection(Connection& c) {
    bool orderly = false;
    auto readRequest = [&](ReceivedRequest& r) {
        if (tls_) {
            // The handshake happens here and not in acceptLoop(), so a slow client holds up only
            // its own thread.
            c.ssl = SSL_new(tls_);
            if (!c.ssl || SSL_set_fd(c.ssl, c.fd) != 1 || SSL_accept(c.ssl) != 1) return false;  // e.g. refused cert
        }
        std::string data;
        char buf[8192];
        std::size_t headEnd;
        while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
            if (data.size() > kMaxHead) return false;
            const long n = c.read(buf, sizeof buf);
            if (n <= 0) return false;
            data.append(buf, static_cast<std::size_t>(n));
        }
        r.head = data.substr(0, headEnd);
        // A read may run past the blank line, so the start of the body can already be in data.
        std::string rest = data.substr(headEnd + 4);
        std::size_t lineEnd = r.head.find("\r\n");
        const std::string requestLine = r.head.substr(0, lineEnd);
        const auto sp1 = requestLine.find(' ');
        // For "GET /a?x=1 HTTP/1.1" sp1 is 3 and sp2 is 10, which gives the target "/a?x=1" and
        // the path "/a". Without any space sp1 + 1 wraps to 0 and the second search fails too.
        const auto sp2 = requestLine.find(' ', sp1 + 1);
        if (sp1 == std::string::npos || sp2 == std::string::npos) return false;
        r.method = requestLine.substr(0, sp1);
        r.target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
        r.path = r.target.substr(0, r.target.find('?'));
        while (lineEnd != std::string::npos) {
            const std::size_t from = lineEnd + 2;
            // lineEnd moves on before the line is looked at, so skipping a line without a colon
            // still makes progress. The last line has no line end and runs to the end of the head.
            lineEnd = r.head.find("\r\n", from);
            const std::string line = r.head.substr(from, lineEnd == std::string::npos ? std::string::npos : lineEnd - from);
            const auto colon = line.find(':');
            if (colon == std::string::npos) continue;
            r.headers.emplace_back(line.substr(0, colon), trim(line.substr(colon + 1)));
        }
        // A client that sends this header may hold its body back until it sees the interim reply,
        // so that must go out before the body is read.
        if (strcasecmp(r.header("Expect").c_str(), "100-continue") == 0 && !c.write("HTTP/1.1 100 Continue\r\n\r\n"))
            return false;
        // A missing Content-Length parses as 0 and leaves the body empty.
        const std::size_t length = std::strtoull(r.header("Content-Length").c_str(), nullptr, 10);
        if (length > kMaxBody) return false;
        while (rest.size() < length) {
            const long n = c.read(buf, sizeof buf);
            if (n <= 0) return false;
            rest.append(buf, static_cast<std::size_t>(n));
        }
        r.body = rest.substr(0, length);
        return true;
    };

    ReceivedRequest r;
    if (readRequest(r)) {
        // The handler is copied out and run without the lock, so it may be slow or call locking
        // methods such as requests() or route().
        std::function<Reply(const ReceivedRequest&)> script;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            received_.push_back(r);
            for (auto it = routes_.rbegin(); it != routes_.rend(); ++it)
                if (it->first == r.path) {
                    script = it->second;
                    break;
                }
            changed_.notify_all();
        }
        Reply rep = script ? script(r) : reply(404, "no route");
        // Replaces the scripted reply, although the script has already run and the request is
        // already recorded.
        if (r.hasHeader("Transfer-Encoding")) rep = reply(501, "request bodies need a Content-Length");
        orderly = answer(c, r, rep);
        std::lock_guard<std::mutex> lock(mutex_);
        // Counts replies that were dropped or cut short by stop() as well as those sent in full.
        ++replies_;
        changed_.notify_all();
    }
    if (c.ssl) {
        // The TLS closing message is sent only after a complete reply; without it the client can
        // tell that the stream was cut off. SSL_free() leaves the socket open, so it is closed
        // separately below.
        if (orderly) SSL_shutdown(c.ssl);
        SSL_free(c.ssl);
        c.ssl = nullptr;
    }
    {
        // Closing and clearing fd in one locked step keeps stop() from shutting down a descriptor
        // number that the system has since given to something else.
        std::lock_guard<std::mutex> lock(mutex_);
        ::close(c.fd);
        c.fd = -1;
    }
    c.done = true;
}

// Returns true only when the whole reply was written, which decides whether serveConnection()
// closes TLS in an orderly way.
bool TestHttpServer::answer(Connection& c, const ReceivedRequest&, const Reply& r) {
    using B = Reply::Behaviour;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // Waiting on changed_ instead of sleeping lets stop() cut a long delay short.
        if (r.delay.count() > 0) changed_.wait_for(lock, r.delay, [&] { return stopping_; });
        if (r.behaviour == B::Hold || r.behaviour == B::NeverAnswer) {
            // Each held reply waits for the next release counted from now: held when releases_ is
            // 2, it goes out at 3, and one held after that waits for 4. NeverAnswer leaves the
            // wait only through stopping_.
            const std::size_t release = releases_ + 1;
            ++waiting_;
            changed_.notify_all();
            changed_.wait(lock, [&] { return stopping_ || (r.behaviour == B::Hold && releases_ >= release); });
            --waiting_;
        }
        if (stopping_) return false;
    }
    if (r.behaviour == B::DropAtOnce) return false;

    std::string head = "HTTP/1.1 " + std::to_string(r.status) + " " + reason(r.status) + "\r\n";
    for (const auto& [k, v] : r.headers) head += k + ": " + v + "\r\n";
    head += "Connection: close\r\n";
    // This comes before the switch, so chunked and mid-body behaviour have no effect on such a
    // status.
    if (hasNoBody(r.status)) return c.write(head + "\r\n");
    head += "Content-Type: " + r.contentType + "\r\n";
    switch (r.behaviour) {
    case B::AnswerChunked: {
        std::string out = head + "Transfer-Encoding: chunked\r\n\r\n";
        // A 5000-byte body goes out as chunks of 4096 (hex 1000) and 904 (hex 388) bytes. An empty
        // body makes no chunk here, as a zero size marks the end.
        for (std::size_t at = 0; at < r.body.size(); at += 4096) {
            const std::string piece = r.body.substr(at, 4096);
            char size[32];
            std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
            out += size + piece + "\r\n";
        }
        return c.write(out + "0\r\n\r\n");
    }
    case B::DropMidBody: {
        // At least 2 bytes are promised so that the body always falls short: 10 bytes send 5, one
        // byte sends 1 of 2, and an empty body sends 0 of 2.
        const std::size_t promised = std::max<std::size_t>(r.body.size(), 2);
        c.write(head + "Content-Length: " + std::to_string(promised) + "\r\n\r\n" + r.body.substr(0, promised / 2));
        return false;
    }
    default:
        return c.write(head + "Content-Length: " + std::to_string(r.body.size()) + "\r\n\r\n" + r.body);
    }
}

// Must not be called from a route handler, which runs on one of the threads joined here. A second
// call, such as the destructor's, finds nothing left to do. The connection threads are joined
// without the mutex, because they need it to finish.
void TestHttpServer::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        changed_.notify_all();
        for (auto& c : connections_)
            if (c->fd >= 0) ::shutdown(c->fd, SHUT_RDWR);
    }
    if (acceptThread_.joinable()) {
        const char byte = 1;
        [[maybe_unused]] auto n = ::write(wakeFds_[1], &byte, 1);
        acceptThread_.join();
    }
    // No new connection can come now; the open ones end on their shut-down sockets.
    for (auto& c : connections_) c->thread.join();
    connections_.clear();
    for (int* fd : {&listenFd_, &wakeFds_[0], &wakeFds_[1]})
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
}

void TestHttpServer::route(const std::string& path, Reply r) {
    route(path, [r](const ReceivedRequest&) { return r; });
}

// Scripts are only appended; serveConnection() searches from the back, so a later one hides an
// earlier one for the same path.
void TestHttpServer::route(const std::string& path, std::function<Reply(const ReceivedRequest&)> handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_.emplace_back(path, std::move(handler));
}

void TestHttpServer::releaseHeld() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++releases_;
    changed_.notify_all();
}

std::vector<ReceivedRequest> TestHttpServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

// Gives an empty request when none has arrived yet.
ReceivedRequest TestHttpServer::lastRequest() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_.empty() ? ReceivedRequest{} : received_.back();
}

bool TestHttpServer::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return received_.size() >= count; });
}

// Counts the replies waiting at this moment, not a running total: the number falls again as they
// are released.
bool TestHttpServer::waitForWaiting(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return waiting_ >= count; });
}

bool TestHttpServer::waitForReplies(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return replies_ >= count; });
}

// Keeping the socket bound also keeps the port from being handed to another program. port_ stays 0
// if any step fails.
RefusingPort::RefusingPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port_ = ntohs(addr.sin_port);
}

RefusingPort::~RefusingPort() {
    if (fd_ >= 0) ::close(fd_);
}

std::string RefusingPort::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace testsupport
