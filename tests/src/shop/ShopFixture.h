/*
 * Gives shop and dialog tests a known starting state and takes it down again afterwards. SetUp
 * resets the process-wide singletons for texts, player data and ad settings, and installs the test
 * doubles before the lobby is created, so code that runs while the lobby is built already meets
 * them. A test then fills the player with setPlayer, opens a dialog through openFromLobby and
 * drives it with tap, swipe, backKey and seconds. The outcome is read back from server, bridge and
 * effects. TearDown finishes network work first and only then restores the singletons that late
 * callbacks could touch.
 */
#pragma once
// A running scene with a lobby, the core module over a recording shell bridge,
// a game server that answers when the test says so, a recording sound back
// end, text tables and the pictures a test writes. Frames are stepped by hand.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/data/Json.h"
#include "engine/http/HttpClient.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "src/core/PindrokeModule.h"
#include "src/data/KxAdsConfig.h"
#include "src/data/KxLocalize.h"
#include "src/data/KxModuleLinks.h"
#include "src/data/KxUserData.h"
#include "src/lobby/KxMatchScene.h"
#include "src/media/KxAudioEngine.h"
#include "src/media/KxAudioEngineInterfaceAndroid.h"
#include "src/screens/KxMessageBox.h"
#include "src/shop/KxChooseLayer.h"
#include "src/shop/KxShopLayer.h"
#include "tests/engine/graphics/PictureFixtures.h"
#include "tests/engine/scene/SceneFixture.h"
#include "tests/src/core/ModuleFixture.h"
#include "tests/src/data/PlayerDataFixture.h"

