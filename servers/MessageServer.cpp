/*
 * Runs a loopback TCP server in which one thread polls the sockets, splits what arrives into text
 * lines and relays raw bytes between paired connections. run() polls without the lock, then
 * flushes, reads and closes under it. Complete lines go from readFrom to handleLine, and a PEER
 * line turns its connection into a relay through startRelay. Other threads reach a logged-in user
 * through online_, which maps the user id to a socket. mutex_ guards the maps, logs and hooks;
 * changed_ signals log-ins and departures.
 */
#include "servers/MessageServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <sstream>

namespace standin {

namespace {

// Limits the unfinished rest of a line that readFrom keeps between reads; beyond it the connection
// closes.
constexpr std::size_t kMaxLine = 64 * 1024;
// A soft limit, tested before a read: with exactly 4194304 bytes queued the sender is still read
// once more, adding up to 65536.
constexpr std::size_t kRelayHighWater = 4u << 20;  // bytes on their way to one end before its sender waits
constexpr std::size_t kMaxEarlyRelay = 1u << 20;   // bytes a relay end may send before it is joined

}  // namespace

MessageServer::~MessageServer() { stop(); }

// Returns false if the thread already runs or a socket call fails. With port 0 the system picks
// the port, and getsockname reads it back into addr for port_.
bool MessageServer::start(int port) {
    if (thread_.joinable()) return false;
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) return false;
    int yes = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    socklen_t len = sizeof addr;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 16) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0 || ::pipe2(wakeFds_, O_CLOEXEC) != 0) {
        ::close(listenFd_);
        listenFd_ = -1;
        return false;
    }
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { run(); });
    return true;
}

// Does nothing unless the thread runs. The byte in the pipe ends poll, and the join comes before
// the lock because run() needs mutex_ to finish its pass. Connections closed here are not reported
// to the disconnect handler.
void MessageServer::stop() {
    if (!thread_.joinable()) return;
    const char byte = 'q';
    (void)!::write(wakeFds_[1], &byte, 1);
    thread_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [fd, c] : connections_) ::close(fd);
    connections_.clear();
    online_.clear();
    ::close(listenFd_);
    ::close(wakeFds_[0]);
    ::close(wakeFds_[1]);
    listenFd_ = wakeFds_[0] = wakeFds_[1] = -1;
    changed_.notify_all();
}

void MessageServer::setSessionCheck(SessionCheck check) {
    std::lock_guard<std::mutex> lock(mutex_);
    sessionCheck_ = std::move(check);
}

void MessageServer::setLineHandler(LineHandler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    lineHandler_ = std::move(handler);
}

void MessageServer::setDisconnectHandler(DisconnectHandler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    disconnectHandler_ = std::move(handler);
}

std::vector<std::string> MessageServer::relays() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return relays_;
}

// The code stays pending until a LOGIN line uses it up. While it is pending, the session check is
// not asked for that log-in.
void MessageServer::refuseNextLogin(int code) {
    std::lock_guard<std::mutex> lock(mutex_);
    forcedResult_ = code;
}

// send may take only part of the line, so the loop goes on from the bytes already sent.
// MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would end the
// process.
bool MessageServer::writeLine(int fd, const std::string& line) {
    std::string out = line + "\n";
    std::size_t sent = 0;
    while (sent < out.size()) {
        const ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

bool MessageServer::sendLine(const std::string& userId, const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = online_.find(userId);
    return it != online_.end() && writeLine(it->second, line);
}

// A newline inside the text would reach the phone as two lines, the second without its SYS, so
// such a text is refused.
bool MessageServer::sendSystemMessage(const std::string& userId, const std::string& text) {
    if (text.find('\n') != std::string::npos) return false;
    return sendLine(userId, "SYS " + text);
}

// The socket stays open; only the log-in ends. Clearing userId keeps the later close from being
// reported as a disconnect.
bool MessageServer::kick(const std::string& userId) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = online_.find(userId);
    if (it == online_.end()) return false;
    writeLine(it->second, "KICK");
    auto c = connections_.find(it->second);
    if (c != connections_.end()) c->second.userId.clear();
    online_.erase(it);
    changed_.notify_all();
    return true;
}

bool MessageServer::isOnline(const std::string& userId) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return online_.count(userId) != 0;
}

// The wait releases mutex_, so the server thread can handle the LOGIN meanwhile. The predicate is
// tested again after each wake, since changed_ also fires when somebody leaves.
bool MessageServer::waitOnline(const std::string& userId, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return online_.count(userId) != 0; });
}

