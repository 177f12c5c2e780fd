/*
 * Runs the core module against a loopback match server and notes both sides of it: the shell calls
 * it makes and the listener calls it sends out. A test drives it by stepping frames, posting shell
 * events through the bridge or letting HTTP transfers finish, then takes the two logs and compares
 * them. Transfers complete on the client, but their results arrive in a frame, hence the pairing
 * of wait and step in settleRequests(). Teardown runs from the module outwards, with the server
 * stopped after its clients.
 */
#pragma once
// The core module over a bridge that records what it asks of the shell, a
// listener that records what it hears, a settings store of its own and the
// stand-in match server on loopback. Tests step frames of 1/60 s.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/MainThread.h"
#include "engine/http/HttpClient.h"
#include "servers/MatchServer.h"
#include "src/core/GameServerLiserner.h"
#include "src/core/PindrokeModule.h"
#include "src/core/android/PindrokeInterfaceAndroid.h"
#include "src/data/KxAdsConfig.h"
#include "src/data/KxClearData.h"
#include "src/data/KxDataHooks.h"
#include "src/data/KxUserAddressData.h"
#include "src/net/KxServerSettings.h"
#include "tests/engine/data/TempDir.h"
#include "tests/src/core/FreshGameState.h"

namespace coretest {

// Shell calls as "name arg arg".
class CallRecordingBridge : public PindrokeInterfaceAndroid {
public:
    std::vector<std::string> calls;
    // Answers handed to the module. The call is recorded whichever answer is set, so a test can
    // refuse a repeated call or an ad and still see that it was asked for.
    bool reCallAnswer = true;
    bool adReadyAnswer = true;

    // The comma operator records first and then yields the answer, as note() itself returns
    // nothing.
    bool gameCallup(const std::string& peer, int type) override { return note("gameCallup", peer, type), true; }
    bool gameReCall(const std::string& peer, int type) override { return note("gameReCall", peer, type), reCallAnswer; }
    bool gameHangup(const std::string& peer, int type) override { return note("gameHangup", peer, type), true; }
    void acceptGameCall(const std::string& caller, int type) override { note("acceptGameCall", caller, type); }
    void rejectGameCall(const std::string& caller, int type) override { note("rejectGameCall", caller, type); }
    void showBulletin(const std::string& url) override { calls.push_back("showBulletin " + url); }
    void hideBulletin() override { calls.push_back("hideBulletin"); }
    void showBannerAds() override { calls.push_back("showBannerAds"); }
    void hideBannerAds() override { calls.push_back("hideBannerAds"); }
    void showInterstitial(int placement) override { calls.push_back("showInterstitial " + std::to_string(placement)); }
    bool adIsReady(int type) override { return calls.push_back("adIsReady " + std::to_string(type)), adReadyAnswer; }
    void playBotVideo(const std::string& url) override { calls.push_back("playBotVideo " + url); }
    void stopBotVideo() override { calls.push_back("stopBotVideo"); }

    // Hands over the log and leaves it empty, so the next take() shows just what happened in
    // between.
    std::vector<std::string> take() { return std::exchange(calls, {}); }

private:
    // For example, peer "20" with type 3100 is logged by gameCallup as "gameCallup 20 3100".
    void note(const char* what, const std::string& id, int type) {
        calls.push_back(std::string(what) + " " + id + " " + std::to_string(type));
    }
};

class MatchRecordingListener : public GameServerLiserner {
public:
    std::vector<std::string> heard;
    void onMatchUserResult(int result, const std::string& text) override {
        // The text follows the number without a space: result 1 with "x" is logged as
        // "onMatchUserResult 1x", and with empty text as "onMatchUserResult 1".
        heard.push_back("onMatchUserResult " + std::to_string(result) + text);
    }
    void onMatchCanceled() override { heard.push_back("onMatchCanceled"); }
    void onPeerQuit() override { heard.push_back("onPeerQuit"); }
    void onVideoCallStarting() override { heard.push_back("onVideoCallStarting"); }
    void onBotVideoDidEnd() override { heard.push_back("onBotVideoDidEnd"); }
    void onSelfReady(int result) override { heard.push_back("onSelfReady " + std::to_string(result)); }
    std::vector<std::string> take() { return std::exchange(heard, {}); }
};

class ModuleTest : public ::testing::Test {
protected:
    static constexpr int kFps = 60;