namespace shoptest {

// The recording bridge that also notes interstitials and answers ad readiness.
class ShopBridge : public coretest::RecordingBridge {
public:
    // One answer for whatever placement is asked about; a test may flip it between frames.
    bool adReady = false;
    std::string shotFolder;  // where screenshot files go; empty: "/shots/"
    // The name is appended as it stands, so shotFolder must end in a slash: "/tmp/a" and "x.png"
    // would give "/tmp/ax.png".
    std::string getShotPathWithName(const std::string& name) override {
        return (shotFolder.empty() ? std::string("/shots/") : shotFolder) + name;
    }
    void showInterstitial(int placement) override { calls.push_back("showInterstitial:" + std::to_string(placement)); }
    bool adIsReady(int) override { return adReady; }
};

// A sound back end that only notes the effects played.
class EffectLog : public KxAudioEngineInterfaceAndroid {
public:
    // The log is borrowed, so it must outlive this object; the fixture deletes the back end in
    // TearDown while its effects vector still exists.
    explicit EffectLog(std::vector<std::string>* log) : log_(log) {}
    int playEffect(const std::string& path, float) override {
        log_->push_back(path);
        return 0;
    }
    // Music is dropped without a trace, so the log holds effect paths only and count() is not
    // disturbed by it.
    void playBackgroudMusic(const std::string&, float) override {}

private:
    std::vector<std::string>* log_;
};

// The lobby, with its busy flag settable.
class TestLobby : public KxMatchScene {
public:
    static TestLobby* create() { return engine::createAutoreleased<TestLobby>(); }
    void setBusy(bool busy) { mBusy = busy; }
    // The character index the lobby keeps for the next duel.
    template <class Self = TestLobby>
    int ownCharacter() const {
        // Going through the template parameter makes the expression dependent, so a lobby without
        // getSelfCharacter makes the requires test false instead of breaking the build, and the
        // branch not taken is never instantiated.
        const Self& self = static_cast<const Self&>(*this);
        if constexpr (requires { self.getSelfCharacter(); }) {
            return self.getSelfCharacter();
        } else {
            return self.mOwnCharacter;
        }
    }
};

// Opens a dialog as the lobby's button does (so that the lobby acts on its
// closing), or, with a lobby that has no such button yet, adds it the same way.
template <class Dialog, class Lobby>
Dialog* openFromLobby(Lobby* lobby) {
    if constexpr (std::is_same_v<Dialog, KxShopLayer> && requires { lobby->menuShopPressed(nullptr); }) {
        lobby->setBusy(false);  // a dialog a test removed by hand left it set
        lobby->menuShopPressed(nullptr);
    } else if constexpr (std::is_same_v<Dialog, KxChooseLayer> && requires { lobby->menuChoosePressed(nullptr); }) {
        lobby->setBusy(false);
        lobby->menuChoosePressed(nullptr);
    } else {
        // No button handler runs on this path, so the busy flag, the owner, the z-order and the
        // shop's tag are set by hand here.
        lobby->setBusy(true);
        Dialog* dialog = Dialog::create();
        dialog->setMatchScene(lobby);
        lobby->addChild(dialog, KxMatchScene::kDialogZOrder);
        if constexpr (std::is_same_v<Dialog, KxShopLayer>) dialog->setTag(KxMatchScene::kShopTag);
        return dialog;
    }
    // The button handler hands nothing back here, so the dialog is found by its type among the
    // lobby's direct children. The result is null if none was opened.
    for (engine::Node* child : lobby->getChildren()) {
        if (auto* dialog = dynamic_cast<Dialog*>(child)) return dialog;
    }
    return nullptr;
}

// Base of the shop and dialog tests. The raw scene, lobby and bridge pointers are views for the
// test to use between SetUp and TearDown; the fixture never deletes them.
class ShopTest : public engine::test::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        store_ = std::make_unique<playertest::LocalStore>();
        pics_ = std::make_unique<engine::test::PictureFolder>();
        // Needs pics_, which supplies the path, and comes before the reset and setRegion below so
        // that the table is on disk whenever the texts are loaded.
        writeTexts();
        KxLocalize::reset();
        KxLocalize::setRegion(kRegionEnglish);
        server = std::make_shared<playertest::RecordingServer>();
        KxUserData* data = KxUserData::getInstance();
        data->setServer(server);
        data->userInfo = KxUserInfo();
        data->userPets.clear();
        *KxAdsConfig::getInstance() = KxAdsConfig();
        // The lambda captures the fixture, so TearDown must clear the factory before the fixture
        // is destroyed.
        PindrokeModule::setBridgeFactory([this] {
            bridge = new ShopBridge();
            return bridge;
        });
        // Called for its effect alone: the module is built now, while the factory above is in
        // place, so bridge is set before the test body runs.
        PindrokeModule::getInstance();
        // replaceInterface hands back the previous back end, which oldAudio_ owns until TearDown
        // puts it back.
        oldAudio_.reset(KxAudioEngine::replaceInterface(new EffectLog(&effects)));
        scene = runScene();
        lobby = TestLobby::create();
        scene->addChild(lobby);
    }
    void TearDown() override {
        engine::Director::instance().reset();
        // Requests still running get up to 20 seconds to end. The three frames after that let work
        // queued for a frame run while the module, the player data and the sound log still exist.
        engine::HttpClient::shared().waitUntilIdle(std::chrono::seconds(20));
        steps(3);
        engine::HttpClient::destroyShared();
        // The old back end goes back in, and what comes out, normally the EffectLog, is deleted
        // here.
        delete KxAudioEngine::replaceInterface(oldAudio_.release());
        PindrokeModule::destroyInstance();
        PindrokeModule::setBridgeFactory(nullptr);
        KxUserData* data = KxUserData::getInstance();
        // The singleton outlives the test, so it must not keep the recording server or this test's
        // player.
        data->setServer(KxUserDataServer::standard());
        data->userInfo = KxUserInfo();
        data->userPets.clear();
        *KxAdsConfig::getInstance() = KxAdsConfig();
        KxLocalize::reset();
        pics_.reset();
        store_.reset();
        SceneTest::TearDown();
    }

    // The catalogue (id, price) and the owned ids and coins.
    static void setPlayer(const std::vector<std::pair<int, int>>& pets, const std::vector<int>& owned, int coins) {
        KxUserData* data = KxUserData::getInstance();
        // The catalogue is replaced, not extended, and keeps the order given. Of the user info
        // only roles and gold change, so other fields keep what SetUp or the test put there.
        data->userPets.clear();
        for (auto [id, price] : pets) {
            KxUserPet pet;
            pet.id = id;
            pet.price = price;
            data->userPets.push_back(pet);
        }
        data->userInfo.roles = owned;
        data->userInfo.gold = coins;
    }
    static int coins() { return KxUserData::getInstance()->getUserInfo().gold; }
    // Turns the remote advertising switch on.
    static void adsOn() {
        KxAdsConfig::getInstance()->applyConfig(engine::Json::parse(R"({"ad_config":{"onoff":{"android":"on"}}})"));
    }

    engine::test::PictureFolder& pics() { return *pics_; }
    // Counts 60 frames to the second and rounds to the nearest: 0.33 s is 19.8 frames, so 20 are
    // stepped where a bare cast would give 19.
    void seconds(double s) { steps(static_cast<int>(s * 60 + 0.5)); }
    void tap(const engine::Vec2& at) {
        input().injectTouchBegan(0, at);
        input().injectTouchEnded(0, at);
        steps(1);
    }
    // The whole distance arrives as a single move in one frame, so handlers see one jump and not a
    // gradual drag.
    void swipe(const engine::Vec2& from, const engine::Vec2& to) {
        input().injectTouchBegan(0, from);
        input().injectTouchMoved(0, to);
        input().injectTouchEnded(0, to);
        steps(1);
    }
    void backKey() {
        input().injectKeyReleased(engine::KeyCode::Back);
        steps(1);
    }
    // The centre of a node on the screen.
    static engine::Vec2 centre(engine::Node* node) {
        // The middle is taken in the node's own space, (50, 20) for a 100 by 40 node, and then
        // converted, so the position and scale of its parents are accounted for.
        const engine::Size s = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    }
    // The message boxes under a parent, oldest first.
    static std::vector<KxMessageBox*> boxes(engine::Node* parent) {
        std::vector<KxMessageBox*> out;
        for (engine::Node* child : parent->getChildren()) {
            if (auto* box = dynamic_cast<KxMessageBox*>(child)) out.push_back(box);
        }
        return out;
    }
    int count(const std::string& effect) const {
        int n = 0;
        for (const auto& e : effects) n += e == effect;
        return n;
    }
    template <class T>
    static T* childOf(engine::Node* parent) {
        // Looks at direct children only and returns the first that is a T or derives from it, or
        // null.
        for (engine::Node* child : parent->getChildren()) {
            if (auto* t = dynamic_cast<T*>(child)) return t;
        }
        return nullptr;
    }

    std::shared_ptr<playertest::RecordingServer> server;
    ShopBridge* bridge = nullptr;
    // Paths in the order played, repeats included; the EffectLog writes here through a pointer.
    std::vector<std::string> effects;
    engine::Scene* scene = nullptr;
    TestLobby* lobby = nullptr;