std::vector<std::string> MessageServer::logins() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return logins_;
}

// Each pass rebuilds the poll list: slot 0 is the wake pipe, slot 1 the listener, and connections
// start at slot 2.
void MessageServer::run() {
    for (;;) {
        std::vector<pollfd> fds;
        fds.push_back({wakeFds_[0], POLLIN, 0});
        fds.push_back({listenFd_, POLLIN, 0});
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (const auto& [fd, c] : connections_) {
                short events = POLLIN;
                // While the other end's queue is over the limit this end is not read, so TCP
                // itself slows the sender down.
                if (c.relay && c.partner >= 0) {
                    auto p = connections_.find(c.partner);
                    if (p != connections_.end() && p->second.out.size() > kRelayHighWater) events = 0;
                }
                // closeWhenSent asks for POLLOUT even with an empty queue; otherwise nothing might
                // wake the loop to close that connection.
                if (!c.out.empty() || c.closeWhenSent) events |= POLLOUT;
                fds.push_back({fd, events, 0});
            }
        }
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[0].revents) return;
        if (fds[1].revents & POLLIN) accept();
        std::vector<std::string> gone;
        DisconnectHandler handler;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            for (std::size_t i = 2; i < fds.size(); ++i) {
                const short revents = fds[i].revents;
                if (!revents) continue;
                // An earlier step of this pass may have closed this connection, as startRelay does
                // with replaced ones, so the fd is looked up again.
                auto it = connections_.find(fds[i].fd);
                if (it == connections_.end()) continue;
                Connection& c = it->second;
                bool ok = true;
                if (revents & POLLOUT) ok = flushRelay(c);
                if (ok && (revents & (POLLIN | POLLHUP | POLLERR))) ok = readFrom(c);
                // The other end has gone and its last bytes are sent, so this end can close now.
                if (ok && c.closeWhenSent && c.out.empty()) ok = false;
                if (!ok) {
                    std::string user = closeConnection(fds[i].fd);
                    if (!user.empty()) gone.push_back(std::move(user));
                }
            }
            handler = disconnectHandler_;
        }
        // Called after the lock is released, so the handler may call methods that take mutex_,
        // such as isOnline or sendLine.
        if (handler) {
            for (const auto& user : gone) handler(user);
        }
    }
}

// Sends what the socket takes without blocking, as the lock is held. A full socket counts as
// success: the rest stays in out, and run() asks for POLLOUT again.
bool MessageServer::flushRelay(Connection& c) {
    while (!c.out.empty()) {
        const ssize_t n = ::send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        if (n <= 0) return false;
        c.out.erase(0, static_cast<std::size_t>(n));
    }
    return true;
}

// Called with mutex_ held, also while sessionCheck_ runs, so the check must not call locking
// methods of this server. False makes the caller close the connection.
bool MessageServer::startRelay(Connection& c, const std::string& user, const std::string& session,
                               const std::string& peer) {
    if (user.empty() || peer.empty() || user == peer || (sessionCheck_ && !sessionCheck_(user, session))) {
        writeLine(c.fd, "NO");
        return false;
    }
    // Older connections are only collected here, because closeConnection erases from the map being
    // walked. Example: A and B are joined and A sends a new PEER. B's old end already has a
    // partner, so it is not picked; A's old end closes, B's follows, and the new one waits for B's
    // next PEER.
    std::vector<int> older;
    Connection* waiting = nullptr;
    for (auto& [fd, o] : connections_) {
        if (fd == c.fd || !o.relay) continue;
        if (o.relayUser == user && o.relayPeer == peer) older.push_back(fd);
        if (o.relayUser == peer && o.relayPeer == user && o.partner < 0 && !o.closeWhenSent) waiting = &o;
    }
    c.relay = true;
    c.relayUser = user;
    c.relayPeer = peer;
    if (waiting != nullptr) {
        c.partner = waiting->fd;
        waiting->partner = c.fd;
        writeLine(waiting->fd, "OK");
        writeLine(c.fd, "OK");
        // What either end sent before the join goes after the other's "OK".
        waiting->out += c.buffer;
        c.out += waiting->buffer;
        c.buffer.clear();
        waiting->buffer.clear();
        // The waiting end came first, so its user is named first.
        relays_.push_back(peer + " " + user);
    }
    for (int fd : older) closeConnection(fd);
    return true;
}

