/*
 * Checks HttpClient against in-process servers that answer, stall, hold a reply or drop the
 * connection on command. A transfer runs in the background and its result is posted to MainThread,
 * so a test sends, waits for the client to go idle and then steps a frame before it looks at the
 * recorded outcome. Looking before that frame finds nothing, which several tests use to pin down
 * the delivery time. Certificates are made once for the suite, while server and client are new for
 * each fixture test. The shared client is tested without the fixture, since it needs no server.
 */
#include "engine/http/HttpClient.h"

#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::HttpSettings;
using engine::MainThread;
using engine::RefPtr;
using testsupport::Reply;
using testsupport::TestHttpServer;
using namespace std::chrono_literals;

namespace {

// An upper bound and not a delay: a wait returns as soon as its condition holds, so this length is
// spent only by a test that is failing.
constexpr auto kWait = 10s;

// A copy of what a completion saw. The completion in request() fills it by position, so the order
// of the fields must match the initializer there. The default code of 0 differs from the -1 of a
// transfer that got no status, so a completion that did not run cannot pass for a failed transfer.
struct Outcome {
    bool succeeded = false;
    long code = 0;
    std::string body;
    std::string error;
    std::uint64_t frame = 0;
    bool onMainThread = false;
    std::string tag;
};

// A request that reports its destruction.
class TrackedRequest : public HttpRequest {
public:
    // The flag belongs to the test and must outlive the request, because the destructor writes
    // through the pointer whenever the last reference goes.
    explicit TrackedRequest(bool* destroyed) : destroyed_(destroyed) {}
    ~TrackedRequest() override { *destroyed_ = true; }

private:
    bool* destroyed_;
};

// The order matters: a result posted during frame N is held back until the frame number has moved
// on, so draining before beginFrame() would leave it in the queue.
void stepFrame() {
    MainThread::instance().beginFrame();
    MainThread::instance().drain();
}

class HttpClientTest : public ::testing::Test {
protected:
    // Runs once for all tests of the fixture. It returns void because the ASSERT macros leave the
    // function with a plain return.
    static void SetUpTestSuite() {
        // A writable array, since mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/td-http-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        // Stored before the certificates are written, so that TearDownTestSuite removes the
        // directory even when writing them fails.
        certDir_ = pattern;
        std::string error;
        ASSERT_TRUE(testsupport::writeTestCertificates(certDir_, &certs_, &error)) << error;
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(certDir_); }

    // The test thread has to be the main thread before a client exists, as completions are
    // delivered by its drain(). The drain here runs what is already due, so that it does not run
    // in the middle of this test.
    void SetUp() override {
        MainThread::instance().adoptCurrentThread();
        MainThread::instance().drain();
        ASSERT_TRUE(server_.start());
        client_ = std::make_unique<HttpClient>(trusting());
    }

    // Ends the client while server_ is still running, so transfers that a test left open are
    // stopped before their server goes away.
    void TearDown() override { client_.reset(); }

    // Makes a request whose completion records into *out.
    RefPtr<HttpRequest> request(const std::string& url, std::optional<Outcome>* out,
                                HttpRequest::Method method = HttpRequest::Method::Get) {
        // The new request starts with one reference, which adopt() takes over without adding
        // another.
        auto r = RefPtr<HttpRequest>::adopt(new HttpRequest());
        r->setUrl(url);
        r->setMethod(method);
        // Captures the bare pointer, so the optional must live until the completion has run or can
        // no longer run. Everything a test checks is copied here, and nothing reads the response
        // after the completion returns.
        r->setCompletion([out](HttpClient*, HttpResponse* response) {
            *out = Outcome{response->succeeded(),      response->responseCode(),
                           response->body(),           response->errorText(),
                           MainThread::instance().frame(), MainThread::instance().isMainThread(),
                           response->request()->tag()};
        });
        return r;
    }

    // Sends, waits for the transfer to end and steps the one frame that delivers it.
    Outcome fetch(HttpClient& client, const RefPtr<HttpRequest>& r, std::optional<Outcome>* out) {
        // EXPECT and not ASSERT in this method: it returns a value, and ASSERT would need a void
        // function. A failed step is therefore recorded and the method goes on, ending with a
        // default Outcome if nothing was delivered.
        EXPECT_TRUE(client.send(r.get()));
        EXPECT_TRUE(client.waitUntilIdle(kWait));
        stepFrame();
        EXPECT_TRUE(out->has_value());
        return out->value_or(Outcome{});
    }

