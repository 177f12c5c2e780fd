#pragma once
// HTTP client: request records are made and sent on the main thread, the
// transfers run on the client's own thread (several at once), and each
// completion runs on the main thread in a later frame than its send.
//
//   auto* request = new engine::HttpRequest();
//   request->setUrl("https://host:443/api/game/time");
//   request->setHeaders({"client-session:", "api-version:1.0"});
//   request->setCompletion([](engine::HttpClient*, engine::HttpResponse* r) {
//       if (r->succeeded()) use(r->body());
//   });
//   engine::HttpClient::shared().send(request);
//   request->release();  // the client holds its own reference until the completion has run
//
// Requests, responses and completions belong to the main thread; only the
// client's settings may be read from elsewhere. Every failed transfer is logged
// to the engine log as "http: <method> <URL without query> failed: <cause>".
#include "engine/base/Ref.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class HttpClient;
class HttpResponse;

// Called on the main thread with the client and the response (never null).
// The response and its request stay alive for the call; retain to keep them.
using HttpCompletion = std::function<void(HttpClient* client, HttpResponse* response)>;

// One request record. Reference-counted; a new record holds its creator's reference.
class HttpRequest : public Ref {
public:
    enum class Method { Get, Post };

    HttpRequest() = default;
    // A new record handed to the autorelease pool.
    static HttpRequest* create();

    void setUrl(std::string url) { url_ = std::move(url); }
    const std::string& url() const { return url_; }

    void setMethod(Method method) { method_ = method; }
    Method method() const { return method_; }

    // Body bytes, sent with POST only (as application/x-www-form-urlencoded,
    // which the client supplies). Any byte, including zero, is kept.
    void setBody(const void* data, std::size_t length);
    void setBody(std::string bytes) { body_ = std::move(bytes); }
    const std::string& body() const { return body_; }

    // Header lines "Name:value", sent in this order. A line with nothing (or only
    // blanks) after the colon goes on the wire as "Name:" with an empty value.
    // A request whose header lines hold a CR, LF or NUL byte fails without being sent.
    void setHeaders(std::vector<std::string> lines) { headers_ = std::move(lines); }
    void addHeader(std::string line) { headers_.push_back(std::move(line)); }
    const std::vector<std::string>& headers() const { return headers_; }

    // Free for the caller: a text tag and an untyped pointer, never touched by the client.
    void setTag(std::string tag) { tag_ = std::move(tag); }
    const std::string& tag() const { return tag_; }
    void setUserData(void* data) { userData_ = data; }
    void* userData() const { return userData_; }

    // May be replaced or cleared (nullptr) at any time on the main thread, also
    // while the request is in flight; an empty completion means nobody is called.
    void setCompletion(HttpCompletion completion) { completion_ = std::move(completion); }
    const HttpCompletion& completion() const { return completion_; }

    // True from send until its completion has run (or it was cancelled).
    bool inFlight() const { return transferId_ != 0; }

private:
    friend class HttpClient;
    std::string url_;
    Method method_ = Method::Get;
    std::string body_;
    std::vector<std::string> headers_;
    std::string tag_;
    void* userData_ = nullptr;
    HttpCompletion completion_;
    std::uint64_t transferId_ = 0;
};

// The outcome of one request, made on the main thread for its completion.
class HttpResponse : public Ref {
public:
    HttpResponse(HttpRequest* request, bool succeeded, long responseCode, std::string body,
                 std::string errorText);

    HttpRequest* request() const { return request_.get(); }
    // A complete reply arrived and its status lies in 200..299.
    bool succeeded() const { return succeeded_; }
    // The HTTP status when one arrived (also when the transfer broke off after it), else -1.
    long responseCode() const { return responseCode_; }
    // The reply body as received, also for an error status; empty when the
    // transfer itself failed (no complete reply).
    const std::string& body() const { return body_; }
    // Empty after success; otherwise the transport's message or the status failure.
    const std::string& errorText() const { return errorText_; }

private:
    RefPtr<HttpRequest> request_;
    bool succeeded_;
    long responseCode_;
    std::string body_;
    std::string errorText_;
};

struct HttpSettings {
    // PEM file of the trusted certificate authorities; empty uses the system's.
    std::string caBundlePath;
    // Time allowed for name lookup, TCP connect and TLS handshake (0: libcurl's 300 s).
    std::chrono::milliseconds connectTimeout{10000};
    // Longest wait for the next byte once connected; a silent server fails the
    // transfer (0: wait for ever).
    std::chrono::milliseconds readTimeout{30000};
    // Largest reply body accepted; a larger one fails the transfer.
    std::size_t maxBodyBytes = 8u * 1024u * 1024u;
    // Redirects are followed up to this many (0 follows none), to HTTP or HTTPS
    // URLs, and from an HTTPS URL to HTTPS ones only.
    int maxRedirects = 5;
    // Connections open at once to one host; further transfers to it wait inside
    // the client (so slow picture hosts never hold up the game server).
    int maxConnectionsPerHost = 6;
};

class HttpClient {
public:
    // Main thread. The client every part of the program shares. Its settings start from
    // the defaults, with the CA bundle from the environment variable TD_CA_BUNDLE when set.
    static HttpClient& shared();
    // Main thread. Shuts the shared client down and destroys it (call it before the
    // program ends); the next shared() makes a new one.
    static void destroyShared();

    explicit HttpClient(HttpSettings settings = {});
    ~HttpClient();  // shuts down
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Any thread. Applies to requests sent afterwards.
    void setSettings(const HttpSettings& settings);
    HttpSettings settings() const;

    // Main thread. Queues the transfer and returns at once; the client retains the
    // request until its completion has run. Returns false (and never calls the
    // completion) when the client is shut down or the request is already in flight.
    bool send(HttpRequest* request);

    // Main thread. Forgets the request: its transfer is aborted, its completion
    // never runs, and the client's reference is dropped. Unknown requests are ignored.
    void cancel(HttpRequest* request);

    // Main thread. Aborts every transfer and stops the client's thread; no
    // completion runs afterwards, including ones already posted to the main thread.
    void shutdown();
    bool isShutDown() const;

    // Main thread: requests sent whose completion has not run yet.
    std::size_t pendingCount() const;

    // For tests and tools, never on a frame: waits (bounded) until the client's
    // thread has no transfer left and every result is posted to the main thread.
    bool waitUntilIdle(std::chrono::milliseconds timeout) const;

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace engine
