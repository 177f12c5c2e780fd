// The core module, its event queue and the callbacks' logic over a recording
// shell bridge (no JVM): runs under AddressSanitizer and ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>

#include "engine/data/Json.h"
#include "netlib/kxnetwork_test.h"
#include "src/data/KxAdsConfig.h"
#include "src/net/KxRequestContext.h"
#include "src/core/android/PindrokeNatives.h"
#include "tests/src/core/CoreFixture.h"

namespace {

using coretest::RecordingListener;

// The network library runs in test mode for the whole process (chosen before its first use).
const bool kNetTestMode = [] {
    kxnet_test_mode(1);
    return true;
}();

class PindrokeModuleTest : public coretest::CoreFixture {
protected:
    std::vector<std::string> heard;
    RecordingListener listener{&heard};
};

TEST_F(PindrokeModuleTest, ANewModuleHasItsInitialStateAndABridge) {
    PindrokeModule* m = module();
    EXPECT_EQ(PindrokeModule::getInstance(), m);
    EXPECT_EQ(PindrokeModule::existingInstance(), m);
    ASSERT_NE(m->getInterface(), nullptr);
    EXPECT_FALSE(m->hasPeer());
    EXPECT_EQ(m->getLoginState(), -1);
    EXPECT_EQ(m->getCallState(), 0);
    EXPECT_EQ(m->getAppId(), 3100);
    EXPECT_EQ(m->getGameServerLiserner(), nullptr);
    EXPECT_FALSE(m->inMatchScene.load());
    EXPECT_TRUE(m->isRunning());
    EXPECT_EQ(m->getParent(), nullptr);
    EXPECT_EQ(m->getSelfNickName(), "");
}

TEST_F(PindrokeModuleTest, TheServerRequestsReadTheModulesSessionAndCountry) {
    KxUser user;
    user.userId = "5";
    user.countryCode = "EG";
    KxClearData::instance()->setUserSelf(user);
    module();
    EXPECT_EQ(KxRequestContext::countryCode(), "EG");
    EXPECT_EQ(KxRequestContext::sessionId(), "");
}

TEST_F(PindrokeModuleTest, TheAdvertisingOrderComesFromTheRemoteConfiguration) {
    KxAdsConfig::getInstance()->applyConfig(engine::Json::parse(
        R"({"ad_config":{"ad_priority":[{"type":2,"order":"admob,fb"},{"type":3,"order":"fb"}]}})"));
    module();
    EXPECT_EQ(PindrokeNatives::adsPriorityOrder(2), "admob,fb");
    EXPECT_EQ(PindrokeNatives::adsPriorityOrder(3), "fb");
    EXPECT_EQ(PindrokeNatives::adsPriorityOrder(7), "");
}

TEST_F(PindrokeModuleTest, EventsAreHandledOnePerFrameInPostingOrder) {
    module()->setGameServerLiserner(&listener);
    ASSERT_TRUE(PindrokeNatives::postEvent(BotVideoDidEnd));
    ASSERT_TRUE(PindrokeNatives::postEvent(PeerVideoDataComing));
    ASSERT_TRUE(PindrokeNatives::postEvent(AppResumeActive));
    EXPECT_TRUE(heard.empty());
    step();
    EXPECT_EQ(heard, std::vector<std::string>{"onBotVideoDidEnd"});
    step();
    EXPECT_EQ(heard, (std::vector<std::string>{"onBotVideoDidEnd", "onPeerVideoDataComing"}));
    step();
    EXPECT_EQ(heard, (std::vector<std::string>{"onBotVideoDidEnd", "onPeerVideoDataComing", "onAppResume"}));
    // The resume with a listener lets the device sleep again first.
    EXPECT_EQ(shellCalls, std::vector<std::string>{"setSystemSleepDisable false"});
    step(3);
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(PindrokeModuleTest, UnknownTypesAreDroppedButUseUpTheFrame) {
    module()->setGameServerLiserner(&listener);
    for (std::int32_t type : {0, 20, 99, -1}) PindrokeNatives::postEvent(type);
    PindrokeNatives::postEvent(BotVideoDidEnd);
    step(4);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(bridge()->pendingEvents(), 1u);
    step();
    EXPECT_EQ(heard, std::vector<std::string>{"onBotVideoDidEnd"});
}

TEST_F(PindrokeModuleTest, AnEventPostedByAHandlerWaitsForTheNextFrame) {
    module()->setGameServerLiserner(&listener);
    listener.onBotVideo = [] { PindrokeNatives::postEvent(PeerVideoDataComing); };
    PindrokeNatives::postEvent(BotVideoDidEnd);
    step();
    EXPECT_EQ(heard, std::vector<std::string>{"onBotVideoDidEnd"});
    EXPECT_EQ(bridge()->pendingEvents(), 1u);
    step();
    EXPECT_EQ(heard.back(), "onPeerVideoDataComing");
}

TEST_F(PindrokeModuleTest, WithoutAListenerEventsAreTakenAndDropped) {
    PindrokeNatives::postEvent(BotVideoDidEnd);
    PindrokeNatives::postEvent(AppResumeActive);
    step(2);
    EXPECT_EQ(bridge()->pendingEvents(), 0u);
    EXPECT_TRUE(shellCalls.empty());  // no listener: no sleep call either
    // Registration replaces, none clears.
    RecordingListener other(&heard);
    module()->setGameServerLiserner(&other);
    module()->setGameServerLiserner(nullptr);
    PindrokeNatives::postEvent(BotVideoDidEnd);
    step();
    EXPECT_TRUE(heard.empty());
}

TEST_F(PindrokeModuleTest, CallbacksBeforeTheModuleExistsAreDroppedAndDoNotMakeIt) {
    GameEvent event;
    event.type = LoginMessageServer;
    event.intArg1 = 1106;
    EXPECT_FALSE(PindrokeNatives::postEvent(event));
    const std::string frame(12, 'x');
    EXPECT_FALSE(PindrokeNatives::peerVideoData(frame.data(), 12, 4, 2, 0, false));
    PindrokeNatives::clearVideoData(true);
    EXPECT_EQ(PindrokeNatives::selfNickName(), "");
    EXPECT_EQ(PindrokeNatives::userCountryCode(), "");
    EXPECT_EQ(PindrokeNatives::adsPriorityOrder(1), "");
    EXPECT_FALSE(PindrokeNatives::inMatchScene());
    // The region needs no module.
    EXPECT_EQ(PindrokeNatives::language(), -1);
    KxLocalize::setRegion(kRegionArabic);
    EXPECT_EQ(PindrokeNatives::language(), 2);
    EXPECT_EQ(PindrokeModule::existingInstance(), nullptr);
    // Made later on the main thread, the module starts with an empty queue.
    EXPECT_EQ(bridge()->pendingEvents(), 0u);
}

TEST_F(PindrokeModuleTest, CallbacksRacingTheCreationAreEitherDroppedOrQueued) {
    constexpr int kPosts = 300;
    std::atomic<int> queued{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([&] {
            while (!go.load()) std::this_thread::yield();
            for (int i = 0; i < kPosts; ++i) {
                if (PindrokeNatives::postEvent(BotVideoDidEnd)) ++queued;
                (void)PindrokeNatives::selfNickName();
                (void)PindrokeNatives::inMatchScene();
            }
        });
    }
    go = true;
    PindrokeModule* m = module();
    for (auto& t : threads) t.join();
    EXPECT_EQ(m->getInterface()->pendingEvents(), static_cast<std::size_t>(queued.load()));
}

// Tests drop the module while shell threads call in and the network library
// delivers: no callback may touch it once freed (the sanitizer builds check).
TEST_F(PindrokeModuleTest, TheModuleMayGoWhileOtherThreadsCallIn) {
    ASSERT_TRUE(kNetTestMode);
    module();  // registers with the network library for the rest of the process
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    const std::string frame(12, 'x');  // a 4 x 2 picture
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([&] {
            while (!stop.load()) {
                PindrokeNatives::postEvent(BotVideoDidEnd);
                PindrokeNatives::peerVideoData(frame.data(), 12, 4, 2, 0, false);
                PindrokeNatives::clearVideoData(false);
                (void)PindrokeNatives::selfNickName();
                (void)PindrokeNatives::userCountryCode();
                (void)PindrokeNatives::adsPriorityOrder(1);
                (void)PindrokeNatives::inMatchScene();
            }
        });
    }
    threads.emplace_back([&] {
        const char text[] = "{}";
        while (!stop.load()) {
            kxnet_test_inject(text, sizeof text);
            kxnet_test_wait_delivered(1000);
        }
    });
    for (int round = 0; round < 40; ++round) {
        module();
        step();
        PindrokeModule::destroyInstance();
    }
    stop = true;
    for (auto& t : threads) t.join();
    EXPECT_EQ(kxnet_test_wait_delivered(20000), 1);
}

TEST_F(PindrokeModuleTest, EventCallbacksCarryTheirArguments) {
    module();
    PindrokeNatives::postEvent(LoginMessageServer, 1106);
    PindrokeNatives::postEvent(GameCallIncoming, 3100, "12345");
    PindrokeNatives::postEvent(SocialAuth, 0, "code", 13);
    const auto events = bridge()->queuedEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, 7);
    EXPECT_EQ(events[0].intArg1, 1106);
    EXPECT_EQ(events[1].type, 14);
    EXPECT_EQ(events[1].strArg1, "12345");
    EXPECT_EQ(events[1].intArg1, 3100);
    EXPECT_EQ(events[2].type, 10);
    EXPECT_EQ(events[2].strArg1, "code");
    EXPECT_EQ(events[2].intArg2, 13);
}

