#pragma once
// A scriptable HTTP/1.1 or HTTPS server on 127.0.0.1 and a free port, for tests
// and stand-in servers. Each path gets a scripted reply (status, body, delay, a
// connection dropped before or during the reply, a reply held until released, or
// no reply at all); every request is recorded as it came over the wire (header
// lines with empty values included), and tests wait for events with bounded waits.
// One request per connection: every reply carries "Connection: close". start()
// ignores SIGPIPE for the process (a client may hang up while a reply is written).
#include "tests/support/TestCertificates.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct ssl_ctx_st;

namespace testsupport {

struct ReceivedRequest {
    std::string method;
    std::string target;  // path and query as sent
    std::string path;    // target up to the '?'
    // Header lines in order: name as sent, value without surrounding blanks (may be empty).
    std::vector<std::pair<std::string, std::string>> headers;
    std::string head;  // request line and header lines, the exact bytes up to the blank line
    std::string body;

    bool hasHeader(const std::string& name) const;  // name compared without case
    std::string header(const std::string& name) const;
};

struct Reply {
    enum class Behaviour {
        Answer,         // status, headers and body with a Content-Length
        AnswerChunked,  // the same body in chunked encoding (no length known in advance)
        DropMidBody,    // status and headers promise the body, half of it is sent, then the connection closes
        DropAtOnce,     // the connection closes without a byte of reply
        Hold,           // waits until releaseHeld(), then answers
        NeverAnswer,    // reads the request and never answers (until the server stops)
    };
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    std::vector<std::pair<std::string, std::string>> headers;
    std::chrono::milliseconds delay{0};  // waited before answering
    Behaviour behaviour = Behaviour::Answer;
};

// A reply with the given status and body.
Reply reply(int status, std::string body = {});

class TestHttpServer {
public:
    TestHttpServer();                                          // plain HTTP
    explicit TestHttpServer(const CertificateFiles& certificate);  // HTTPS
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    // Binds 127.0.0.1 on a free port (or the given one) and serves until stop().
    bool start(std::string* error = nullptr, int port = 0);
    // Closes every connection (held and silent replies answer nothing) and stops serving.
    void stop();

    int port() const { return port_; }
    bool https() const { return https_; }
    // "http://127.0.0.1:<port>" (or https) followed by path.
    std::string url(const std::string& path = "/") const;

    // Scripts the reply of a path for any method; the latest script wins.
    // Unscripted paths answer 404.
    void route(const std::string& path, Reply reply);
    // A reply computed per request (on a server thread).
    void route(const std::string& path, std::function<Reply(const ReceivedRequest&)> handler);

    // Releases every reply held so far (later Hold replies wait for the next call).
    void releaseHeld();

    std::vector<ReceivedRequest> requests() const;
    ReceivedRequest lastRequest() const;
    // Bounded waits: requests received, replies waiting in Hold or NeverAnswer, replies finished.
    bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout = kWait) const;
    bool waitForWaiting(std::size_t count, std::chrono::milliseconds timeout = kWait) const;
    bool waitForReplies(std::size_t count, std::chrono::milliseconds timeout = kWait) const;

    static constexpr std::chrono::milliseconds kWait{10000};

private:
    struct Connection;
    void acceptLoop();
    void serveConnection(Connection& connection);
    bool answer(Connection& connection, const ReceivedRequest& request, const Reply& reply);
    void reapFinished();

    ssl_ctx_st* tls_ = nullptr;
    bool https_ = false;
    bool tlsReady_ = false;
    int listenFd_ = -1;
    int wakeFds_[2] = {-1, -1};
    int port_ = 0;
    std::thread acceptThread_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::unique_ptr<Connection>> connections_;
    std::vector<std::pair<std::string, std::function<Reply(const ReceivedRequest&)>>> routes_;
    std::vector<ReceivedRequest> received_;
    std::size_t waiting_ = 0;
    std::size_t replies_ = 0;
    std::size_t releases_ = 0;
    bool stopping_ = false;
};

// A loopback port on which connections are refused: bound, never listening.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    int port() const { return port_; }
    std::string url(const std::string& path = "/") const;

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace testsupport
