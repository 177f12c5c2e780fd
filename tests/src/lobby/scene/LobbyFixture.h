#pragma once
// A lobby on a running scene over the core module's test set-up (recording
// shell bridge, network library in test mode, recording game server, settings
// store for user "42"), with text tables of its own, a device clock that
// follows the frames, and access to the lobby's nodes. No pictures exist
// unless a test writes them, so the lobby is built from its stand-ins.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/data/Json.h"
#include "engine/nodes/SceneDump.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "src/data/KxAdsConfig.h"
#include "src/data/KxUserAddressData.h"
#include "src/util/KxNodes.h"
#include "src/lobby/KxFlyLayer.h"
#include "src/lobby/KxMatchScene.h"
#include "src/lobby/KxMenuItemToggle.h"
#include "src/media/ChatVideoLayer.h"
#include "src/util/WallClock.h"
#include "tests/src/core/ModuleFixture.h"

namespace lobbytest {

// The lobby with its members open to the tests.
class LobbyProbe : public KxMatchScene {
public:
    using KxMatchScene::mAnimates;
    using KxMatchScene::mBusy;
    using KxMatchScene::mCanQuit;
    using KxMatchScene::mConfigButton;
    using KxMatchScene::mConfigLayer;
    using KxMatchScene::mDistanceIcon;
    using KxMatchScene::mDistanceLabel;
    using KxMatchScene::mExitDialogShown;
    using KxMatchScene::mFlyLayer;
    using KxMatchScene::mFriendToggle;
    using KxMatchScene::mLuckyBoxButton;
    using KxMatchScene::mLuckyBoxTimeBg;
    using KxMatchScene::mLuckyBoxTimeLabel;
    using KxMatchScene::mLuckyBoxWaiting;
    using KxMatchScene::mMatchSettingButton;
    using KxMatchScene::mMatchStatus;
    using KxMatchScene::mNoLogoutDialog;
    using KxMatchScene::mPeerGoldLabel;
    using KxMatchScene::mPeerLevelLabel;
    using KxMatchScene::mPeerMaskLayer;
    using KxMatchScene::mPeerNameLabel;
    using KxMatchScene::mPeerPlaceLabel;
    using KxMatchScene::mPeerSexIcon;
    using KxMatchScene::mPeerVideoLayer;
    using KxMatchScene::mPeerWinLabel;
    using KxMatchScene::mPowerLabel;
    using KxMatchScene::mRandomToggle;
    using KxMatchScene::mReadyBlinkCount;
    using KxMatchScene::mReadyHighlight;
    using KxMatchScene::mReportButton;
    using KxMatchScene::mSelfGoldLabel;
    using KxMatchScene::mSelfMaskLayer;
    using KxMatchScene::mSelfNameLabel;
    using KxMatchScene::mSelfSexIcon;
    using KxMatchScene::mShareButton;
    using KxMatchScene::mShopNewBadge;
    using KxMatchScene::mStartButton;
    using KxMatchScene::mTimeRequest;
};

// The dialogs, overlays and message boxes that are children of the lobby, by kind.
inline int childrenOfKind(engine::Node* parent, const std::string& kind) {
    int n = 0;
    for (engine::Node* child : parent->getChildren()) n += kind == child->getDescriptionKind();
    return n;
}

inline engine::Node* childOfKind(engine::Node* parent, const std::string& kind) {
    for (engine::Node* child : parent->getChildren())
        if (kind == child->getDescriptionKind()) return child;
    return nullptr;
}

class LobbyTest : public coretest::ModuleTest {
protected:
    // Wall-clock seconds at the test's first frame; the clock goes on with the frames.
    static constexpr std::time_t kClockStart = 1'800'000'000;

    void SetUp() override {
        ModuleTest::SetUp();
        writeTexts({{"luckyBoxTip", "Wait %d s"},
                    {"buySuccess", "Bought"},
                    {"exitApplication", "Leave?"},
                    {"quitloginTip", "Log out?"},
                    {"match_setting_title", "Partners"}});
        engine::Random::instance().seed(7);
        const std::uint64_t firstFrame = engine::Director::instance().getTotalFrames();
        KxWallClock::setSource([firstFrame] {
            return kClockStart +
                   static_cast<std::time_t>((engine::Director::instance().getTotalFrames() - firstFrame) / 60);
        });
        *KxAdsConfig::getInstance() = KxAdsConfig();
        KxUserData* data = KxUserData::getInstance();
        data->userInfo = KxUserInfo();
        data->peerInfo = KxUserInfo();
        data->userPets.clear();
        data->bulletinShown = false;
        KxUserAddressData::getInstance()->getSelfAddress() = KxUserAddress();
        KxUserAddressData::getInstance()->getPeerAddress() = KxUserAddress();
        KxClearData::instance()->setIsCourseShow(true);
        KxClearData::instance()->setIsAgreeClause(true);
        KxClearData::instance()->setMask(0);
        KxClearData::instance()->setPeerMask(0);
        self.userId = "42";
        self.nickName = "Ann";
        module->testSetSelf(self);
    }

    void TearDown() override {
        // The lobby leaves while the module it talks to is still there.
        engine::Director::instance().reset();
        KxWallClock::setSource({});
        lobby = nullptr;
        scene = nullptr;
        ModuleTest::TearDown();
    }

    // Text tables of the three regions holding the given texts, first on the search path.
    void writeTexts(const std::map<std::string, std::string>& texts) {
        for (KxRegion region = 0; region < 3; ++region) {
            std::ofstream out(texts_.path() + KxLocalize::tableFile(region));
            out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
            for (const auto& [key, value] : texts) out << "<key>" << key << "</key><string>" << value << "</string>\n";
            out << "</dict>\n</plist>\n";
        }
        auto paths = engine::FileUtils::instance().searchPaths();
        paths.insert(paths.begin(), texts_.path());
        engine::FileUtils::instance().setSearchPaths(paths);
        KxLocalize::reset();
        KxLocalize::setRegion(kRegionEnglish);
    }

    // The opponent the module holds, as after a live match.
    void setPeer(const std::string& userId = "77") {
        KxUser peer;
        peer.userId = userId;
        module->testSetPeer(peer);
    }

    // Builds a lobby on a new scene and runs it until its entry has finished.
    LobbyProbe* enterLobby() {
        scene = engine::Scene::create();
        lobby = engine::createAutoreleased<LobbyProbe>();
        scene->addChild(lobby);
        engine::Director::instance().runWithScene(scene);
        steps(1);
        return lobby;
    }

    std::string dump() const { return engine::dumpSceneGraph(scene); }

    // What the network library was asked to send, as the game messages inside the envelopes.
    std::vector<engine::Value> sentMessages() {
        std::vector<engine::Value> out;
        for (const std::string& envelope : takeSent()) {
            out.push_back(engine::Json::parse(engine::Json::parse(envelope)["msg"].asString()));
        }
        return out;
    }

    void press(engine::MenuItem* item) {
        ASSERT_NE(item, nullptr);
        item->activate();
    }
    void tap(const engine::Vec2& at) {
        engine::Director::instance().getEventDispatcher().injectTap(at);
        steps(1);
    }
    void backKey() {
        engine::Director::instance().getEventDispatcher().injectKeyReleased(engine::KeyCode::Back);
        steps(1);
    }

    KxUser self;
    engine::Scene* scene = nullptr;
    LobbyProbe* lobby = nullptr;

private:
    testutil::TempDir texts_;
};

}  // namespace lobbytest
