#pragma once
// A shown lobby over the real core module: a shell bridge that records what it
// is asked, the network library in test mode (sent messages kept, received
// ones injected), and the stand-in servers on loopback (match requests, block
// and report requests). Time is stepped in frames of 1/60 s; the wall clock
// is the test's.
#include <gtest/gtest.h>

#include <cctype>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Random.h"
#include "engine/data/Json.h"
#include "engine/graphics/Image.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/MenuItem.h"
#include "netlib/kxnetwork.h"
#include "netlib/kxnetwork_test.h"
#include "src/core/GameEvent.h"
#include "src/core/PindrokeModule.h"
#include "src/data/KxAdsConfig.h"
#include "src/data/KxClearData.h"
#include "src/data/KxDataHooks.h"
#include "src/data/KxRecordMgr.h"
#include "src/data/KxUserAddressData.h"
#include "src/data/KxUserData.h"
#include "src/lobby/KxMatchScene.h"
#include "src/lobby/KxMenuItemToggle.h"
#include "src/screens/KxMessageBox.h"
#include "src/util/KxNodes.h"
#include "src/util/WallClock.h"
#include "tests/engine/data/TempDir.h"
#include "tests/src/core/FreshGameState.h"
#include "tests/src/core/MatchFixture.h"
#include "tests/src/net/NetTestSupport.h"

namespace lobbytest {

// The shell calls of the matching side, as "name arg ...".
class LobbyBridge : public coretest::CallRecordingBridge {
public:
    bool getPeerFrame(int value, const std::string& name) override {
        calls.push_back("getPeerFrame " + std::to_string(value) + " " + name);
        return true;
    }
    void gaEvent(const std::string& c, const std::string& a, const std::string& l) override {
        calls.push_back("gaEvent " + c + "," + a + "," + l);
    }
    void mediaRelease() override { calls.push_back("mediaRelease"); }
    void setLisernPeerVideo(bool listen) override {
        calls.push_back(std::string("setLisernPeerVideo ") + (listen ? "1" : "0"));
    }
    bool has(const std::string& prefix) const { return count(prefix) > 0; }
    int count(const std::string& prefix) const {
        int n = 0;
        for (const auto& c : calls) n += c.compare(0, prefix.size(), prefix) == 0;
        return n;
    }
};

// Reads the lobby's nodes and state (all protected members of the lobby).
struct Peek : KxMatchScene {
    static int status(KxMatchScene* s) { return s->*(&Peek::mMatchStatus); }
    static KxMenuItemToggle* random(KxMatchScene* s) { return s->*(&Peek::mRandomToggle); }
    static KxMenuItemToggle* friendButton(KxMatchScene* s) { return s->*(&Peek::mFriendToggle); }
    static engine::MenuItem* start(KxMatchScene* s) { return s->*(&Peek::mStartButton); }
    static engine::Node* highlight(KxMatchScene* s) { return (s->*(&Peek::mReadyHighlight)); }
    static engine::Node* disconnectTip(KxMatchScene* s) { return s->*(&Peek::mDisconnectTip); }
    static engine::Node* peerBadge(KxMatchScene* s) { return s->*(&Peek::mPeerReadyBadge); }
    static engine::Node* peerMaskLayer(KxMatchScene* s) { return s->*(&Peek::mPeerMaskLayer); }
    static engine::Node* reportButton(KxMatchScene* s) { return s->*(&Peek::mReportButton); }
    static engine::Node* settingButton(KxMatchScene* s) { return s->*(&Peek::mMatchSettingButton); }
    static engine::Node* opponentPicture(KxMatchScene* s) { return s->*(&Peek::mOpponentPicture); }
    static KxPerpareConnectVideoLayer* panel(KxMatchScene* s) { return s->*(&Peek::mPrepareVideoLayer); }
    static int selfCharacter(KxMatchScene* s) { return s->*(&Peek::mSelfCharacter); }
    static int opponentCharacter(KxMatchScene* s) { return s->*(&Peek::mOpponentCharacter); }
    static bool busy(KxMatchScene* s) { return s->*(&Peek::mBusy); }
    static bool canQuit(KxMatchScene* s) { return s->*(&Peek::mCanQuit); }
    static KxDigitLabel* peerGold(KxMatchScene* s) { return s->*(&Peek::mPeerGoldLabel); }
    static KxDigitLabel* peerWin(KxMatchScene* s) { return s->*(&Peek::mPeerWinLabel); }
    static KxDigitLabel* peerLevel(KxMatchScene* s) { return s->*(&Peek::mPeerLevelLabel); }
    static std::size_t matchDots(KxMatchScene* s) { return (s->*(&Peek::mMatchDots)).size(); }
    static std::size_t videoWaitDots(KxMatchScene* s) { return (s->*(&Peek::mVideoWaitDots)).size(); }
};

class LobbyTest : public nettest::NetTest {
public:
    using NetTest::game;
    using NetTest::match;
    using NetTest::servers;
    static constexpr int kAppId = 3100;