void MessageServer::accept() {
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    connections_[fd].fd = fd;
}

// Called with mutex_ held; reads at most one chunk per pass, so one busy connection cannot hold up
// the others. Zero bytes means that the phone closed its side.
bool MessageServer::readFrom(Connection& c) {
    char chunk[64 * 1024];
    const ssize_t n = ::recv(c.fd, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    if (n <= 0) return false;
    if (c.relay) {
        // Not joined yet: the bytes wait in buffer until startRelay moves them to the partner's
        // queue.
        if (c.partner < 0) {
            c.buffer.append(chunk, static_cast<std::size_t>(n));
            return c.buffer.size() <= kMaxEarlyRelay;
        }
        auto p = connections_.find(c.partner);
        if (p != connections_.end()) p->second.out.append(chunk, static_cast<std::size_t>(n));
        return true;
    }
    c.buffer.append(chunk, static_cast<std::size_t>(n));
    // The loop stops once a PEER line makes this a relay, because what follows is raw data and may
    // contain newlines. Each line is erased before it is handled, so startRelay finds just the
    // bytes after the PEER line in buffer.
    for (std::size_t end; !c.relay && (end = c.buffer.find('\n')) != std::string::npos;) {
        std::string line = c.buffer.substr(0, end);
        c.buffer.erase(0, end + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!handleLine(c, line)) return false;
    }
    return c.buffer.size() <= (c.relay ? kMaxEarlyRelay : kMaxLine);
}

// Fields missing from a line stay empty strings, so a bare "LOGIN" gets 1106. False closes the
// connection; a refused log-in returns true if the reply is sent, so the phone can try again on
// the same connection.
bool MessageServer::handleLine(Connection& c, const std::string& line) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word == "LOGIN") {
        std::string userId, session, region, country;
        in >> userId >> session >> region >> country;
        int result = 1106;
        if (forcedResult_) {
            result = *forcedResult_;
            forcedResult_.reset();
        } else if (!userId.empty() && (!sessionCheck_ || sessionCheck_(userId, session))) {
            result = 0;
        }
        logins_.push_back(userId + " " + session + " " + region + " " + country + " -> " + std::to_string(result));
        if (result == 0) {
            // The older connection loses its userId before online_ points to the new one, so its
            // close does not count as this user leaving.
            auto old = online_.find(userId);
            if (old != online_.end() && old->second != c.fd) {
                writeLine(old->second, "KICK");
                connections_[old->second].userId.clear();
            }
            online_[userId] = c.fd;
            c.userId = userId;
            changed_.notify_all();
        }
        return writeLine(c.fd, "RESULT " + std::to_string(result));
    }
    // A logged-in connection cannot become a relay; its PEER line goes on to the line handler.
    if (word == "PEER" && c.userId.empty()) {
        std::string user, session, peer;
        in >> user >> session >> peer;
        return startRelay(c, user, session, peer);
    }
    if (word == "LOGOUT") {
        writeLine(c.fd, "BYE");
        return false;
    }
    if (lineHandler_) {
        // The handler may call sendLine: run it without the lock.
        LineHandler handler = lineHandler_;
        // Copied because another thread may change c.userId through kick once the lock is open. c
        // itself stays valid: while the thread runs, entries are erased only on this thread, and
        // map insertions move nothing.
        const std::string user = c.userId;
        mutex_.unlock();
        handler(user, line);
        mutex_.lock();
    }
    return true;
}

// Needs mutex_ held. Returns the user only if online_ still points to this fd, so a replaced or
// kicked connection yields an empty string.
std::string MessageServer::closeConnection(int fd) {
    auto it = connections_.find(fd);
    if (it == connections_.end()) return {};
    std::string user = it->second.userId;
    if (!user.empty()) {
        auto online = online_.find(user);
        if (online != online_.end() && online->second == fd) {
            online_.erase(online);
        } else {
            user.clear();  // logged in elsewhere since: not gone
        }
    }
    // The partner is unlinked but not closed here: closeWhenSent lets run() deliver its queued
    // bytes first.
    if (it->second.partner >= 0) {
        auto p = connections_.find(it->second.partner);
        if (p != connections_.end()) {
            p->second.partner = -1;
            p->second.closeWhenSent = true;
        }
    }
    ::close(fd);
    connections_.erase(it);
    changed_.notify_all();
    return user;
}

}  // namespace standin
