/*
 * Runs a loopback web server whose replies can be scripted ahead of time. start() binds, serves on
 * thread_ and returns once a probe request has been answered. Other requests go through serve(),
 * which logs them, wakes waitForRequests(), applies a queued script and otherwise calls the
 * matching route's handler. mutex_ guards the log, the scripts and the two flags, while changed_
 * signals both new log entries and the end of delays. routes_ is read without a lock, so it must
 * be complete before start().
 */
#include "servers/LoopbackHttpServer.h"

#include <httplib.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace standin {

namespace {

// Answered by every listener and left out of the request log.
const char* kReadyPath = "/.loopback-ready";

std::string lower(std::string s) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes above 127 can be in a plain char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int portOf(const sockaddr_storage& addr) {
    if (addr.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(addr).sin_port);
    if (addr.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(addr).sin6_port);
    // Other socket families give -1, which equals no real port, so findConnection() passes over
    // them.
    return -1;
}

// The accepted socket of a plain-HTTP request, found by its two ports.
int findConnection(int localPort, int remotePort) {
    // Walks the process's own descriptors. With the server on 8080 and a client on 50000, the
    // accepted socket has local 8080 and peer 50000; a client socket in this same process has them
    // reversed and does not match. The descriptor found stays the library's, so the caller must
    // not close it.
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return -1;
    int found = -1;
    while (dirent* entry = readdir(dir)) {
        char* end = nullptr;
        long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0') continue;
        sockaddr_storage local{}, peer{};
        socklen_t localLen = sizeof local, peerLen = sizeof peer;
        if (getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &localLen) != 0) continue;
        // The listening socket has no peer and is skipped here, as ordinary files are by the call
        // before.
        if (getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0) continue;
        if (portOf(local) == localPort && portOf(peer) == remotePort) {
            found = static_cast<int>(fd);
            break;
        }
    }
    closedir(dir);
    return found;
}

bool loadIdentity(SSL_CTX& ctx, const TlsIdentity& tls) {
    BIO* certs = BIO_new_mem_buf(tls.certificatePem.data(), static_cast<int>(tls.certificatePem.size()));
    X509* leaf = PEM_read_bio_X509(certs, nullptr, nullptr, nullptr);
    bool ok = leaf && SSL_CTX_use_certificate(&ctx, leaf) == 1;
    // The context holds its own reference to the leaf, so this one is released whether or not the
    // call succeeded.
    X509_free(leaf);
    while (ok) {
        X509* extra = PEM_read_bio_X509(certs, nullptr, nullptr, nullptr);
        if (!extra) break;
        if (SSL_CTX_add_extra_chain_cert(&ctx, extra) != 1) {  // takes ownership on success
            X509_free(extra);
            ok = false;
        }
    }
    // Reading past the last certificate leaves an error in OpenSSL's queue, which a later TLS call
    // on this thread could take for its own.
    ERR_clear_error();
    BIO_free(certs);

    BIO* keyBio = BIO_new_mem_buf(tls.privateKeyPem.data(), static_cast<int>(tls.privateKeyPem.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
    // The check fails when the key does not belong to the leaf certificate, so a mixed-up pair is
    // refused at start() and not at the first handshake.
    ok = ok && key && SSL_CTX_use_PrivateKey(&ctx, key) == 1 && SSL_CTX_check_private_key(&ctx) == 1;
    EVP_PKEY_free(key);
    BIO_free(keyBio);
    return ok;
}

}  // namespace

bool readFileBytes(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file sets the fail bit on the text stream only, so it still gives an empty string
    // and true.
    out = text.str();
    return true;
}

TlsIdentity TlsIdentity::fromFiles(const std::string& certificatePath, const std::string& privateKeyPath) {
    TlsIdentity id;
    if (!readFileBytes(certificatePath, id.certificatePem) || !readFileBytes(privateKeyPath, id.privateKeyPem)) {
        // A certificate already read is dropped when the key cannot be read, so no half-filled
        // identity gets out.
        return {};
    }
    return id;
}

std::string percentDecode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Needs two hex digits after the '%': "%41" gives 4 * 16 + 1 = 65, 'A', while "%4" and
        // "%zz" stay as they are. Output is not scanned again, so "%2541" becomes "%41".
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> parseForm(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> pairs;
    std::size_t start = 0;
    // A start equal to the size is allowed: "a=1&" ends with an empty piece, which is skipped, as
    // is the gap in "a=1&&b=2".
    while (start <= text.size() && !text.empty()) {
        std::size_t amp = text.find('&', start);
        std::string piece = text.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
        if (!piece.empty()) {
            std::size_t eq = piece.find('=');
            if (eq == std::string::npos) {
                pairs.emplace_back(percentDecode(piece), std::string());
            } else {
                // Splitting comes before decoding, so an encoded "%26" or "%3D" stays inside its
                // value. Only the first '=' divides: "a=b=c" gives "a" and "b=c".
                pairs.emplace_back(percentDecode(piece.substr(0, eq)), percentDecode(piece.substr(eq + 1)));
            }
        }
        if (amp == std::string::npos) break;
        start = amp + 1;
    }
    return pairs;
}

std::string RecordedRequest::header(const std::string& name) const {
    // Only the wanted name is lowered, as serve() has already stored the others in lower case.
    std::string key = lower(name);
    for (const auto& [n, v] : headers) {
        if (n == key) return v;
    }
    return {};
}

bool RecordedRequest::hasHeader(const std::string& name) const {
    std::string key = lower(name);
    return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return h.first == key; });
}