    void SetUp() override {
        NetTest::SetUp();
        dir = std::make_unique<testutil::TempDir>();
        state.begin(dir->path());
        kxnet_shutdown();
        kxnet_test_mode(1);
        kxnet_test_set_connected(1);
        KxDataHooks::get().selfUserId = [] {
            PindrokeModule* m = PindrokeModule::existingInstance();
            return m ? m->getUid() : std::string();
        };
        KxDataHooks::get().getPeerVideoFrame = [](int value, const std::string& name) {
            return PindrokeModule::getInstance()->getPeerVideoFrame(value, name);
        };
        KxClearData::mLoginTimes = 0;
        KxClearData::mRandTimes = 0;
        KxClearData::mRandVideoIndex = -1;
        *KxAdsConfig::getInstance() = KxAdsConfig();
        KxUserAddressData::getInstance()->getSelfAddress() = KxUserAddress{};
        KxUserAddressData::getInstance()->getPeerAddress() = KxUserAddress{};
        KxUserData::getInstance()->getPeerInfo() = KxUserInfo{};
        KxWallClock::setSource([this] { return clock; });

        // The message boxes' buttons need their pictures to exist.
        savedPaths = engine::FileUtils::instance().searchPaths();
        for (const char* name : {"ts_qd_en.png", "ts_qd_hui_en.png", "ts_qx_en.png", "ts_qx_hui_en.png"}) {
            writePicture(dir->file(name), 120, 60);
        }
        engine::FileUtils::instance().setSearchPaths({dir->path()});

        PindrokeModule::setBridgeFactory([this] { return bridge = new LobbyBridge(); });
        module = PindrokeModule::getInstance();
        setSelf("30");
        KxClearData::instance()->setIsAgreeClause(true);
        KxClearData::instance()->setPower(5);
        KxClearData::instance()->setIsCourseShow(true);
    }

    void TearDown() override {
        engine::Director::instance().reset();
        finishTransfers();
        KxRecordMgr::freeInstance();
        PindrokeModule::destroyInstance();
        PindrokeModule::setBridgeFactory(nullptr);
        KxWallClock::setSource(nullptr);
        engine::FileUtils::instance().setSearchPaths(savedPaths);
        state.end();
        dir.reset();
        kxnet_shutdown();
        NetTest::TearDown();
    }