    void SetUp() override {
        engine::MainThread::instance().adoptCurrentThread();
        // Must precede the hook below, because begin() replaces the whole KxDataHooks value and
        // would drop it.
        state.begin(dir.path());
        KxDataHooks::get().selfUserId = [] {
            // Uses existingInstance() so that asking for the user id does not bring a module into
            // being; without one the id is empty.
            PindrokeModule* m = PindrokeModule::existingInstance();
            return m ? m->getUid() : std::string();
        };
        // These are static members, so purging the KxClearData instance in begin() does not reset
        // them.
        KxClearData::mLoginTimes = 0;
        KxClearData::mRandTimes = 0;
        KxClearData::mRandVideoIndex = -1;
        *KxAdsConfig::getInstance() = KxAdsConfig();
        KxUserAddressData::getInstance()->getSelfAddress() = KxUserAddress{};

        // Started before its address is read below. If this fails, the test body is skipped but
        // TearDown still runs, with bridge and module null.
        ASSERT_TRUE(matchServer.start());
        KxServerSettings::instance().resetToDefaults();
        ASSERT_TRUE(KxServerSettings::instance().set("match_host", matchServer.hostAndPort()));

        // Keeps a raw pointer to the bridge the module receives, so that tests can read its log
        // and post events. It has to be registered before the module is made.
        PindrokeModule::setBridgeFactory([this] { return bridge = new CallRecordingBridge(); });
        module = PindrokeModule::getInstance();
        setSelf("10");
        module->setGameServerLiserner(&listener);
    }

    void TearDown() override {
        // Goes before the remaining requests are settled, so their completions arrive when the
        // module is already gone.
        PindrokeModule::destroyInstance();
        PindrokeModule::setBridgeFactory(nullptr);
        // Transfers still in flight finish against the server before it stops.
        matchServer.http().releaseDelayed();
        // Needs the held replies released above; otherwise the wait could last its full 20
        // seconds.
        settleRequests();
        // Comes after the last frame, since it resets the Director that settleRequests() steps.
        state.end();
        engine::HttpClient::destroyShared();
        // The client is destroyed first, so no transfer is left talking to a stopped server.
        matchServer.stop();
        KxServerSettings::instance().resetToDefaults();
    }

    void setSelf(const std::string& id) {
        // Fields other than the id keep their defaults.
        KxUser self;
        self.userId = id;
        module->testSetSelf(self);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::instance().step(1.0 / kFps);
    }
    // Adding 0.5 rounds to the nearest frame: 1.5 s gives 90 frames, and 0.01 s is 0.6 of a frame
    // and gives 1 instead of 0.
    void seconds(double s) { frames(static_cast<int>(s * kFps + 0.5)); }
    // Waits (bounded, on the client) until every transfer has finished, then
    // runs the frame that delivers the completions.
    void settleRequests() {
        engine::HttpClient::shared().waitUntilIdle(std::chrono::seconds(20));
        frames(1);
    }

    // A match notice naming the two players and their sequences.
    static std::string notice(const std::string& from, const std::string& to, const std::string& fromSeq,
                              const std::string& toSeq, const std::string& type = "game_random_match") {
        // Values are pasted in without escaping, so they must not contain quotes or backslashes.
        // The sequences are sent as JSON strings, not numbers: "from_seq":"1".
        return "{\"type\":\"" + type + "\",\"info\":{\"from\":\"" + from + "\",\"to\":\"" + to +
               "\",\"from_seq\":\"" + fromSeq + "\",\"to_seq\":\"" + toSeq + "\"}}";
    }

    // Posts a shell event and runs the frame that hands it over.
    void event(GameEventType type, const std::string& text = {}, int arg = 0) {
        GameEvent e;
        e.type = type;
        e.strArg1 = text;
        e.intArg1 = arg;
        // Takes the bridge's own queue, the way a real shell event enters, instead of calling the
        // module directly.
        bridge->addEvent(e);
        frames(1);
    }

    // Declared first and so destroyed last, after the state that keeps its store in this folder.
    testutil::TempDir dir;
    FreshGameState state;
    standin::MatchServer matchServer;
    CallRecordingBridge* bridge = nullptr;
    MatchRecordingListener listener;
    PindrokeModule* module = nullptr;
};

}  // namespace coretest