    Outcome get(const std::string& url) {
        std::optional<Outcome> out;
        return fetch(*client_, request(url, &out), &out);
    }

    // For tests that need their own settings. The client is local, which works because fetch()
    // returns after delivery, when nothing refers to out any more.
    Outcome getWith(const HttpSettings& settings, const std::string& url) {
        HttpClient client(settings);
        std::optional<Outcome> out;
        return fetch(client, request(url, &out), &out);
    }

    // Accepts certificates signed by the test CA. Tests start from this and change one or two
    // limits, so the other settings keep their defaults.
    static HttpSettings trusting() {
        HttpSettings s;
        s.caBundlePath = certs_.caCertPath;
        return s;
    }

    static inline std::string certDir_;
    static inline testsupport::TestCertificates certs_;
    TestHttpServer server_;  // declared first: outlives the client
    std::unique_ptr<HttpClient> client_;
};

// A transfer that gets a status reports it as the code, and 2xx alone counts as success among
// these cases. A failed status still hands over its body: 404 gives "not here" together with an
// error text.
TEST_F(HttpClientTest, StatusDecidesSuccessAndCodeIsTheStatus) {
    // The explicit length of 6 keeps the zero byte; without it the string would end after "a". The
    // bytes check that a body is passed on by length and without any text conversion.
    const std::string binary("a\0b\xff\r\n", 6);
    struct Case {
        int status;
        std::string body;
        bool succeeded;
        std::string expectedBody;
    } cases[] = {
        {200, binary, true, binary},
        {200, "", true, ""},
        {201, "made", true, "made"},
        {204, "", true, ""},
        {404, "not here", false, "not here"},
        {500, "broken", false, "broken"},
    };
    for (const auto& c : cases) {
        // Status and body size together make the route unique: the two 200 cases become
        // /status/200/6 and /status/200/0.
        const std::string path = "/status/" + std::to_string(c.status) + "/" + std::to_string(c.body.size());
        server_.route(path, testsupport::reply(c.status, c.body));
        const Outcome o = get(server_.url(path));
        SCOPED_TRACE(path);
        EXPECT_EQ(o.succeeded, c.succeeded);
        EXPECT_EQ(o.code, c.status);
        EXPECT_EQ(o.body, c.expectedBody);
        // An error text is present exactly when the transfer failed, so callers may test either
        // one.
        EXPECT_EQ(o.error.empty(), c.succeeded) << o.error;
    }
}

TEST_F(HttpClientTest, PostSendsFormBodyAndHeaderLinesAsWritten) {
    server_.route("/form", testsupport::reply(200, "ok"));
    std::optional<Outcome> out;
    auto r = request(server_.url("/form"), &out, HttpRequest::Method::Post);
    // 26 bytes, counting the zero byte before "end". The %26 is already encoded and has to arrive
    // as it is, neither decoded nor encoded a second time.
    const std::string body("which=13&code=a%26b&z=\0end", 26);
    r->setBody(body.data(), body.size());
    // Two ways to write an empty value: nothing after the colon, and blanks only. Both headers
    // must be sent with an empty value and not be left out.
    r->setHeaders({"client-session:", "api-version:1.0", "client-version:brindolay-2.0", "Region-Code:  "});
    EXPECT_TRUE(fetch(*client_, r, &out).succeeded);

    const auto got = server_.lastRequest();
    EXPECT_EQ(got.method, "POST");
    EXPECT_EQ(got.body, body);
    EXPECT_EQ(got.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_TRUE(got.hasHeader("client-session"));
    EXPECT_EQ(got.header("client-session"), "");
    EXPECT_TRUE(got.hasHeader("Region-Code"));
    EXPECT_EQ(got.header("Region-Code"), "");
    EXPECT_EQ(got.header("api-version"), "1.0");
    EXPECT_EQ(got.header("client-version"), "brindolay-2.0");
    // An Expect header would make the client wait for a go-ahead before it sends the body.
    EXPECT_FALSE(got.hasHeader("Expect"));
    // On the wire, in the order given, an empty value right after the colon.
    const auto session = got.head.find("\r\nclient-session:\r\n");
    // The two blanks given after "Region-Code:" are gone on the wire, so the line break follows
    // the colon directly.
    const auto region = got.head.find("\r\nRegion-Code:\r\n");
    ASSERT_NE(session, std::string::npos) << got.head;
    ASSERT_NE(region, std::string::npos) << got.head;
    EXPECT_LT(session, got.head.find("\r\napi-version:1.0\r\n"));
    EXPECT_LT(got.head.find("\r\nclient-version:brindolay-2.0\r\n"), region);
}

TEST_F(HttpClientTest, GetCarriesNoBodyAndKeepsTheQuery) {
    server_.route("/q", testsupport::reply(200));
    std::optional<Outcome> out;
    auto r = request(server_.url("/q?appId=3100&id=a%20b"), &out);
    // A body set on a GET is ignored, without an error, and brings no Content-Type with it.
    r->setBody(std::string("ignored"));
    EXPECT_TRUE(fetch(*client_, r, &out).succeeded);
    const auto got = server_.lastRequest();
    EXPECT_EQ(got.method, "GET");
    // The target is compared undecoded: %20 must stay %20.
    EXPECT_EQ(got.target, "/q?appId=3100&id=a%20b");
    EXPECT_EQ(got.body, "");
    EXPECT_FALSE(got.hasHeader("Content-Type"));
}

// A line break inside a header line would start a further header on the wire, and a zero byte
// would cut the line short. send() still accepts such a request; the failure arrives through the
// completion like any other, with code -1.
TEST_F(HttpClientTest, HeaderLineWithLineBreakFailsWithoutSending) {
    server_.route("/h", testsupport::reply(200));
    for (const std::string& line : {std::string("Region-Code:CN\r\nX-Evil: 1"), std::string("a:b\nc"),
                                   std::string("a:\0b", 4)}) {
        std::optional<Outcome> out;
        auto r = request(server_.url("/h"), &out);
        // The bad line comes after a good one, so the request must be refused as a whole and not
        // sent with the remaining headers.
        r->setHeaders({"api-version:1.0", line});
        const Outcome o = fetch(*client_, r, &out);
        EXPECT_FALSE(o.succeeded);
        EXPECT_EQ(o.code, -1);
        EXPECT_FALSE(o.error.empty());
    }
    EXPECT_TRUE(server_.requests().empty());
}

TEST_F(HttpClientTest, RefusedConnectionFailsWithoutStatus) {
    testsupport::RefusingPort refusing;
    const Outcome o = get(refusing.url("/x"));
    EXPECT_FALSE(o.succeeded);
    EXPECT_EQ(o.code, -1);
    EXPECT_FALSE(o.error.empty());
    EXPECT_EQ(o.body, "");
}

// Failures leave one recognisable log text with method and URL, cut before the query, since a
// query may carry session data. Success logs nothing under "http: ".
TEST_F(HttpClientTest, FailedTransfersAreLoggedWithoutTheirQuery) {
    server_.route("/fail", testsupport::reply(500, "broken"));
    server_.route("/fine", testsupport::reply(200, "ok"));
    testsupport::RefusingPort refusing;
    struct Case {
        std::string url;
        HttpRequest::Method method;
        std::string logged;  // empty: no line
    };
    // The refused case gives just the start of the line, because the reason after "failed: " comes
    // from the connection attempt. Its URL also has a fragment, which must be cut off along with
    // the query.
    const Case cases[] = {
        {server_.url("/fail?session=s3cret"), HttpRequest::Method::Get, "http: GET " + server_.url("/fail") +
                                                                             " failed: HTTP status 500"},
        {refusing.url("/x?code=s3cret#frag"), HttpRequest::Method::Post, "http: POST " + refusing.url("/x") +
                                                                              " failed: "},
        {server_.url("/fine?session=s3cret"), HttpRequest::Method::Get, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Created anew for each case, so that a line from the case before cannot satisfy or spoil
        // this one.
        engine::LogCapture log;
        std::optional<Outcome> out;
        fetch(*client_, request(c.url, &out, c.method), &out);
        std::string all;
        for (const auto& line : log.lines()) all += line + "\n";
        if (c.logged.empty()) {
            EXPECT_FALSE(log.contains("http: ")) << all;
        } else {
            EXPECT_TRUE(log.contains(c.logged)) << all;
            EXPECT_FALSE(log.contains("s3cret")) << all;
            EXPECT_FALSE(log.contains("frag")) << all;
        }
    }
}

TEST_F(HttpClientTest, SilentServerFailsAfterTheReadTimeout) {
    Reply silent;
    silent.behaviour = Reply::Behaviour::NeverAnswer;
    server_.route("/silent", silent);
    HttpSettings s = trusting();
    // Far below the 10 s of kWait, so the transfer ends by its own timeout and not by the test
    // giving up.
    s.readTimeout = 200ms;
    const Outcome o = getWith(s, server_.url("/silent"));
    EXPECT_FALSE(o.succeeded);
    EXPECT_EQ(o.code, -1);
    EXPECT_NE(o.error.find("no reply"), std::string::npos) << o.error;
}

TEST_F(HttpClientTest, HandshakeThatNeverEndsFailsAfterTheConnectTimeout) {
    // A plain server waits for a request head that the TLS greeting never completes.
    HttpSettings s = trusting();
    s.connectTimeout = 200ms;
    // Longer than kWait on purpose. If the handshake counted as reading, the transfer would run
    // for 60 s and waitUntilIdle would give up after 10 s, so passing shows that the connect
    // timeout covers the handshake.
    s.readTimeout = 60s;
    const Outcome o = getWith(s, "https://127.0.0.1:" + std::to_string(server_.port()) + "/");
    EXPECT_FALSE(o.succeeded);
    EXPECT_EQ(o.code, -1);
    EXPECT_FALSE(o.error.empty());
    EXPECT_TRUE(server_.requests().empty());
}

// The connection is made and the request arrives, but no status line comes back, so the code is -1
// as it is for a refused connection.
TEST_F(HttpClientTest, ConnectionClosedWithoutReplyFailsWithoutStatus) {
    Reply drop;
    drop.behaviour = Reply::Behaviour::DropAtOnce;
    server_.route("/gone", drop);
    const Outcome o = get(server_.url("/gone"));
    EXPECT_FALSE(o.succeeded);
    EXPECT_EQ(o.code, -1);
    EXPECT_FALSE(o.error.empty());
    // Exactly one request: the client does not send it again by itself after the drop.
    EXPECT_EQ(server_.requests().size(), 1u);
}

// A status alone does not make a success. The code stays 200, but the part of the body that did
// arrive is not handed over, so a cut reply cannot be mistaken for a full one.
TEST_F(HttpClientTest, ConnectionDroppedMidBodyFails) {
    Reply drop = testsupport::reply(200, std::string(2000, 'd'));
    drop.behaviour = Reply::Behaviour::DropMidBody;
    server_.route("/drop", drop);
    const Outcome o = get(server_.url("/drop"));
    EXPECT_FALSE(o.succeeded);
    EXPECT_EQ(o.code, 200);  // the status line had arrived
    EXPECT_EQ(o.body, "");
    EXPECT_FALSE(o.error.empty());
}

// The limit is inclusive: 1000 bytes pass and 1001 fail.
TEST_F(HttpClientTest, BodyLimitFailsLargerReplies) {
    HttpSettings s = trusting();
    s.maxBodyBytes = 1000;
    server_.route("/fits", testsupport::reply(200, std::string(1000, 'a')));
    server_.route("/large", testsupport::reply(200, std::string(1001, 'b')));
    // A chunked reply does not announce its length, so the limit has to be applied while the data
    // comes in.
    Reply chunked = testsupport::reply(200, std::string(5000, 'c'));
    chunked.behaviour = Reply::Behaviour::AnswerChunked;
    server_.route("/chunked", chunked);
    // Over the limit and a failed status at once: the error names the limit, and the body that a
    // 404 would normally hand over is withheld.
    Reply notFound = testsupport::reply(404, std::string(2000, 'e'));
    server_.route("/large404", notFound);

    EXPECT_TRUE(getWith(s, server_.url("/fits")).succeeded);
    for (const char* path : {"/large", "/chunked", "/large404"}) {
        const Outcome o = getWith(s, server_.url(path));
        SCOPED_TRACE(path);
        EXPECT_FALSE(o.succeeded);
        EXPECT_EQ(o.body, "");
        EXPECT_NE(o.error.find("larger than 1000"), std::string::npos) << o.error;
    }
}

TEST_F(HttpClientTest, RedirectsAreFollowedUpToTheLimit) {
    Reply moved = testsupport::reply(302);
    // A relative target, which the client has to resolve against the URL it asked for.
    moved.headers = {{"Location", "/final"}};
    server_.route("/moved", moved);
    server_.route("/final", testsupport::reply(200, "here"));
    const Outcome followed = get(server_.url("/moved"));
    EXPECT_TRUE(followed.succeeded);
    EXPECT_EQ(followed.body, "here");

    HttpSettings s = trusting();
    // With no redirects allowed, the 302 itself is the final reply. Not being 2xx, it counts as
    // failed but keeps its code.
    s.maxRedirects = 0;
    const Outcome stayed = getWith(s, server_.url("/moved"));
    EXPECT_FALSE(stayed.succeeded);
    EXPECT_EQ(stayed.code, 302);
}

// Other schemes fail like a transfer without a status. The empty body shows that no local file was
// read.
TEST_F(HttpClientTest, OnlyHttpAndHttpsUrlsAreFetched) {
    const Outcome o = get("file:///etc/hostname");
    EXPECT_FALSE(o.succeeded);
    EXPECT_EQ(o.code, -1);
    EXPECT_EQ(o.body, "");
}

TEST_F(HttpClientTest, CompletionRunsOnTheMainThreadInALaterFrame) {
    server_.route("/now", testsupport::reply(200, "now"));
    std::optional<Outcome> out;
    auto r = request(server_.url("/now"), &out);
    r->setTag("tagged");
    // Delivery belongs to the frame after the reply at the earliest. With frame N noted here, the
    // drain below still runs in N and leaves the result alone, and stepFrame() delivers it in N +
    // 1.
    const std::uint64_t sentIn = MainThread::instance().frame();
    ASSERT_TRUE(client_->send(r.get()));
    EXPECT_TRUE(r->inFlight());
    ASSERT_TRUE(client_->waitUntilIdle(kWait));
    MainThread::instance().drain();  // same frame: the reply is there, but waits
    EXPECT_FALSE(out.has_value());
    // Idle does not mean nothing is pending: a finished transfer counts until its completion has
    // been dealt with.
    EXPECT_EQ(client_->pendingCount(), 1u);
    stepFrame();
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->frame, sentIn + 1);
    EXPECT_TRUE(out->onMainThread);
    EXPECT_EQ(out->tag, "tagged");
    EXPECT_FALSE(r->inFlight());
    EXPECT_EQ(client_->pendingCount(), 0u);
}

TEST_F(HttpClientTest, LateReplyCompletesInTheFirstFrameAfterIt) {
    Reply held = testsupport::reply(200, "late");
    held.behaviour = Reply::Behaviour::Hold;
    server_.route("/late", held);
    std::optional<Outcome> out;
    auto r = request(server_.url("/late"), &out);
    ASSERT_TRUE(client_->send(r.get()));
    // Makes sure that the request is inside the server, so the frames below really pass during the
    // transfer.
    ASSERT_TRUE(server_.waitForWaiting(1));
    for (int i = 0; i < 3; ++i) stepFrame();  // frames go on while the server holds its reply
    EXPECT_FALSE(out.has_value());
    server_.releaseHeld();
    ASSERT_TRUE(client_->waitUntilIdle(kWait));
    // Three frames have gone by since the send. If that was frame 5, the reply arrives in 8 and
    // the completion must run in 9: the count starts at the reply and not at the send.
    const std::uint64_t replyIn = MainThread::instance().frame();
    stepFrame();
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->body, "late");
    EXPECT_EQ(out->frame, replyIn + 1);
}

TEST_F(HttpClientTest, SeveralTransfersRunAtOnce) {
    Reply held = testsupport::reply(200, "together");
    held.behaviour = Reply::Behaviour::Hold;
    server_.route("/held", held);
    constexpr int kCount = 4;
    // A plain array, because the completions hold pointers to its elements and these must not
    // move.
    std::optional<Outcome> outs[kCount];
    std::vector<RefPtr<HttpRequest>> requests;
    for (auto& out : outs) {
        requests.push_back(request(server_.url("/held"), &out));
        ASSERT_TRUE(client_->send(requests.back().get()));
    }
    // Transfers run one after another would hang here, since the first reply is held until all
    // four requests are in. The default settings must therefore allow four connections to one
    // host.
    ASSERT_TRUE(server_.waitForWaiting(kCount));  // all four wait inside the server at once
    server_.releaseHeld();
    ASSERT_TRUE(client_->waitUntilIdle(kWait));
    stepFrame();
    for (auto& out : outs) {
        ASSERT_TRUE(out.has_value());
        EXPECT_EQ(out->body, "together");
    }
}

TEST_F(HttpClientTest, BusyHostQueuesItsTransfersWithoutHoldingUpOthers) {
    Reply held = testsupport::reply(200, "slow");
    held.behaviour = Reply::Behaviour::Hold;
    server_.route("/held", held);
    TestHttpServer other;
    ASSERT_TRUE(other.start());
    other.route("/quick", testsupport::reply(200, "quick"));
    HttpSettings s = trusting();
    // With one connection per host, the second request to server_ must queue inside the client,
    // while the one to the other server goes ahead.
    s.maxConnectionsPerHost = 1;
    HttpClient client(s);
    std::optional<Outcome> first, second, quick;
    auto a = request(server_.url("/held"), &first);
    auto b = request(server_.url("/held"), &second);
    auto c = request(other.url("/quick"), &quick);
    ASSERT_TRUE(client.send(a.get()));
    ASSERT_TRUE(client.send(b.get()));
    ASSERT_TRUE(server_.waitForWaiting(1));
    ASSERT_TRUE(client.send(c.get()));
    // The quick reply arrives although the first transfer is still held, so waiting for a busy
    // host does not block the rest.
    ASSERT_TRUE(other.waitForReplies(1));
    EXPECT_EQ(server_.requests().size(), 1u);  // the second waits for the first's connection
    server_.releaseHeld();
    // Waiting for the first reply to go out keeps the next wait from counting the first request
    // again. The second one reaches the server only now, so it needs a release of its own.
    ASSERT_TRUE(server_.waitForReplies(1));
    ASSERT_TRUE(server_.waitForWaiting(1));  // now the second one
    server_.releaseHeld();
    ASSERT_TRUE(client.waitUntilIdle(kWait));
    stepFrame();
    ASSERT_TRUE(first && second && quick);
    EXPECT_EQ(quick->body, "quick");
    EXPECT_EQ(second->body, "slow");
}

TEST_F(HttpClientTest, CancelledOrSilencedRequestCallsNobodyAndIsReleasedOnce) {
    Reply held = testsupport::reply(200, "x");
    held.behaviour = Reply::Behaviour::Hold;
    server_.route("/held", held);
    std::optional<Outcome> cancelledOut, silencedOut, keptOut;
    bool cancelledGone = false, silencedGone = false;
    // Bare pointers, so that the test controls the references: the one from new is given up below,
    // after send() has made the client hold its own.
    auto* cancelled = new TrackedRequest(&cancelledGone);
    auto* silenced = new TrackedRequest(&silencedGone);
    for (auto* r : {cancelled, silenced}) r->setUrl(server_.url("/held"));
    cancelled->setCompletion([&](HttpClient*, HttpResponse*) { cancelledOut = Outcome{}; });
    silenced->setCompletion([&](HttpClient*, HttpResponse*) { silencedOut = Outcome{}; });
    auto kept = request(server_.url("/held"), &keptOut);

    ASSERT_TRUE(client_->send(cancelled));
    ASSERT_TRUE(client_->send(silenced));
    ASSERT_TRUE(client_->send(kept.get()));
    EXPECT_FALSE(client_->send(kept.get()));  // already in flight
    // From here on the client holds the sole reference to these two, and the pointers are usable
    // only as long as their transfers are pending.
    cancelled->release();
    silenced->release();
    // All three requests are in the server, so the cancel hits a running transfer and not a queued
    // one.
    ASSERT_TRUE(server_.waitForWaiting(3));
    client_->cancel(cancelled);  // drops the last reference
    EXPECT_TRUE(cancelledGone);
    // Taking the completion away in flight does not stop the transfer. The request is still
    // released once its result has been handled.
    silenced->setCompletion(nullptr);
    server_.releaseHeld();
    ASSERT_TRUE(client_->waitUntilIdle(kWait));
    stepFrame();
    // A second frame, to catch a completion that would come late or be called again.
    stepFrame();
    EXPECT_FALSE(cancelledOut.has_value());
    EXPECT_FALSE(silencedOut.has_value());
    EXPECT_TRUE(silencedGone);
    EXPECT_TRUE(keptOut.has_value());
    EXPECT_EQ(client_->pendingCount(), 0u);
}

TEST_F(HttpClientTest, ShutdownStopsEverythingAndNoCompletionFollows) {
    server_.route("/fast", testsupport::reply(200, "fast"));
    Reply silent;
    silent.behaviour = Reply::Behaviour::NeverAnswer;
    server_.route("/silent", silent);
    std::optional<Outcome> fastOut, silentOut, afterOut;
    bool silentGone = false;
    auto fast = request(server_.url("/fast"), &fastOut);
    auto* hanging = new TrackedRequest(&silentGone);
    hanging->setUrl(server_.url("/silent"));
    hanging->setCompletion([&](HttpClient*, HttpResponse*) { silentOut = Outcome{}; });

    ASSERT_TRUE(client_->send(fast.get()));
    // Leaves one transfer in each state that shutdown has to handle: this one finished with its
    // result waiting for a frame, the next one still open at the server.
    ASSERT_TRUE(client_->waitUntilIdle(kWait));  // its result is posted, not yet delivered
    ASSERT_TRUE(client_->send(hanging));
    hanging->release();
    ASSERT_TRUE(server_.waitForWaiting(1));

    client_->shutdown();
    EXPECT_TRUE(client_->isShutDown());
    // Checked before any frame is stepped: shutdown() itself drops the references and does not
    // leave that to a later drain.
    EXPECT_TRUE(silentGone);
    EXPECT_EQ(client_->pendingCount(), 0u);
    std::optional<Outcome> lateOut;
    auto late = request(server_.url("/fast"), &lateOut);
    // A client that was shut down refuses new requests at once, so no completion follows for them.
    EXPECT_FALSE(client_->send(late.get()));
    for (int i = 0; i < 3; ++i) stepFrame();
    EXPECT_FALSE(fastOut.has_value());
    EXPECT_FALSE(silentOut.has_value());
    EXPECT_FALSE(lateOut.has_value());
    client_->shutdown();  // twice is fine
}

TEST_F(HttpClientTest, DestroyingAClientWithTransfersInFlightIsSafe) {
    Reply silent;
    silent.behaviour = Reply::Behaviour::NeverAnswer;
    server_.route("/silent", silent);
    server_.route("/fast", testsupport::reply(200));
    // Declared outside the block, so a completion that ran after the client's end would write to
    // living variables and show up in the checks.
    std::optional<Outcome> a, b;
    {
        HttpClient client(trusting());
        // The temporary reference dies at the end of this statement; the client's own keeps the
        // request alive.
        ASSERT_TRUE(client.send(request(server_.url("/fast"), &a).get()));
        ASSERT_TRUE(client.waitUntilIdle(kWait));
        ASSERT_TRUE(client.send(request(server_.url("/silent"), &b).get()));
        ASSERT_TRUE(server_.waitForWaiting(1));
    }
    // The result of /fast was posted before the client died and falls due in this frame, where it
    // must not reach the client or the completion.
    stepFrame();
    EXPECT_FALSE(a.has_value());
    EXPECT_FALSE(b.has_value());
}

TEST_F(HttpClientTest, CompletionMaySendAgainOrShutTheClientDown) {
    server_.route("/one", testsupport::reply(200, "one"));
    server_.route("/two", testsupport::reply(200, "two"));
    std::optional<Outcome> second, third;
    auto secondRequest = request(server_.url("/two"), &second);
    auto thirdRequest = request(server_.url("/two"), &third);
    auto first = RefPtr<HttpRequest>::adopt(new HttpRequest());
    first->setUrl(server_.url("/one"));
    first->setCompletion([&](HttpClient* client, HttpResponse* response) {
        EXPECT_EQ(response->body(), "one");
        // The request has already left the in-flight state when its completion runs, so it could
        // itself be sent again from there.
        EXPECT_FALSE(response->request()->inFlight());
        EXPECT_TRUE(client->send(secondRequest.get()));
    });
    ASSERT_TRUE(client_->send(first.get()));
    ASSERT_TRUE(client_->waitUntilIdle(kWait));
    stepFrame();
    // The second request was sent from inside the frame above, so it needs its own wait and its
    // own frame.
    ASSERT_TRUE(client_->waitUntilIdle(kWait));
    stepFrame();
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->body, "two");

