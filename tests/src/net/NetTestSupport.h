#pragma once
// Fixture for the server-request tests: the stand-in servers on loopback (the
// game server over HTTPS with a throw-away CA that the shared HTTP client
// trusts), host settings pointing at them, a request context with known
// values, and director frames that wait on the client, never on a clock.
#include "engine/base/MainThread.h"
#include "engine/base/Ref.h"
#include "engine/http/HttpClient.h"
#include "engine/scene/Director.h"
#include "servers/StandInServers.h"
#include "src/net/KxRequestContext.h"
#include "src/net/KxServerSettings.h"
#include "tests/support/TestCertificates.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

namespace nettest {

// A request class whose destructions are counted.
template <class T>
class Counted : public T {
public:
    static inline int destroyed = 0;

protected:
    ~Counted() override { ++destroyed; }
};

struct Context {
    std::string session = "sess-1";
    std::string version = "brindolay-2.3";
    std::string country = "US";
};

class NetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = (std::filesystem::temp_directory_path() / ("td-net-" + std::to_string(::getpid()))).string();
        std::string error;
        certs_ = std::make_unique<testsupport::TestCertificates>();
        ASSERT_TRUE(testsupport::writeTestCertificates(dir_, certs_.get(), &error)) << error;
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    void SetUp() override {
        engine::MainThread::instance().adoptCurrentThread();
        engine::Director::instance().reset();
        standin::StandInOptions options;
        options.game.tls = standin::TlsIdentity::fromFiles(certs_->loopback.certPath, certs_->loopback.keyPath);
        ASSERT_FALSE(options.game.tls.empty());
        servers = std::make_unique<standin::StandInServers>(options);
        ASSERT_TRUE(servers->start());
        KxServerSettings::instance().resetToDefaults();
        ASSERT_TRUE(KxServerSettings::instance().applyText(servers->settingsText()));

        engine::HttpSettings http;
        http.caBundlePath = certs_->caCertPath;
        http.readTimeout = std::chrono::milliseconds(10000);
        engine::HttpClient::shared().setSettings(http);

        KxRequestContextSources sources;
        sources.sessionId = [this] { return context.session; };
        sources.clientVersion = [this] { return context.version; };
        sources.countryCode = [this] { return context.country; };
        KxRequestContext::install(sources);
    }

    void TearDown() override {
        finishTransfers();
        KxRequestContext::reset();
        KxServerSettings::instance().resetToDefaults();
        engine::HttpClient::destroyShared();
        servers.reset();
    }

    // Steps frames until done() holds; each step waits for the client's
    // transfers (bounded) and then runs one frame's completions and pool.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 20) {
        for (int i = 0; i < maxFrames && !done(); ++i) step();
        return done();
    }
    void step() {
        engine::HttpClient::shared().waitUntilIdle(std::chrono::seconds(20));
        frame();
    }
    // One frame of 1/60 s without waiting for transfers (completions run in it,
    // the autorelease pool is drained at its end).
    void frame() { ASSERT_TRUE(engine::Director::instance().step()); }
    void finishTransfers() {
        if (servers) {
            for (auto* s : {&servers->game().http(), &servers->match().http(), &servers->ip().http()}) {
                s->releaseDelayed();
            }
        }
        for (int i = 0; i < 3; ++i) step();
    }

    standin::LoopbackHttpServer& game() { return servers->game().http(); }
    standin::LoopbackHttpServer& match() { return servers->match().http(); }
    standin::LoopbackHttpServer& ip() { return servers->ip().http(); }

    std::unique_ptr<standin::StandInServers> servers;
    Context context;
    static inline std::string dir_;
    static inline std::unique_ptr<testsupport::TestCertificates> certs_;
};

// What a callback received.
struct Completion {
    int calls = 0;
    int result = 12345;
    std::string reply;
    void* request = nullptr;
};

}  // namespace nettest