TEST_F(PindrokeModuleTest, TheFirstOpponentFrameAfterArmingPostsOneEvent) {
    const std::string a(12, 'a'), b(12, 'b');
    bridge()->setLisernPeerVideo(true);
    // Frames that are dropped at the callback do not use up the arming.
    EXPECT_FALSE(PindrokeNatives::peerVideoData(a.data(), 0, 4, 2, 0, false));
    EXPECT_FALSE(PindrokeNatives::peerVideoData(a.data(), 11, 4, 2, 0, false));
    EXPECT_TRUE(bridge()->isListeningPeerVideo());
    EXPECT_TRUE(PindrokeNatives::peerVideoData(a.data(), 12, 4, 2, 90, false));
    EXPECT_TRUE(PindrokeNatives::peerVideoData(b.data(), 12, 4, 2, 270, true));
    const auto events = bridge()->queuedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, PeerVideoDataComing);
    EXPECT_FALSE(bridge()->isListeningPeerVideo());
    std::uint8_t* buffer = nullptr;
    std::int32_t w = 0, h = 0, r = 0;
    bool flag = false;
    ASSERT_TRUE(bridge()->getPeerVideoData(buffer, w, h, r, flag));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 12), b);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(r, 270);
    EXPECT_TRUE(flag);
    std::free(buffer);
    EXPECT_FALSE(bridge()->getPeerVideoData(buffer, w, h, r, flag));
    // Disarmed: the next frame posts nothing.
    PindrokeNatives::peerVideoData(a.data(), 12, 4, 2, 0, false);
    EXPECT_EQ(bridge()->pendingEvents(), 1u);
}