private:
    void writeTexts() {
        // Values are written into the XML unescaped, so they must not contain & or <. The texts of
        // skill0 and skill01 are exactly 12 and 13 bytes long, as they say; keep those lengths
        // when editing.
        const std::map<std::string, std::string> texts = {
            {"buyPetTip", "Buy it?"},
            {"buySuccess", "Bought"},
            {"noEnoughGold", "No coins"},
            {"buyFailed", "Failed"},
            {"watchAdsText", "Watch"},
            {"shop_card_tip", "Cards for matches"},
            {"shop_flower_tip", "Power"},
            {"pet01Name", "Cat"},
            {"pet02Name", "Snail"},
            {"pet03Name", "Bear"},
            {"pet04Name", "Mouse"},
            {"pet05Name", "Pig"},
            {"pet06Name", "Ghost"},
            {"pet07Name", "Doll"},
            {"pet08Name", "Elf"},
            {"skill0", "twelve bytes"},
            {"skill01", "thirteen byte"},
            {"skill02", "a long skill text"},
            {"skill03", "x"},
            {"rewardTip_gold", "Coins"},
            {"rewardTip_hp", "Power"},
            {"rewardTip_character", "Character"},
            {"noRecordTip", "No games yet"},
            {"gotoFbTip", "Open?"},
            {"record_share", "Share"},
        };
        // The stream closes when the function returns, which flushes the table before SetUp goes
        // on to KxLocalize.
        std::ofstream out(pics_->path(KxLocalize::tableFile(kRegionEnglish)));
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
        for (const auto& [key, value] : texts) out << "<key>" << key << "</key><string>" << value << "</string>\n";
        out << "</dict>\n</plist>\n";
    }

    std::unique_ptr<playertest::LocalStore> store_;
    std::unique_ptr<engine::test::PictureFolder> pics_;
    std::unique_ptr<KxAudioEngineInterfaceAndroid> oldAudio_;
};

}  // namespace shoptest
