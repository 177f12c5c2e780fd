/*
 * Surrounds the core module with substitutes: a bridge that logs shell calls, a listener that logs
 * what the game would hear, a user data server the test controls, and the network library in its
 * test mode. Messages from the opponent go in through receive(), and what the module sends comes
 * out through takeSent(). SetUp puts these in place before making the module, so it meets them
 * from its first moment. TearDown lets open requests finish while the module still exists, then
 * puts the shared singletons back.
 */
#pragma once
// The core module over a recording shell bridge, the network library in test
// mode, a settings store and text tables of its own, and a game server that
// answers when the test says so. Frames are stepped, never waited for.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/http/HttpClient.h"
#include "engine/scene/Director.h"
#include "netlib/kxnetwork.h"
#include "netlib/kxnetwork_test.h"
#include "src/core/GameServerLiserner.h"
#include "src/core/PindrokeModule.h"
#include "src/core/android/PindrokeInterfaceAndroid.h"
#include "src/data/KxClearData.h"
#include "src/data/KxLocalize.h"
#include "src/data/KxUserData.h"
#include "tests/src/data/PlayerDataFixture.h"

namespace coretest {

// Records every shell call it is asked for, as "name" or "name:arg,arg".
class RecordingBridge : public PindrokeInterfaceAndroid {
public:
    std::vector<std::string> calls;
    // Set by the test alone: loginMesssageServer() answers true but does not change this flag, so
    // a logged-in state has to be arranged explicitly.
    bool messageServerLogined = false;
    // The version the module is told the app has; change it to try version comparisons.
    std::string currentVersion = "1.0";

    bool loginMesssageServer(const std::string& userId, const std::string& sessionId, const std::string& server,
                             const std::string& region, const std::string& countryCode) override {
        // Arguments are joined by commas without escaping, so a comma inside a value looks like a
        // separator in the log.
        note("loginMessageServer:" + userId + "," + sessionId + "," + server + "," + region + "," + countryCode);
        return true;
    }
    void loginoutMesssageServer() override { note("logoutMessageServer"); }
    bool isMessageServerLogined() override { return messageServerLogined; }
    // The flag is not logged, so a test cannot tell from the log which value was passed.
    void mediaInit(bool) override { note("beginMedia"); }
    void mediaRelease() override { note("endMedia"); }
    void pauseVideo() override { note("pauseVideo"); }
    void resumeVideo() override { note("resumeVideo"); }
    void newVersion(const std::string& url) override { note("newVersion:" + url); }
    void openUrl(const std::string& url) override { note("openUrl:" + url); }
    void gaScreen(const std::string& screen) override { note("gaScreen:" + screen); }
    void gaEvent(const std::string& c, const std::string& a, const std::string& l) override {
        note("gaEvent:" + c + "," + a + "," + l);
    }
    void facebookLogin() override { note("facebookLogin"); }
    void qqLogin() override { note("qqLogin"); }
    void weChatLogin() override { note("weChatLogin"); }
    void socialLogout() override { note("socialLogout"); }
    void popFeedback() override { note("startFeedBack"); }
    bool getPeerFrame(int value, const std::string& name) override {
        note("getPeerFrame:" + std::to_string(value) + "," + name);
        return true;
    }
    // A plain query that leaves no log entry: "shot" gives "/shots/shot". The other getters here
    // are silent too.
    std::string getShotPathWithName(const std::string& name) override { return "/shots/" + name; }
    void shareRecordShot(const std::string& path) override { note("shareRecordShot:" + path); }
    void checkVersionWithHostName(const std::string& host) override { note("checkVersionWithHostName:" + host); }
    std::string getCurrentVersion() override { return currentVersion; }
    // Hands the text back unchanged, where the real shell would make a Java call.
    std::string stringUTF(const std::string& text) override { return text; }
    void gotoAppComment() override { note("gotoAppComment"); }
    void onLoginComplete(const std::string& s, const std::string& u, std::int64_t t) override {
        note("onLoginComplete:" + s + "," + u + "," + std::to_string(t));
    }
    void gotoFacebook(const std::string& id) override { note("gotoFacebook:" + id); }
    void appEnterForeground() override { note("appEnterForeground"); }