TEST_F(PindrokeModuleTest, FramesThatDoNotHoldTheirPictureAreDroppedAtTheCallback) {
    struct Case {
        std::int64_t size;
        std::int32_t width, height;
        bool kept;
    };
    const std::string bytes(64, 'y');
    const Case cases[] = {
        {12, 4, 2, true},   {13, 4, 2, true},  {11, 4, 2, false}, {1, 1, 1, true},  {0, 1, 1, false},
        {12, 0, 2, false},  {12, 4, 0, false}, {12, -4, -2, false},
        // 65536 x 65536 wraps to 0 in 32 bits; in 64 bits it needs 6 GiB.
        {12, 65536, 65536, false}, {12, 46341, 46341, false}, {12, INT32_MAX, 2, false},
    };
    module();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes, " << c.width << " x " << c.height);
        EXPECT_EQ(PindrokeNatives::selfVideoData(bytes.data(), c.size, c.width, c.height, 0, false), c.kept);
        EXPECT_EQ(bridge()->selfVideo().hasFrame(), c.kept);
        bridge()->clearVideoData(true);
    }
}

TEST_F(PindrokeModuleTest, ClearingOneMailboxLeavesTheOther) {
    const std::string frame(12, 'f');
    module();
    PindrokeNatives::selfVideoData(frame.data(), 12, 4, 2, 0, false);
    PindrokeNatives::peerVideoData(frame.data(), 12, 4, 2, 0, false);
    PindrokeNatives::clearVideoData(true);
    std::uint8_t* buffer = nullptr;
    std::int32_t w = 0, h = 0, r = 0;
    bool flag = false;
    EXPECT_FALSE(bridge()->getSelfVideoData(buffer, w, h, r, flag));
    ASSERT_TRUE(bridge()->getPeerVideoData(buffer, w, h, r, flag));
    std::free(buffer);
}