std::string RecordedRequest::param(const std::string& name) const {
    for (const auto* list : {&form, &query}) {
        for (const auto& [n, v] : *list) {
            if (n == name) return v;
        }
    }
    return {};
}

// Tells a member sent with an empty value from an absent one; param() returns an empty string for
// both.
bool RecordedRequest::hasParam(const std::string& name) const {
    for (const auto* list : {&form, &query}) {
        for (const auto& p : *list) {
            if (p.first == name) return true;
        }
    }
    return false;
}

LoopbackHttpServer::LoopbackHttpServer(std::string name, TlsIdentity tls)
    : name_(std::move(name)), tls_(std::move(tls)) {}

// Destroying a std::thread that is still joinable ends the process, so the listener is stopped
// first.
LoopbackHttpServer::~LoopbackHttpServer() { stop(); }

void LoopbackHttpServer::route(const std::string& method, const std::string& path, Handler handler) {
    routes_.push_back(Route{method, path, false, std::move(handler)});
}

void LoopbackHttpServer::routePrefix(const std::string& method, const std::string& prefix, Handler handler) {
    routes_.push_back(Route{method, prefix, true, std::move(handler)});
}

bool LoopbackHttpServer::start(int port) {
    if (server_) return false;
    // A dropped connection must not kill the process when the other side writes to it.
    std::signal(SIGPIPE, SIG_IGN);
    if (tls_.empty()) {
        server_ = std::make_unique<httplib::Server>();
    } else {
        TlsIdentity tls = tls_;
        server_ = std::make_unique<httplib::SSLServer>([tls](SSL_CTX& ctx) { return loadIdentity(ctx, tls); });
    }
    // A false from loadIdentity() shows up here as a server that is not valid.
    if (!server_->is_valid()) {
        server_.reset();
        return false;
    }
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { serve(req, res); };
    // The library's own routing is bypassed: every path reaches serve(), so unknown paths are
    // logged and can be scripted too.
    server_->Get(".*", handler);
    server_->Post(".*", handler);
    server_->Put(".*", handler);
    server_->Delete(".*", handler);
    // Seconds that an idle kept-alive connection may hold a worker thread.
    server_->set_keep_alive_timeout(2);
    // Without SO_REUSEPORT (the library's default sets it): a port in use must fail to bind.
    server_->set_socket_options([](int sock) {
        int yes = 1;
        // Lets a restart bind a port whose old connections are still in TIME_WAIT.
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });

    if (port == 0) {
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0) {
            server_.reset();
            port_ = 0;
            return false;
        }
    } else {
        if (!server_->bind_to_port("127.0.0.1", port)) {
            server_.reset();
            return false;
        }
        port_ = port;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // stop() leaves this flag set; without the reset, delays would end at once after a
        // restart.
        stopping_ = false;
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // One request through the accept loop proves that it runs, so that a stop()
    // right after start() cannot miss it.
    bool ready = false;
    auto probe = [&](httplib::ClientImpl& client) {
        client.set_connection_timeout(10, 0);
        client.set_read_timeout(10, 0);
        client.set_keep_alive(false);
        httplib::Result r = client.Get(kReadyPath);
        ready = r && r->status == 200;
    };
    if (tls_.empty()) {
        httplib::ClientImpl client("127.0.0.1", port_);
        probe(client);
    } else {
        httplib::SSLClient client("127.0.0.1", port_);
        // The probe only asks whether the loop answers, so a self-signed certificate must not make
        // it fail.
        client.enable_server_certificate_verification(false);
        probe(client);
    }
    if (!ready) {
        stop();
        return false;
    }
    return true;
}

// The order matters: the flag wakes workers sleeping in waitDelay(), which would otherwise hold up
// the join for their full delay, and server_ is freed only after the thread using it has ended. A
// handler must not call this, since the join would wait for that handler itself.
void LoopbackHttpServer::stop() {
    if (!server_) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    server_->stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
}

bool LoopbackHttpServer::running() const { return server_ != nullptr; }