    int count(const std::string& prefix) const {
        int n = 0;
        // Adds 1 for a call that starts with the prefix. An entry shorter than the prefix does not
        // match, and an empty prefix counts the whole log. "gaEvent:a" also matches
        // "gaEvent:ab,c,d", so end the prefix with the separator to pin down an argument.
        for (const auto& c : calls) n += c.compare(0, prefix.size(), prefix) == 0;
        return n;
    }

private:
    void note(std::string call) { calls.push_back(std::move(call)); }
};

// A listener that writes each call it gets into a log.
class ListenerLog : public GameServerLiserner {
public:
    // Entries have the form "name" or "name:value", in the order the module made the calls.
    std::vector<std::string> log;
    void onPeerReady(int v) override { log.push_back("peerReady:" + std::to_string(v)); }
    void onSelfReady(int v) override { log.push_back("selfReady:" + std::to_string(v)); }
    void onAllReady() override { log.push_back("allReady"); }
    void onPeerMessage(const std::string& m) override { log.push_back("peerMessage:" + m); }
    void onServerKick() override { log.push_back("serverKick"); }
    void onAppResume() override { log.push_back("appResume"); }
    void onPeerVideoDataComing() override { log.push_back("peerVideoDataComing"); }
    void onUserDataUpdate() override { log.push_back("userDataUpdate"); }
};

// Makes the module over a recording bridge (stored in bridge) with the listener registered.
inline PindrokeModule* startModule(RecordingBridge*& bridge, GameServerLiserner& listener) {
    // Captures the caller's pointer variable by reference, so that variable must live until
    // another factory is set; ModuleTest does this in TearDown.
    PindrokeModule::setBridgeFactory([&bridge] {
        bridge = new RecordingBridge();
        return bridge;
    });
    // The factory has to be registered by now, or the module would be made without the recording
    // bridge.
    PindrokeModule* module = PindrokeModule::getInstance();
    module->setGameServerLiserner(&listener);
    return module;
}

// Text tables of the three regions, written into a folder (ending in '/').
inline void writeTextTables(const std::string& dir) {
    // The position in this array is the region number, so the order matters. The same keys appear
    // in each table with different texts, which lets a test tell from a message which region was
    // used.
    const std::map<std::string, std::string> texts[3] = {
        {{"loginFailedTip", "登录失败"}, {"sinaLoginTip", "QQ失败"}, {"facebookLoginTip", "FB失败"},
         {"weChatLoginTip", "微信失败"}, {"noEnoughGold", "金币不足"}},
        {{"loginFailedTip", "Login failed"}, {"sinaLoginTip", "QQ failed"}, {"facebookLoginTip", "Facebook failed"},
         {"weChatLoginTip", "WeChat failed"}, {"noEnoughGold", "Not enough coins"}},
        {{"loginFailedTip", "فشل"}, {"sinaLoginTip", "QQ"}, {"facebookLoginTip", "FB"}, {"weChatLoginTip", "WX"},
         {"noEnoughGold", "ذهب"}},
    };
    // The bound matches the number of tables above; a new region needs both extended.
    for (KxRegion region = 0; region < 3; ++region) {
        // The stream closes at the end of each pass, so the file is complete before anything reads
        // it.
        std::ofstream out(dir + KxLocalize::tableFile(region));
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
        // Nothing is escaped, so keys and values must not contain XML characters such as & or <.
        for (const auto& [key, value] : texts[region]) out << "<key>" << key << "</key><string>" << value << "</string>\n";
        out << "</dict>\n</plist>\n";
    }
}

class ModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::instance().reset();
        // Closes whatever an earlier test left open before test mode is switched on.
        kxnet_shutdown();
        kxnet_test_mode(1);
        // The library reports a connection from the start; a test of the offline case has to turn
        // this off.
        kxnet_test_set_connected(1);
        // Read before the paths are replaced below, as TearDown needs the old ones.
        savedPaths_ = engine::FileUtils::instance().searchPaths();
        writeTextTables(tables_.path());
        engine::FileUtils::instance().setSearchPaths({tables_.path()});
        // Drops texts loaded earlier, so that the region set next is read from the tables just
        // written.
        KxLocalize::reset();
        KxLocalize::setRegion(kRegionEnglish);
        store_ = std::make_unique<playertest::LocalStore>();
        server = std::make_shared<playertest::RecordingServer>();
        // KxUserData is a process-wide singleton, so this replacement lasts until TearDown puts
        // the standard server back.
        KxUserData::getInstance()->setServer(server);
        // Last, because the module may use the settings, texts and servers above as soon as it
        // exists.
        module = startModule(bridge, listener);
    }

    void TearDown() override {
        // Requests of the after-log-in sequence finish (failing) before the module goes.
        engine::HttpClient::shared().waitUntilIdle(std::chrono::seconds(20));
        // A finished transfer still needs frames to hand over its result, so these run while the
        // module is there to receive it.
        steps(3);
        engine::HttpClient::destroyShared();
        PindrokeModule::destroyInstance();
        // The factory refers to the bridge member of this fixture and must not outlive it.
        PindrokeModule::setBridgeFactory(nullptr);
        KxUserData::getInstance()->setServer(KxUserDataServer::standard());
        // Released after the module and the user data server, and before the temporary folder
        // goes.
        store_.reset();
        KxLocalize::reset();
        engine::FileUtils::instance().setSearchPaths(savedPaths_);
        engine::Director::instance().reset();
        kxnet_shutdown();
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i) engine::Director::instance().step(1.0 / 60.0);
    }
    // Rounds to the nearest frame: 0.03 s is 1.8 frames and steps 2.
    void seconds(double s) { steps(static_cast<int>(s * 60.0 + 0.5)); }

    // The messages the library was asked to send, oldest first.
    std::vector<std::string> takeSent() {
        std::vector<std::string> out;
        char buffer[4096];
        // A negative length ends the loop, while zero is a message of its own and is kept as an
        // empty string. Building the string from pointer and length preserves zero bytes inside
        // binary messages. Messages taken here are gone from the library, so a second call returns
        // just the newer ones.
        for (int n; (n = kxnet_test_take_sent(buffer, sizeof buffer)) >= 0;) out.emplace_back(buffer, n);
        return out;
    }
    // Delivers a message as the opponent's, on the library's thread, and waits for it.
    void receive(const std::string& bytes) {
        // A failed ASSERT leaves this helper but not the calling test; wrap the call in
        // ASSERT_NO_FATAL_FAILURE where the test must stop.
        ASSERT_EQ(kxnet_test_inject(bytes.data(), static_cast<int>(bytes.size())), 0);
        // Without this wait a test could check the log while the library's thread is still
        // delivering.
        ASSERT_EQ(kxnet_test_wait_delivered(20000), 1);
    }

    testutil::TempDir tables_;
    std::shared_ptr<playertest::RecordingServer> server;
    // Filled in by the factory from startModule(), so it is null until then.
    RecordingBridge* bridge = nullptr;
    PindrokeModule* module = nullptr;
    ListenerLog listener;

private:
    std::unique_ptr<playertest::LocalStore> store_;
    std::vector<std::string> savedPaths_;
};

}  // namespace coretest
