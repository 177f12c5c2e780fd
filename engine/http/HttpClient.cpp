/*
 * Runs HTTP transfers on one background thread per client and reports their results on the main
 * thread. send() copies a request into a Job, queues it under the mutex and wakes the thread,
 * whose loop drives the transfers through a curl multi handle. Each finished transfer becomes an
 * Outcome posted to the MainThread queue, where deliver() finds the request by id and calls its
 * completion. Requests and the inFlight map belong to the main thread; the other thread sees only
 * the copied jobs. Shutdown joins the thread before the multi handle is freed.
 */
#include "engine/http/HttpClient.h"

#include "engine/base/Log.h"
#include "engine/base/MainThread.h"

#include <curl/curl.h>

#include <algorithm>
#include <cassert>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <strings.h>
#include <thread>
#include <unordered_map>

namespace engine {

HttpRequest* HttpRequest::create() {
    auto* request = new HttpRequest();
    request->autorelease();
    return request;
}

void HttpRequest::setBody(const void* data, std::size_t length) {
    body_.assign(static_cast<const char*>(data), length);
}

HttpResponse::HttpResponse(HttpRequest* request, bool succeeded, long responseCode, std::string body,
                           std::string errorText)
    : request_(request),
      succeeded_(succeeded),
      responseCode_(responseCode),
      body_(std::move(body)),
      errorText_(std::move(errorText)) {}

namespace {

using Clock = std::chrono::steady_clock;

// What the client's thread needs of a request: a copy made on the main thread at send.
struct Job {
    std::uint64_t id = 0;
    // Main-thread frame at the send; post() passes it along so that the result arrives in a later
    // one.
    std::uint64_t frame = 0;
    std::string url;
    bool post = false;
    std::string body;
    std::vector<std::string> headers;
    // Copied at send, so later setSettings() calls do not touch a job already queued or running.
    HttpSettings settings;
};

struct Outcome {
    bool succeeded = false;
    // Stays -1 when no HTTP status was received.
    long code = -1;
    std::string body;
    std::string error;
};

bool isBlank(const std::string& s, std::size_t from) {
    return std::all_of(s.begin() + static_cast<std::ptrdiff_t>(from), s.end(),
                       [](char c) { return c == ' ' || c == '\t'; });
}

bool startsWithNoCase(const std::string& s, const char* prefix) {
    return strncasecmp(s.c_str(), prefix, std::strlen(prefix)) == 0;
}

// One transfer on the client's thread.
struct Transfer {
    // Must live as long as the easy handle, which reads the POST body straight from it. The
    // Transfer itself must not move either, since curl holds pointers to it and to errorBuffer.
    Job job;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::string received;
    std::string abortReason;  // set when the client itself stopped the transfer
    // Starts the read time-out; until it is set, the connect time-out governs. It is not reset for
    // a redirect, so later hops count against the read time-out from the start.
    bool connected = false;
    Clock::time_point lastActivity = Clock::now();
    curl_off_t lastDown = 0;
    curl_off_t lastUp = 0;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The handle goes before the header list it refers to. By then it must already have been
        // removed from the multi handle.
        if (easy) curl_easy_cleanup(easy);
        if (headerList) curl_slist_free_all(headerList);
    }

    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const std::size_t n = size * count;
        t->lastActivity = Clock::now();
        // Checked before appending, so received stays within the limit: with a limit of 1000 and
        // 900 bytes held, a chunk of 200 is refused whole.
        if (t->received.size() + n > t->job.settings.maxBodyBytes) {
            t->abortReason = tooLarge(t->job.settings.maxBodyBytes);
            return 0;  // makes the transfer fail
        }
        t->received.append(data, n);
        return n;
    }

    static std::size_t onHeader(char*, std::size_t size, std::size_t count, void* self) {
        static_cast<Transfer*>(self)->lastActivity = Clock::now();
        // curl takes any count other than the full one as an error and ends the transfer.
        return size * count;
    }

    static int onProgress(void* self, curl_off_t, curl_off_t down, curl_off_t, curl_off_t up) {
        auto* t = static_cast<Transfer*>(self);
        // curl calls this on a timer as well, even when nothing moves, so only a changed counter
        // counts as activity. This also keeps a long upload alive while no reply byte has come.
        if (down != t->lastDown || up != t->lastUp) {
            t->lastDown = down;
            t->lastUp = up;
            t->lastActivity = Clock::now();
        }
        return 0;
    }