    // A completion that shuts the client down: the other finished transfer stays silent.
    auto closer = RefPtr<HttpRequest>::adopt(new HttpRequest());
    closer->setUrl(server_.url("/one"));
    closer->setCompletion([](HttpClient* client, HttpResponse*) { client->shutdown(); });
    ASSERT_TRUE(client_->send(closer.get()));
    // Waiting between the two sends fixes the order of the results: the closer's is posted first,
    // and both fall due in the same frame. The shutdown then happens with the third result next in
    // the queue.
    ASSERT_TRUE(client_->waitUntilIdle(kWait));
    ASSERT_TRUE(client_->send(thirdRequest.get()));
    ASSERT_TRUE(client_->waitUntilIdle(kWait));
    stepFrame();
    EXPECT_TRUE(client_->isShutDown());
    EXPECT_FALSE(third.has_value());
}

TEST_F(HttpClientTest, HttpsVerifiesCertificateAndHostName) {
    // Passing a certificate makes the server speak TLS. This one covers both the loopback address
    // and the name localhost; the other is signed by the same CA but issued for a different host.
    TestHttpServer good(certs_.loopback);
    TestHttpServer wrongHost(certs_.wrongHost);
    ASSERT_TRUE(good.start());
    ASSERT_TRUE(wrongHost.start());
    good.route("/secure", testsupport::reply(200, "secret"));
    wrongHost.route("/secure", testsupport::reply(200, "secret"));

    const Outcome byAddress = get(good.url("/secure"));
    EXPECT_TRUE(byAddress.succeeded) << byAddress.error;
    EXPECT_EQ(byAddress.body, "secret");
    const Outcome byName = get("https://localhost:" + std::to_string(good.port()) + "/secure");
    EXPECT_TRUE(byName.succeeded) << byName.error;

    const Outcome mismatch = get(wrongHost.url("/secure"));
    EXPECT_FALSE(mismatch.succeeded);
    EXPECT_EQ(mismatch.code, -1);
    EXPECT_EQ(mismatch.body, "");
    EXPECT_FALSE(mismatch.error.empty());

    HttpSettings systemStore;  // the test CA is not trusted there
    const Outcome untrusted = getWith(systemStore, good.url("/secure"));
    EXPECT_FALSE(untrusted.succeeded);
    EXPECT_EQ(untrusted.code, -1);

    // A redirect from https to plain http is not followed, even though the target exists and would
    // answer.
    Reply down = testsupport::reply(302);
    down.headers = {{"Location", server_.url("/plain")}};
    good.route("/down", down);
    server_.route("/plain", testsupport::reply(200, "plain"));
    const Outcome downgraded = get(good.url("/down"));
    EXPECT_FALSE(downgraded.succeeded);
    EXPECT_TRUE(server_.requests().empty());

    // By address, by name and the redirect make three. The client without the test CA broke off in
    // the handshake, before sending a request, as did the one that met the wrong host name.
    EXPECT_EQ(good.requests().size(), 3u);
    EXPECT_TRUE(wrongHost.requests().empty());
}

TEST(HttpClientShared, SharedClientIsOneInstanceUntilDestroyed) {
    HttpClient& a = HttpClient::shared();
    EXPECT_EQ(&a, &HttpClient::shared());
    EXPECT_FALSE(a.isShutDown());
    // Destroying the instance makes the next shared() build a new one, which reads TD_CA_BUNDLE at
    // that point. Setting the variable while an instance exists would not change its settings.
    HttpClient::destroyShared();
    ::setenv("TD_CA_BUNDLE", "/tmp/some-ca.pem", 1);
    EXPECT_EQ(HttpClient::shared().settings().caBundlePath, "/tmp/some-ca.pem");
    ::unsetenv("TD_CA_BUNDLE");
    HttpClient::destroyShared();
    EXPECT_EQ(HttpClient::shared().settings().caBundlePath, "");
    // Leaves no shared client behind for tests that run later in this process.
    HttpClient::destroyShared();
}

}  // namespace