TEST_F(PindrokeModuleTest, PeerMessagesAreQueuedOnTheLibrarysThreadAndTakenOnePerFrame) {
    ASSERT_TRUE(kNetTestMode);
    // The library keeps the record registered by the first module for the
    // rest of the process and delivers on its own thread.
    module();
    const char first[] = "one";
    const char second[] = "two";
    ASSERT_EQ(kxnet_test_inject(first, sizeof first), 0);
    ASSERT_EQ(kxnet_test_inject(second, sizeof second), 0);
    ASSERT_EQ(kxnet_test_wait_delivered(20000), 1);
    EXPECT_EQ(module()->pendingPeerMessages(), 2u);
    step();
    EXPECT_EQ(module()->pendingPeerMessages(), 1u);
    step();
    EXPECT_EQ(module()->pendingPeerMessages(), 0u);
}

// The shell's five direct queries from native threads while the main thread
// changes what they read.
TEST_F(PindrokeModuleTest, DirectQueriesFromOtherThreadsReadConsistentValues) {
    PindrokeModule* m = module();
    KxClearData* data = KxClearData::instance();
    constexpr int kRounds = 200;
    std::mutex mutex;
    std::condition_variable go;
    bool started = false;
    std::atomic<int> bad{0};
    const std::set<std::string> nicks{"", "Ann", "Bob"};
    const std::set<std::string> codes{"", "EG", "CN"};
    const std::set<std::string> orders{"", "a,b", "b,a"};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            {
                std::unique_lock<std::mutex> lock(mutex);
                go.wait(lock, [&] { return started; });
            }
            for (int i = 0; i < kRounds; ++i) {
                if (!nicks.count(PindrokeNatives::selfNickName())) ++bad;
                if (!codes.count(PindrokeNatives::userCountryCode())) ++bad;
                if (!orders.count(PindrokeNatives::adsPriorityOrder(1))) ++bad;
                const std::int32_t region = PindrokeNatives::language();
                if (region < -1 || region > 2) ++bad;
                (void)PindrokeNatives::inMatchScene();
            }
        });
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        started = true;
    }
    go.notify_all();
    for (int i = 0; i < kRounds; ++i) {
        KxUser user;
        user.userId = "7";
        user.nickName = i % 2 ? "Ann" : "Bob";
        user.countryCode = i % 2 ? "EG" : "CN";
        data->setUserSelf(user);
        m->inMatchScene = i % 2 == 0;
        KxLocalize::setRegion(i % 3);
        // The remote configuration's table, replaced whole as a fetch does.
        KxAdsConfig::getInstance()->applyConfig(
            engine::Json::parse(i % 2 ? R"({"ad_config":{"ad_priority":[{"type":1,"order":"a,b"}]}})"
                                      : R"({"ad_config":{"ad_priority":[{"type":1,"order":"b,a"}]}})"));
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(bad.load(), 0);
    // The last round (odd) stays.
    EXPECT_EQ(m->getSelfNickName(), "Ann");
    EXPECT_EQ(m->getCountryCode(), "EG");
    EXPECT_EQ(m->getAdsPriorityOrder(1), "a,b");
}

TEST_F(PindrokeModuleTest, AVersionAnswerWithNoCallbackWaitingIsDropped) {
    PindrokeNatives::postEvent(CheckVersionResult, 2);
    module();
    PindrokeNatives::postEvent(CheckVersionResult, 2);
    step();
    EXPECT_EQ(bridge()->pendingEvents(), 0u);
}

}  // namespace