    static int onConnected(void* self, char*, char*, int, int) {
        auto* t = static_cast<Transfer*>(self);
        t->connected = true;
        t->lastActivity = Clock::now();
        return CURL_PREREQFUNC_OK;
    }

    static std::string tooLarge(std::size_t limit) {
        return "reply body larger than " + std::to_string(limit) + " bytes";
    }

    // Builds the easy handle; returns an error text when the request cannot be sent.
    std::string setUp() {
        bool hasContentType = false;
        for (const auto& line : job.headers) {
            // The explicit length 3 keeps the zero byte in the search set; a plain literal would
            // end before it. A line break inside a line would otherwise start another header on
            // the wire.
            if (line.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
                return "header line holds a line break or a zero byte";
            std::string wire = line;
            const auto colon = line.find(':');
            // curl drops "Name:" lines; "Name;" is its form for an empty value.
            if (colon != std::string::npos && colon > 0 && isBlank(line, colon + 1))
                wire = line.substr(0, colon) + ";";
            // Tests the caller's line, not wire, so an empty "Content-Type:" also suppresses the
            // default below.
            if (startsWithNoCase(line, "content-type:")) hasContentType = true;
            headerList = curl_slist_append(headerList, wire.c_str());
        }
        if (job.post && !hasContentType)
            headerList = curl_slist_append(headerList, "Content-Type: application/x-www-form-urlencoded");
        headerList = curl_slist_append(headerList, "Expect:");  // no 100-continue round trip

        easy = curl_easy_init();
        // At least "Expect:" was appended, so a null list means that an allocation failed.
        if (!easy || !headerList) return "out of memory";
        const auto& s = job.settings;
        curl_easy_setopt(easy, CURLOPT_URL, job.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // A redirect never leaves HTTPS for plain HTTP (header lines go along).
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR,
                         startsWithNoCase(job.url, "https:") ? "https" : "http,https");
        // With 0 redirects a 302 is not followed and ends as the error "HTTP status 302", its body
        // kept. A negative count also lands here as "do not follow", so it does not become curl's
        // unlimited -1.
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, s.maxRedirects > 0 ? 1L : 0L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(s.maxRedirects));
        // Keeps curl from using signals for time-outs, which do not suit a process with several
        // threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!s.caBundlePath.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, s.caBundlePath.c_str());
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(s.connectTimeout.count()));
        // Refuses a reply whose announced length is too large before its body is read; onBody
        // counts the bytes of replies that announce none.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(s.maxBodyBytes));
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);
        if (job.post) {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            // The explicit size lets the body hold zero bytes. POSTFIELDS keeps the pointer
            // without copying, which is why the body stays in job.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, job.body.data());
        } else {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        }
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        // Progress callbacks are off by default; without this line onProgress would not run.
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &Transfer::onConnected);
        curl_easy_setopt(easy, CURLOPT_PREREQDATA, this);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
        // Lets run() get from a finished easy handle back to its Transfer.
        curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
        return {};
    }

    Clock::time_point idleDeadline() const {
        // The maximum stands for "no deadline": not connected yet, or the read time-out is
        // switched off by zero or less. Otherwise activity at 10 s with a time-out of 5000 ms
        // gives 15 s.
        if (!connected || job.settings.readTimeout.count() <= 0) return Clock::time_point::max();
        return lastActivity + job.settings.readTimeout;
    }

    // Call once per transfer, as it moves the received body out. The client's own reason comes
    // first because curl would report only a general write error or time-out. A transfer that
    // broke off loses its partial body, but a complete reply with an error status keeps it: a 404
    // gives succeeded false, code 404, error "HTTP status 404" and the server's page.
    Outcome outcome(CURLcode result) {
        Outcome o;
        long status = 0;
        if (easy) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        o.code = status > 0 ? status : -1;
        if (!abortReason.empty()) {
            o.error = abortReason;
        } else if (result == CURLE_FILESIZE_EXCEEDED) {
            o.error = tooLarge(job.settings.maxBodyBytes);
        } else if (result != CURLE_OK) {
            o.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(result);
        } else if (status >= 200 && status <= 299) {
            o.succeeded = true;
            o.body = std::move(received);
        } else {
            o.error = "HTTP status " + std::to_string(status);
            o.body = std::move(received);
        }
        return o;
    }
};

