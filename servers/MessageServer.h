#pragma once
// The stand-in message server: the phones' shells keep one TCP connection to
// it on 127.0.0.1 and exchange text lines (ending in '\n'):
//
//   phone → server   LOGIN <userId> <session> <region> <country>
//   server → phone   RESULT <code>        0 accepted, 1106 unknown session, or a forced code
//   phone → server   LOGOUT               answered by BYE, then the server closes
//   server → phone   KICK                 the session ended (the user logged in elsewhere, or kick())
//   server → phone   SYS <text>           a system message (one line)
//
// A second log-in of the same user kicks the first connection. Further phone
// lines (for example call signalling) go to the line handler, and sendLine
// reaches a logged-in user with any line, so that more kinds can be added.
// When a logged-in user's connection closes, the disconnect handler hears of it.
//
// The relay of the phones' network libraries, on the same port: a connection
// whose first line is
//   PEER <userId> <session> <peerId>
// (a session of that user) waits for the peer's "PEER <peerId> <session> <userId>";
// then both get "OK" and every byte after it goes to the other, in order. A
// connection refused gets "NO". When one end closes, the other gets what was
// still on its way, then it closes too. A newer PEER of the same two users
// replaces the older connection.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace standin {

class MessageServer {
public:
    // Whether a session belongs to a user; unset: every session is accepted.
    using SessionCheck = std::function<bool(const std::string& userId, const std::string& session)>;
    // A phone line other than LOGIN and LOGOUT, with the sender's user id ("" before its log-in).
    using LineHandler = std::function<void(const std::string& userId, const std::string& line)>;
    // A logged-in user whose connection closed (it ended, broke, or logged out).
    using DisconnectHandler = std::function<void(const std::string& userId)>;

    MessageServer() = default;
    ~MessageServer();
    MessageServer(const MessageServer&) = delete;
    MessageServer& operator=(const MessageServer&) = delete;

    // Listens on 127.0.0.1 (port 0: a free one). Set the hooks before.
    bool start(int port = 0);
    void stop();
    int port() const { return port_; }
    std::string hostAndPort() const { return "127.0.0.1:" + std::to_string(port_); }

    void setSessionCheck(SessionCheck check);
    void setLineHandler(LineHandler handler);
    void setDisconnectHandler(DisconnectHandler handler);
    // The next log-in of any user gets this code instead of the check's (once).
    void refuseNextLogin(int code);

    // False when the user is not logged in.
    bool sendLine(const std::string& userId, const std::string& line);
    bool sendSystemMessage(const std::string& userId, const std::string& text);
    bool kick(const std::string& userId);
    bool isOnline(const std::string& userId) const;
    // Waits (bounded) until the user is logged in (true) or timeoutMs passed.
    bool waitOnline(const std::string& userId, int timeoutMs) const;
    // Every log-in line received, oldest first ("<userId> <session> <region> <country> -> <code>").
    std::vector<std::string> logins() const;
    // Relays joined so far ("<user> <peer>", the first to arrive first).
    std::vector<std::string> relays() const;

private:
    struct Connection {
        int fd = -1;
        std::string buffer;
        std::string userId;
        // A relay connection: its two users, the other end once joined, and the bytes on their way to it.
        bool relay = false;
        std::string relayUser, relayPeer;
        int partner = -1;
        std::string out;
        bool closeWhenSent = false;  // the other end has gone
    };

    void run();
    void accept();
    // False when the connection must close.
    bool readFrom(Connection& c);
    bool handleLine(Connection& c, const std::string& line);
    bool startRelay(Connection& c, const std::string& user, const std::string& session, const std::string& peer);
    // False when the connection broke.
    bool flushRelay(Connection& c);
    static bool writeLine(int fd, const std::string& line);
    // The user who went offline with it, if any.
    std::string closeConnection(int fd);

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<int, Connection> connections_;
    std::map<std::string, int> online_;  // user id → connection
    std::vector<std::string> logins_;
    SessionCheck sessionCheck_;
    LineHandler lineHandler_;
    DisconnectHandler disconnectHandler_;
    std::vector<std::string> relays_;
    std::optional<int> forcedResult_;
    int listenFd_ = -1;
    int wakeFds_[2] = {-1, -1};
    int port_ = 0;
    std::thread thread_;
};

}  // namespace standin