std::string LoopbackHttpServer::baseUrl() const {
    return std::string(secure() ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

// Scripts for one route queue up and answer in order: a reply(500).once() followed by a reply(200)
// gives one 500, then 200 for good. Anything queued behind a script without a limit is not
// reached. The path is matched exactly, without its query.
void LoopbackHttpServer::script(const std::string& method, const std::string& path, Script script) {
    std::lock_guard<std::mutex> lock(mutex_);
    scripts_[method + " " + path].push_back(std::move(script));
}

void LoopbackHttpServer::clearScripts() {
    std::lock_guard<std::mutex> lock(mutex_);
    // A request already waiting holds its own copy of the script and carries on with it.
    scripts_.clear();
    released_ = false;
}

void LoopbackHttpServer::releaseDelayed() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex so that a waiter between its check and its sleep cannot miss the
        // wake-up.
        released_ = true;
    }
    changed_.notify_all();
}

std::vector<RecordedRequest> LoopbackHttpServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return log_;
}

std::vector<RecordedRequest> LoopbackHttpServer::requests(const std::string& method, const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<RecordedRequest> out;
    for (const auto& r : log_) {
        if (r.method == method && r.path == path) out.push_back(r);
    }
    return out;
}

std::size_t LoopbackHttpServer::requestCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return log_.size();
}

void LoopbackHttpServer::clearRequests() {
    std::lock_guard<std::mutex> lock(mutex_);
    log_.clear();
}

bool LoopbackHttpServer::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // Counts what is in the log, so clearRequests() starts again from zero. A counted request may
    // not have been answered yet.
    return changed_.wait_for(lock, timeout, [&] { return log_.size() >= count; });
}

bool LoopbackHttpServer::takeScript(const std::string& method, const std::string& path, Script& out) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = scripts_.find(method + " " + path);
    if (it == scripts_.end() || it->second.empty()) return false;
    Script& front = it->second.front();
    out = front;
    // Copied out before the pop destroys it. With times 2, the first request leaves 1 and the
    // second reaches 0 and removes the script; 0 or below never counts down.
    if (front.times > 0 && --front.times == 0) it->second.pop_front();
    return true;
}

const LoopbackHttpServer::Route* LoopbackHttpServer::findRoute(const std::string& method,
                                                               const std::string& path) const {
    // Exact paths win over prefixes whatever the order of registration. Among matching prefixes
    // the first registered wins, not the longest. The pointer returned refers into routes_, so
    // adding a route while serving could invalidate it.
    for (const auto& r : routes_) {
        if (r.method == method && !r.prefix && r.path == path) return &r;
    }
    for (const auto& r : routes_) {
        if (r.method == method && r.prefix && path.compare(0, r.path.size(), r.path) == 0) return &r;
    }
    return nullptr;
}

void LoopbackHttpServer::waitDelay(std::chrono::milliseconds delay) {
    if (delay.count() <= 0) return;
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, delay, [&] { return released_ || stopping_; });
}

void LoopbackHttpServer::serve(const httplib::Request& req, httplib::Response& res) {
    // Answered before logging, so the probe of start() does not disturb request counts.
    if (req.path == kReadyPath) {
        res.set_content("ready", "text/plain");
        return;
    }
    RecordedRequest rec;
    rec.method = req.method;
    rec.path = req.path;
    rec.target = req.target;
    for (const auto& [n, v] : req.headers) {
        // The library adds the connection's addresses as headers of its own.
        if (n == "REMOTE_ADDR" || n == "REMOTE_PORT" || n == "LOCAL_ADDR" || n == "LOCAL_PORT") continue;
        rec.headers.emplace_back(lower(n), v);
    }
    std::size_t q = req.target.find('?');
    // Parsed from the raw target because the library's own parameters have '+' already turned into
    // a space.
    if (q != std::string::npos) rec.query = parseForm(req.target.substr(q + 1));
    // A prefix test, so a "; charset=UTF-8" after the type is accepted.
    if (req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0) {
        rec.form = parseForm(req.body);
    }
    rec.body = req.body;
    rec.remoteAddress = req.remote_addr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Logged before any script or route is tried, so dropped and unknown requests are counted
        // as well.
        log_.push_back(rec);
    }
    changed_.notify_all();

    Script script;
    bool scripted = takeScript(rec.method, rec.path, script);
    if (scripted) {
        waitDelay(script.delay);
        if (script.drop) {
            int fd = req.ssl ? SSL_get_fd(req.ssl) : findConnection(req.local_port, req.remote_port);
            // Shut down but not closed, as the library still owns the descriptor and closes it
            // later. The 500 below then reaches the client only if no socket was found.
            if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
            res.status = 500;
            return;
        }
        if (!script.passThrough) {
            res.status = script.status;
            // A scripted error without a body gets no content type from here, while an empty 200
            // keeps its own.
            if (!script.body.empty() || script.status == 200) {
                res.set_content(script.body, script.contentType.c_str());
            }
            return;
        }
    }
    const Route* r = findRoute(rec.method, rec.path);
    // Runs without mutex_, so a handler may use the log or the scripts, but several can run at
    // once and must guard what they share.
    Reply reply = r ? r->handler(rec) : Reply{404, "{\"error_code\":404,\"error\":\"no such path\"}"};
    res.status = reply.status;
    res.set_content(reply.body, reply.contentType.c_str());
}

}  // namespace standin