// The URL without its query, fragment and user information (they may hold secrets).
std::string urlForLog(const std::string& url) {
    std::string u = url.substr(0, url.find_first_of("?#"));
    const auto scheme = u.find("://");
    const auto hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    const auto at = u.find('@', hostStart);
    // An @ counts only before the first slash after the host, so a path such as /img@2x is kept.
    // Without a slash, find gives npos, which is above every position.
    if (at != std::string::npos && at < u.find('/', hostStart)) u.erase(hostStart, at + 1 - hostStart);
    return u;
}

void logFailure(const Job& job, const Outcome& o) {
    // Avoids naming the status twice: "HTTP status 404" gets no suffix, while a body that grew too
    // large after a 200 gets " (HTTP status 200)".
    const bool statusSaid = o.error.rfind("HTTP status ", 0) == 0;
    const std::string status = o.code > 0 && !statusSaid ? " (HTTP status " + std::to_string(o.code) + ")" : "";
    log("http: %s %s failed: %s%s", job.post ? "POST" : "GET", urlForLog(job.url).c_str(), o.error.c_str(),
        status.c_str());
}

}  // namespace

namespace {
// Made before any client, so that the main-thread queue and the TLS library's exit
// handlers outlive the shared client when the program ends.
void prepareGlobals() {
    static std::once_flag ready;
    std::call_once(ready, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    MainThread::instance();
}
}  // namespace

struct HttpClient::Impl {
    explicit Impl(HttpClient* owner, const HttpSettings& s) : owner(owner), settings(s) {
        prepareGlobals();
        multi = curl_multi_init();
        assert(multi);
    }

    // Separate from the constructor because weakSelf needs the finished shared_ptr. The thread
    // uses a bare this, so stop() must join it before the Impl goes away.
    void start(const std::shared_ptr<Impl>& self) {
        weakSelf = self;
        thread = std::thread([this] { run(); });
    }

    // ---- main thread
    HttpClient* owner;
    // Holds a reference to each sent request until it is delivered, cancelled or shut down.
    std::unordered_map<std::uint64_t, RefPtr<HttpRequest>> inFlight;
    // Starts at 1, since 0 in transferId_ marks a request that is not in flight.
    std::uint64_t nextId = 1;
    bool shutDown = false;
    std::thread thread;
    std::weak_ptr<Impl> weakSelf;  // set before the thread starts

    // ---- shared with the client's thread, under mutex
    mutable std::mutex mutex;
    mutable std::condition_variable idle;
    HttpSettings settings;
    std::deque<Job> incoming;
    std::vector<std::uint64_t> cancels;
    bool stopping = false;
    std::size_t busy = 0;  // jobs queued or running whose result is not yet posted

    CURLM* multi = nullptr;  // used by the client's thread; woken from the main thread

    // The one multi call made from the main thread while the client's thread runs; curl allows it
    // from another thread.
    void wake() { curl_multi_wakeup(multi); }

    // Main thread, in a frame after the send.
    static void deliver(const std::weak_ptr<Impl>& weak, std::uint64_t id, Outcome& o) {
        // The lock keeps the Impl alive through the completion, even if that destroys the client.
        std::shared_ptr<Impl> impl = weak.lock();
        if (!impl) return;
        auto it = impl->inFlight.find(id);
        if (it == impl->inFlight.end()) return;  // cancelled or shut down
        // The entry is removed and the id reset before the completion runs, so the completion may
        // send the same request again.
        RefPtr<HttpRequest> request = std::move(it->second);
        impl->inFlight.erase(it);
        request->transferId_ = 0;
        HttpCompletion completion = request->completion();  // it may replace itself
        if (!completion) return;
        auto* response = new HttpResponse(request.get(), o.succeeded, o.code, std::move(o.body),
                                          std::move(o.error));
        completion(impl->owner, response);
        // Drops the reference from new; a completion that keeps the response must retain it.
        response->release();
    }

    // ---- client's thread
    void post(const Job& job, Outcome o) {
        if (!o.succeeded) logFailure(job, o);
        MainThread::instance().post(
            [weak = weakSelf, id = job.id, o = std::move(o)]() mutable { deliver(weak, id, o); },
            job.frame);
        // Counted down after posting, so when busy reaches 0 in normal running the results are
        // already in the main thread's queue.
        std::lock_guard<std::mutex> lock(mutex);
        --busy;
        idle.notify_all();
    }

