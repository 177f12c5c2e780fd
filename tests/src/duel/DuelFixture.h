#pragma once
// The whole duel scene over the core module with a recording shell bridge, the
// network library in test mode (what the duel sends is read back, what the peer
// sends is injected), player data whose server records the uploads, a history
// in a folder of the test's own and text tables that name their keys.
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Random.h"
#include "engine/data/Json.h"
#include "engine/data/Value.h"
#include "engine/graphics/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/ui/Menu.h"
#include "src/core/PindrokeModule.h"
#include "src/data/KxClearData.h"
#include "src/data/KxGameRecord.h"
#include "src/data/KxLocalize.h"
#include "src/data/KxRecordMgr.h"
#include "src/data/KxUserData.h"
#include "src/duel/KxBrindolay.h"
#include "src/duel/KxBrindolayBar.h"
#include "src/duel/KxClearBox.h"
#include "src/duel/KxEndLayer.h"
#include "src/duel/KxGameLayer.h"
#include "src/duel/KxRunnerLayer.h"
#include "src/duel/effects/KxClearEffectManager.h"
#include "src/lobby/KxMatchScene.h"
#include "src/screens/KxMessageBox.h"
#include "tests/src/core/ModuleFixture.h"

namespace duel_test {

// Every node of type T under root, in tree order.
template <class T>
void findAll(engine::Node* root, std::vector<T*>& out) {
    if (!root) return;
    if (auto* t = dynamic_cast<T*>(root)) out.push_back(t);
    for (engine::Node* child : root->getChildren()) findAll(child, out);
}
template <class T>
std::vector<T*> findAll(engine::Node* root) {
    std::vector<T*> out;
    findAll(root, out);
    return out;
}

class DuelTest : public coretest::ModuleTest {
protected:
    static constexpr int kPractice = -1;
    static constexpr int kRecorded = 0;
    static constexpr int kLive = 1;

    void SetUp() override {
        coretest::ModuleTest::SetUp();
        engine::Random::instance().seed(7);
        savedWritable_ = engine::FileUtils::instance().writablePath();
        engine::FileUtils::instance().setWritablePath(home_.path());
        writeTexts();
        // The message box's buttons (the duel's own pictures stay missing).
        for (const char* name : {"ts_qd_en.png", "ts_qd_hui_en.png", "ts_qx_en.png", "ts_qx_hui_en.png"})
            writePicture(name, 120, 60);
        writePicture("ts_bg.png", 480, 320);
        KxLocalize::reset();
        KxLocalize::setRegion(kRegionEnglish);
        KxUserData::getInstance()->userInfo = KxUserInfo{};
        KxUserData::getInstance()->peerInfo = KxUserInfo{};
        KxRecordMgr::freeInstance();
        module->setGameServerLiserner(nullptr);
    }

    void TearDown() override {
        engine::Director::instance().reset();
        KxRecordMgr::freeInstance();
        engine::FileUtils::instance().setWritablePath(savedWritable_);
        coretest::ModuleTest::TearDown();
    }

    // Text tables of the English region whose texts are their keys.
    void writeTexts() {
        const char* keys[] = {"disconnectTip", "kickTip",    "beReport",     "quitgameTip", "aheadTip01",
                              "aheadTip02",    "aheadTip03", "behindTip01",  "behindTip02", "behindTip03",
                              "skillTip01",    "skillTip02", "selfToWinTip", "peerToWinTip"};
        std::ofstream out(tables_.path() + KxLocalize::tableFile(kRegionEnglish));
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
        for (const char* k : keys) out << "<key>" << k << "</key><string>" << k << "</string>\n";
        out << "</dict>\n</plist>\n";
    }

    void writePicture(const std::string& name, int w, int h) {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4), 200);
        engine::Image* image = engine::Image::createWithRgba(rgba.data(), w, h);
        ASSERT_TRUE(image && image->saveToFile(tables_.path() + name));
    }

    // The matched opponent, with the video call up (so its end is the peer leaving).
    void connectPeer() {
        KxUser peer;
        peer.userId = "77";
        peer.nickName = "peer";
        module->testSetPeer(peer);
        module->onGameCallSuccess();
    }
    // The opponent's phone hangs up.
    void peerLeaves() { module->onGameCallOver(); }

    // Starts a duel as the lobby does and steps into it (the countdown not yet run).
    void startDuel(int kind, int self = 0, int peer = 0) {
        KxClearData::instance()->setOnlineGame(kind == kLive);
        if (kind != kPractice) {
            KxGameRecord* record = KxGameRecord::create();
            record->id = "77";
            record->date = "1700000000";
            KxRecordMgr::getInstance()->setCurrentRecord(record);
        }
        engine::Scene* scene = KxGameLayer::createScene(kind, self, peer, &layer);
        ASSERT_NE(layer, nullptr);
        if (kind == kRecorded) layer->setBackInvisible();
        auto& d = engine::Director::instance();
        if (d.getRunningScene())
            d.replaceScene(scene);
        else
            d.runWithScene(scene);
        steps(1);
        game = layer->getBrindolay();
        ASSERT_NE(game, nullptr);
        takeSent();
    }
    // Runs the ready-go countdown; play has started afterwards.
    void countdown() {
        seconds(2.0);
        steps(1);
    }

    // The duel messages sent since the last call, as their inner objects.
    std::vector<engine::Value> sentDuel() {
        std::vector<engine::Value> out;
        for (const auto& envelope : takeSent())
            out.push_back(engine::Json::parse(engine::Json::parse(envelope)["msg"].asString()));
        return out;
    }
    std::vector<int> sentKinds(const std::vector<engine::Value>& messages) {
        std::vector<int> kinds;
        for (const auto& m : messages) kinds.push_back(static_cast<int>(m["cleartype"].asInt()));
        return kinds;
    }
    // One message from the peer, handed to the duel in the next frame.
    void peerSends(const std::string& inner) {
        receive(PindrokeModule::peerGameEnvelope(inner));
        steps(1);
    }
    void peerClaims() { peerSends(KxGameLayer::duelResultMessage(0)); }
    void peerAnswers() { peerSends(KxGameLayer::duelResultMessage(2)); }

    KxEndLayer* overlay() const {
        auto all = findAll<KxEndLayer>(engine::Director::instance().getRunningScene());
        return all.empty() ? nullptr : all.front();
    }
    std::vector<KxMessageBox*> boxes(engine::Node* root = nullptr) const {
        return findAll<KxMessageBox>(root ? root : engine::Director::instance().getRunningScene());
    }
    bool lobbyShown() const { return !findAll<KxMatchScene>(engine::Director::instance().getRunningScene()).empty(); }
    // A tap on the centre of a node.
    void tap(engine::Node* node) {
        engine::Director::instance().getEventDispatcher().injectTap(node->convertToWorldSpaceAR(engine::Vec2(0, 0)));
        steps(1);
    }

    KxUserInfo& own() { return KxUserData::getInstance()->getUserInfo(); }
    std::size_t historySize() const { return KxRecordMgr::getInstance()->getRecordArr().size(); }

    KxGameLayer* layer = nullptr;
    KxBrindolay* game = nullptr;

private:
    testutil::TempDir home_;
    std::string savedWritable_;
};

}  // namespace duel_test