    static void writePicture(const std::string& path, int width, int height) {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4), 200);
        engine::Image* image = engine::Image::createWithRgba(rgba.data(), width, height);
        ASSERT_NE(image, nullptr);
        ASSERT_TRUE(image->saveToFile(path));
    }

    void setSelf(const std::string& id) {
        KxUser self;
        self.userId = id;
        module->testSetSelf(self);
    }

    // Builds and shows a new lobby and runs frames until it takes the module's reports and its buttons.
    KxMatchScene* showLobby() {
        engine::Scene* scene = KxMatchScene::createScene();
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        engine::Director::instance().runWithScene(scene);
        frames(1);
        lobby = nullptr;
        for (engine::Node* child : scene->getChildren()) {
            if (auto* l = dynamic_cast<KxMatchScene*>(child)) lobby = l;
        }
        EXPECT_NE(lobby, nullptr);
        for (int i = 0; i < 60 * 20 && lobby && Peek::busy(lobby); ++i) frames(1);
        EXPECT_TRUE(lobby && !Peek::busy(lobby));
        EXPECT_EQ(module->getGameServerLiserner(), lobby);
        bridge->take();
        takeSent();
        return lobby;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::instance().step(1.0 / 60.0);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    void settle() {
        engine::HttpClient::shared().waitUntilIdle(std::chrono::seconds(20));
        frames(1);
    }

    void event(GameEventType type, const std::string& text = {}, int arg = 0) {
        GameEvent e;
        e.type = type;
        e.strArg1 = text;
        e.intArg1 = arg;
        bridge->addEvent(e);
        frames(1);
    }
    static std::string notice(const std::string& from, const std::string& to, const std::string& fromSeq) {
        return "{\"type\":\"game_random_match\",\"info\":{\"from\":\"" + from + "\",\"to\":\"" + to +
               "\",\"from_seq\":\"" + fromSeq + "\",\"to_seq\":\"theirs\"}}";
    }
    // The search under way is answered by this opponent, whose call comes up.
    void connectTo(const std::string& opponent) {
        event(SystemMessage, notice(module->getUid(), opponent, module->getFromSeq()));
        event(GameCallAccept);
        event(GameCallSuccess);
    }
    // Delivers a game message from the opponent and runs the frame that takes it.
    void receive(const std::string& inner) {
        const std::string bytes = PindrokeModule::peerGameEnvelope(inner);
        ASSERT_EQ(kxnet_test_inject(bytes.data(), static_cast<int>(bytes.size())), 0);
        ASSERT_EQ(kxnet_test_wait_delivered(20000), 1);
        frames(1);
    }
    void receiveReady() {
        const std::string bytes = PindrokeModule::peerReadyEnvelope();
        ASSERT_EQ(kxnet_test_inject(bytes.data(), static_cast<int>(bytes.size())), 0);
        ASSERT_EQ(kxnet_test_wait_delivered(20000), 1);
        frames(1);
    }
    // The game messages sent to the opponent (inner texts), oldest first; ready envelopes as "ready".
    std::vector<std::string> takeSent() {
        std::vector<std::string> out;
        char buffer[8192];
        for (int n; (n = kxnet_test_take_sent(buffer, sizeof buffer)) >= 0;) {
            const engine::Value envelope = engine::Json::parse(std::string(buffer, static_cast<std::size_t>(n)));
            out.push_back(envelope["type"].asInt() == PindrokeModule::kPeerEnvelopeReady ? "ready"
                                                                                         : envelope["msg"].asString());
        }
        return out;
    }
    static std::vector<std::int64_t> kinds(const std::vector<std::string>& messages) {
        std::vector<std::int64_t> out;
        for (const auto& m : messages) out.push_back(m == "ready" ? -1 : engine::Json::parse(m)["cleartype"].asInt());
        return out;
    }

    // A recorded opponent video that the first random match gets.
    void offerRecordedVideo() {
        KxBotConfig& bots = KxAdsConfig::getInstance()->getBotConfig();
        bots.on = true;
        bots.gender = -1;
        bots.frequentInit = 1;
        bots.frequentNormal = 1;
        KxBotVideo video;
        video.index = 7;
        video.name = "Rec";
        video.gender = 1;
        video.country = "FR";
        video.city = "Lyon";
        video.lat = 45.75;
        video.lon = 4.85;
        video.level = 3;
        video.win = 12;
        video.coin = 340;
        video.mask = 1;
        video.url = "http://videos.test/rec.mp4";
        video.avatar = "http://videos.test/rec.png";
        bots.videos = {video};
    }

    // The message box the lobby shows (null when none).
    KxMessageBox* messageBox() {
        for (engine::Node* child : lobby->getChildren()) {
            if (auto* box = dynamic_cast<KxMessageBox*>(child)) return box;
        }
        return nullptr;
    }
    void answerBox(int tag) {
        KxMessageBox* box = messageBox();
        ASSERT_NE(box, nullptr);
        for (engine::MenuItem* item : box->buttons()) {
            if (item->getTag() == tag) {
                box->buttonCallback(item);
                return;
            }
        }
        FAIL() << "no button " << tag;
    }
    template <class T>
    T* child() {
        for (engine::Node* c : lobby->getChildren()) {
            if (auto* t = dynamic_cast<T*>(c)) return t;
        }
        return nullptr;
    }

    std::vector<standin::RecordedRequest> searches() { return match().requests("POST", servers->match().matchPath()); }

    std::unique_ptr<testutil::TempDir> dir;
    coretest::FreshGameState state;
    LobbyBridge* bridge = nullptr;
    PindrokeModule* module = nullptr;
    KxMatchScene* lobby = nullptr;
    std::time_t clock = 1'700'000'000;
    std::vector<std::string> savedPaths;
};

}  // namespace lobbytest