    // The counterpart of post() for a cancelled transfer: no result, but waiters must still see
    // busy fall.
    void dropped() {
        std::lock_guard<std::mutex> lock(mutex);
        --busy;
        idle.notify_all();
    }

    void run() {
        std::unordered_map<std::uint64_t, std::unique_ptr<Transfer>> active;
        auto finish = [&](std::uint64_t id, CURLcode result) {
            auto it = active.find(id);
            if (it == active.end()) return;
            std::unique_ptr<Transfer> t = std::move(it->second);
            active.erase(it);
            // The handle leaves the multi handle while the Transfer still owns it; t frees it at
            // the end of this function.
            curl_multi_remove_handle(multi, t->easy);
            post(t->job, t->outcome(result));
        };
        for (;;) {
            std::deque<Job> jobs;
            std::vector<std::uint64_t> cancelled;
            {
                // The mutex covers just the swaps, so send() and cancel() do not wait for network
                // work.
                std::lock_guard<std::mutex> lock(mutex);
                if (stopping) break;
                jobs.swap(incoming);
                cancelled.swap(cancels);
            }
            for (auto& job : jobs) {
                auto t = std::make_unique<Transfer>();
                t->job = std::move(job);
                std::string error = t->setUp();
                // The limit belongs to the multi handle, so the latest job's value applies to all
                // transfers. At least 1, because curl reads 0 as unlimited.
                curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS,
                                  static_cast<long>(std::max(1, t->job.settings.maxConnectionsPerHost)));
                if (error.empty() && curl_multi_add_handle(multi, t->easy) != CURLM_OK)
                    error = "cannot start transfer";
                // A request that cannot start is posted like any other failure, so its completion
                // still runs on the main thread, with code -1.
                if (!error.empty()) {
                    Outcome o;
                    o.error = std::move(error);
                    post(t->job, std::move(o));
                    continue;
                }
                // Read first, because the move leaves t null.
                const std::uint64_t id = t->job.id;
                active.emplace(id, std::move(t));
            }
            for (std::uint64_t id : cancelled) {
                auto it = active.find(id);
                if (it == active.end()) continue;  // already finished and posted
                curl_multi_remove_handle(multi, it->second->easy);
                active.erase(it);
                dropped();
            }

            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Transfer* t = nullptr;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
                // Both arguments are copied before finish() removes the handle, after which msg
                // may no longer be read.
                finish(t->job.id, msg->data.result);
            }

            // Silent servers: no byte for the read time-out once connected.
            const auto now = Clock::now();
            auto nextDeadline = Clock::time_point::max();
            // Collected first, since finish() erases from active and would upset the loop over it.
            std::vector<std::uint64_t> silent;
            for (auto& [id, t] : active) {
                const auto deadline = t->idleDeadline();
                if (deadline <= now) silent.push_back(id);
                else nextDeadline = std::min(nextDeadline, deadline);
            }
            for (std::uint64_t id : silent) {
                Transfer& t = *active[id];
                t.abortReason = "no reply within " + std::to_string(t.job.settings.readTimeout.count()) + " ms";
                finish(id, CURLE_OPERATION_TIMEDOUT);
            }

            // Stays negative when curl has no timer of its own.
            long waitMs = -1;
            curl_multi_timeout(multi, &waitMs);
            // Nothing scheduled: sleep until woken by a send, a cancel or the shutdown.
            if (waitMs < 0) waitMs = active.empty() ? 60000 : 1000;
            if (nextDeadline != Clock::time_point::max()) {
                // The cast cuts fractions, so 2.4 ms gives 2 and the added 1 makes it 3; the loop
                // then wakes after the deadline instead of spinning just before it.
                const auto untilIdle =
                    std::chrono::duration_cast<std::chrono::milliseconds>(nextDeadline - now).count() + 1;
                waitMs = std::min<long>(waitMs, static_cast<long>(untilIdle));
            }
            // Returns early on socket activity or a wake-up. A wake-up sent before the poll begins
            // makes it return at once, so a job queued since the swap is not left waiting.
            curl_multi_poll(multi, nullptr, 0, static_cast<int>(waitMs), nullptr);
        }
        // Shutting down: abort what is left, post nothing.
        for (auto& [id, t] : active) curl_multi_remove_handle(multi, t->easy);
        active.clear();
    }

    // The order matters: set the flag, wake the thread, join it, and only then free the multi
    // handle it was using.
    void stop() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
            incoming.clear();
            cancels.clear();
        }
        wake();
        if (thread.joinable()) thread.join();
        curl_multi_cleanup(multi);
        multi = nullptr;
        std::lock_guard<std::mutex> lock(mutex);
        // Dropped jobs were not counted down one by one, so the count is cleared here to release
        // waiters.
        busy = 0;
        idle.notify_all();
    }
};

