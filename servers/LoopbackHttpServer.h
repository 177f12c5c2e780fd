#pragma once
// An HTTP or HTTPS listener on 127.0.0.1 for the stand-in servers, with
// per-route scripting of replies and a log of the requests it received.
//
// Routes are registered before start(); handlers run on the listener's worker
// threads. A script set for "METHOD /path" overrides the real handler for the
// next N requests (or for ever): a status and body, a delay, or a connection
// dropped before any reply byte.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace standin {

// Reads a whole file; false when it cannot be read.
bool readFileBytes(const std::string& path, std::string& out);

// Splits "a=1&b=%20" into decoded pairs (a '+' stays a '+').
std::vector<std::pair<std::string, std::string>> parseForm(const std::string& text);
std::string percentDecode(const std::string& text);

// PEM texts of a server certificate (leaf first, chain may follow) and its key.
struct TlsIdentity {
    std::string certificatePem;
    std::string privateKeyPem;
    bool empty() const { return certificatePem.empty() || privateKeyPem.empty(); }
    // Reads both PEM files; an empty identity when either cannot be read.
    static TlsIdentity fromFiles(const std::string& certificatePath, const std::string& privateKeyPath);
};

// One received request, as the server parsed it.
struct RecordedRequest {
    std::string method;
    std::string path;    // without the query
    std::string target;  // path and query as sent
    // Lower-case names; a header sent with an empty value is not kept.
    std::vector<std::pair<std::string, std::string>> headers;
    // Decoded members of the query and of a form body, in order.
    std::vector<std::pair<std::string, std::string>> query;
    std::vector<std::pair<std::string, std::string>> form;
    std::string body;
    std::string remoteAddress;

    // First value of a header (name in any case); empty when absent.
    std::string header(const std::string& name) const;
    bool hasHeader(const std::string& name) const;
    // A member of the form body, else of the query; empty when absent.
    std::string param(const std::string& name) const;
    bool hasParam(const std::string& name) const;
};

// The reply a handler gives.
struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
};

// A scripted answer for one route.
struct Script {
    // Examples: Script::reply(500, "oops"); Script::dropped().once();
    // Script::delayed(std::chrono::seconds(30)).
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    // Waited before answering; cut short by releaseDelayed() or stop().
    std::chrono::milliseconds delay{0};
    // Close the connection without sending anything.
    bool drop = false;
    // After the delay, let the route's real handler answer instead.
    bool passThrough = false;
    // How many requests the script answers; -1 for every later request.
    int times = -1;

    static Script reply(int code, std::string body = {}) {
        Script s;
        s.status = code;
        s.body = std::move(body);
        return s;
    }
    static Script dropped() {
        Script s;
        s.drop = true;
        return s;
    }
    static Script delayed(std::chrono::milliseconds d) {
        Script s;
        s.delay = d;
        s.passThrough = true;
        return s;
    }
    Script& once() {
        times = 1;
        return *this;
    }
};

class LoopbackHttpServer {
public:
    using Handler = std::function<Reply(const RecordedRequest&)>;

    // HTTP when tls is empty, else HTTPS with that identity.
    explicit LoopbackHttpServer(std::string name, TlsIdentity tls = {});
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // Registers the handler of an exact path; method "GET" or "POST".
    void route(const std::string& method, const std::string& path, Handler handler);
    // Handler for every GET whose path starts with prefix (static files).
    void routePrefix(const std::string& method, const std::string& prefix, Handler handler);

    // Binds 127.0.0.1:port (0 picks a free port) and serves on a thread of its
    // own. Returns false when the port cannot be bound or TLS set-up failed.
    bool start(int port = 0);
    // Stops serving, wakes delayed replies and joins the thread. Idempotent.
    void stop();
    bool running() const;

    int port() const { return port_; }
    bool secure() const { return !tls_.empty(); }
    const std::string& name() const { return name_; }
    // "http://127.0.0.1:PORT" or "https://127.0.0.1:PORT".
    std::string baseUrl() const;

    // Scripting, any thread.
    void script(const std::string& method, const std::string& path, Script script);
    void clearScripts();
    // Ends every delay now running or started later, until clearScripts().
    void releaseDelayed();

    // Request log, any thread.
    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> requests(const std::string& method, const std::string& path) const;
    std::size_t requestCount() const;
    void clearRequests();
    // Blocks until at least count requests have been received or the timeout
    // passed; returns whether they arrived.
    bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    struct Route {
        std::string method;
        std::string path;
        bool prefix = false;
        Handler handler;
    };
    void serve(const httplib::Request& req, httplib::Response& res);
    bool takeScript(const std::string& method, const std::string& path, Script& out);
    const Route* findRoute(const std::string& method, const std::string& path) const;
    void waitDelay(std::chrono::milliseconds delay);

    std::string name_;
    TlsIdentity tls_;
    std::unique_ptr<httplib::Server> server_;
    std::vector<Route> routes_;
    std::thread thread_;
    int port_ = 0;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<std::string, std::deque<Script>> scripts_;
    std::vector<RecordedRequest> log_;
    bool released_ = false;
    bool stopping_ = false;
};

}  // namespace standin