namespace {
std::unique_ptr<HttpClient>& sharedSlot() {
    // Must precede the static slot: statics are destroyed in reverse order of construction.
    prepareGlobals();
    static std::unique_ptr<HttpClient> slot;
    return slot;
}
}  // namespace

HttpClient& HttpClient::shared() {
    auto& slot = sharedSlot();
    // Also true after destroyShared(), so the next call makes a new client and reads the
    // environment again.
    if (!slot) {
        HttpSettings s;
        if (const char* ca = std::getenv("TD_CA_BUNDLE"); ca && *ca) s.caBundlePath = ca;
        slot = std::make_unique<HttpClient>(s);
    }
    return *slot;
}

void HttpClient::destroyShared() { sharedSlot().reset(); }

HttpClient::HttpClient(HttpSettings settings) : impl_(std::make_shared<Impl>(this, settings)) {
    impl_->start(impl_);
}

HttpClient::~HttpClient() {
    shutdown();
    // When a completion destroys the client, deliver() still holds the Impl, so its pointer back
    // must not dangle.
    impl_->owner = nullptr;
}

void HttpClient::setSettings(const HttpSettings& settings) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->settings = settings;
}

HttpSettings HttpClient::settings() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->settings;
}

bool HttpClient::send(HttpRequest* request) {
    Impl& m = *impl_;
    // False means nothing was queued and no completion will follow from this call.
    if (!request || m.shutDown || request->inFlight()) return false;
    Job job;
    job.id = m.nextId++;
    job.frame = MainThread::instance().frame();
    job.url = request->url();
    job.post = request->method() == HttpRequest::Method::Post;
    if (job.post) job.body = request->body();
    job.headers = request->headers();
    request->transferId_ = job.id;
    m.inFlight.emplace(job.id, RefPtr<HttpRequest>(request));
    {
        std::lock_guard<std::mutex> lock(m.mutex);
        job.settings = m.settings;
        m.incoming.push_back(std::move(job));
        ++m.busy;
    }
    m.wake();
    return true;
}

// Main thread. The completion will not run: even a result already posted finds no inFlight entry
// in deliver().
void HttpClient::cancel(HttpRequest* request) {
    Impl& m = *impl_;
    if (!request || m.shutDown || !request->inFlight()) return;
    auto it = m.inFlight.find(request->transferId_);
    if (it == m.inFlight.end()) return;
    const std::uint64_t id = request->transferId_;
    request->transferId_ = 0;
    {
        std::lock_guard<std::mutex> lock(m.mutex);
        // A job still queued is removed here and counted down at once. Otherwise the thread has
        // already taken it, so its id goes to cancels for the next round of run().
        auto queued = std::find_if(m.incoming.begin(), m.incoming.end(), [id](const Job& j) { return j.id == id; });
        if (queued != m.incoming.end()) {
            m.incoming.erase(queued);
            --m.busy;
            m.idle.notify_all();
        } else {
            m.cancels.push_back(id);
        }
    }
    m.wake();
    m.inFlight.erase(it);  // may destroy the request: last
}

void HttpClient::shutdown() {
    Impl& m = *impl_;
    if (m.shutDown) return;
    // Set before anything else, so a nested call returns at once and send() refuses.
    m.shutDown = true;
    m.stop();
    // Moved out first, so code run by a request's destructor finds inFlight already empty. No
    // completion is called for these requests.
    auto forgotten = std::move(m.inFlight);
    m.inFlight.clear();
    for (auto& [id, request] : forgotten) request->transferId_ = 0;
    forgotten.clear();  // request destructors may run here
}

bool HttpClient::isShutDown() const { return impl_->shutDown; }

// Counts until delivery, so it can be above 0 after waitUntilIdle() has returned true.
std::size_t HttpClient::pendingCount() const { return impl_->inFlight.size(); }

bool HttpClient::waitUntilIdle(std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    // True means the results are posted, not delivered; the completions still need the main thread
    // to run its queue. False means the time ran out first.
    return impl_->idle.wait_for(lock, timeout, [&] { return impl_->busy == 0; });
}

}  // namespace engine
