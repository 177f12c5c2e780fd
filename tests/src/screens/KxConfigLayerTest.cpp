/*
 * Opens the settings popup on a new lobby and checks its opening, switches, feedback button and
 * closing. open() builds the popup and opened() steps eight frames, enough for the opening to end
 * and the menu to accept presses. Closing, whether by button, back key or peerQuit(), also takes
 * some frames, after which the popup leaves the lobby. Tests that read the popup after that hold a
 * RefPtr to it.
 */
#include "engine/data/UserDefaults.h"
#include "src/data/KxDataHooks.h"
#include "src/screens/KxConfigLayer.h"
#include "tests/src/screens/ScreenModuleFixture.h"

namespace screentest {
namespace {

class KxConfigLayerTest : public ScreenModuleTest {
protected:
    // The popup opened as the lobby's settings button opens it.
    KxConfigLayer* open(bool canQuit = true) {
        // Makes a new lobby on each call, so a loop can open the popup repeatedly. The lobby
        // learns of the popup twice, as its config layer and as a child, and closing has to undo
        // both.
        lobby = showLobby();
        popup = KxConfigLayer::create(lobby);
        popup->setQuitEnable(canQuit);
        lobby->setConfigLayer(popup);
        lobby->addChild(popup, KxMatchScene::kDialogZOrder);
        return popup;
    }
    void opened() { steps(8); }
    bool stored(const char* key) { return KxDataHooks::get().store->getBool(key); }
    // Compares pointers and never reads through `popup`, so it can be called once the popup has
    // been freed.
    bool shown() const {
        for (engine::Node* child : const_cast<KxMatchScene*>(lobby)->getChildren()) {
            if (child == popup) return true;
        }
        return false;
    }

    KxMatchScene* lobby = nullptr;
    KxConfigLayer* popup = nullptr;
};

TEST_F(KxConfigLayerTest, TheLogOutStateAppliesWhenTheOpeningEnds) {
    open(false);
    steps(3);
    EXPECT_FALSE(popup->isAnimateEnded());
    // Three frames in, the log-out item still looks enabled although open(false) disabled it. It
    // can't be pressed, because the menu as a whole is off until the opening ends.
    EXPECT_TRUE(popup->getQuitItem()->isEnabled());
    EXPECT_EQ(popup->getQuitLabel()->getTextColor(), engine::Color4B(255, 255, 255, 255));
    EXPECT_FALSE(popup->getMenu()->isEnabled());
    opened();
    EXPECT_TRUE(popup->isAnimateEnded());
    EXPECT_FALSE(popup->getQuitItem()->isEnabled());
    EXPECT_EQ(popup->getQuitLabel()->getTextColor(), engine::Color4B(engine::Color3B::GRAY, 255));
    EXPECT_TRUE(popup->getMenu()->isEnabled());
    // Once the opening is over, the setting takes effect at once instead of being held back.
    popup->setQuitEnable(true);
    EXPECT_TRUE(popup->getQuitItem()->isEnabled());
}

TEST_F(KxConfigLayerTest, SwitchesWriteTheSettingsStore) {
    // Pairs each switch with its store key and its KxClearData getter through member pointers, so
    // one loop covers both switches.
    struct Case {
        engine::MenuItemToggle* (KxConfigLayer::*toggle)() const;
        const char* key;
        bool (KxClearData::*get)() const;
    };
    const Case cases[] = {{&KxConfigLayer::getMusicToggle, "soundMute", &KxClearData::getMute},
                          {&KxConfigLayer::getEffectToggle, "effectDisable", &KxClearData::getEffectDisable}};
    open();
    opened();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        engine::MenuItemToggle* toggle = (popup->*c.toggle)();
        // Index 1 stands for sound off. The first tap goes from 0 to 1 and stores true, the second
        // goes back to 0 and stores false.
        tap(toggle);
        EXPECT_EQ(toggle->getSelectedIndex(), 1u);
        EXPECT_TRUE(stored(c.key));
        EXPECT_TRUE((KxClearData::instance()->*c.get)());
        tap(toggle);
        EXPECT_EQ(toggle->getSelectedIndex(), 0u);
        EXPECT_FALSE(stored(c.key));
    }
}

TEST_F(KxConfigLayerTest, TheSwitchesStartFromTheStoredSettings) {
    // Set before open(), because the popup takes its switch positions from the stored values when
    // it is made. The effect setting is untouched and stays at index 0.
    KxClearData::instance()->setMute(true);
    open();
    EXPECT_EQ(popup->getMusicToggle()->getSelectedIndex(), 1u);
    EXPECT_EQ(popup->getEffectToggle()->getSelectedIndex(), 0u);
}

TEST_F(KxConfigLayerTest, TheAccountLineAndTheFeedbackButtonByRegion) {
    KxUser self;
    self.account = "ann@example";
    module->testSetSelf(self);
    for (KxRegion region : {kRegionChinese, kRegionEnglish, kRegionArabic}) {
        SCOPED_TRACE(region);
        setRegion(region);
        open();
        opened();
        // The expected label is the text key, "@", the region number and then the account; region
        // number 1 would give "config_account@1ann@example".
        EXPECT_EQ(popup->getAccountLabel()->getString(), "config_account@" + std::to_string(region) + "ann@example");
        if (region == kRegionChinese) {
            // This region has no feedback button and the getter returns null, so the tap checks
            // below must be skipped.
            EXPECT_EQ(popup->getFeedbackItem(), nullptr);
            continue;
        }
        ASSERT_NE(popup->getFeedbackItem(), nullptr);
        EXPECT_EQ(popup->getFeedbackItem()->getPosition(), engine::Vec2(300, 210));
        // Forgets calls recorded while opening, so the comparison sees only what the tap caused.
        // The vector comparison also fixes their order.
        bridge->calls.clear();
        tap(popup->getFeedbackItem());
        EXPECT_EQ(bridge->calls, (std::vector<std::string>{"startFeedBack", "gaEvent:按钮点击,反馈按钮,反馈按钮"}));
    }
}

TEST_F(KxConfigLayerTest, WithAConnectedOpponentTheSwitchesShowOffAndCannotBePressed) {
    KxUser peer;
    peer.userId = "77";
    // The opponent has to be in place before open(), since the switches are checked as the popup
    // first shows them.
    module->testSetPeer(peer);
    open();
    opened();
    for (engine::MenuItemToggle* toggle : {popup->getMusicToggle(), popup->getEffectToggle()}) {
        EXPECT_EQ(toggle->getSelectedIndex(), 1u);
        EXPECT_FALSE(toggle->isEnabled());
        tap(toggle);
        EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    }
    // Index 1 is display only here: the stored settings are still false, so the player's own
    // choice is not overwritten by the match.
    EXPECT_FALSE(KxClearData::instance()->getMute());
    EXPECT_FALSE(KxClearData::instance()->getEffectDisable());
    // The opponent leaving closes it.
    popup->peerQuit();
    steps(8);
    EXPECT_FALSE(shown());
}

TEST_F(KxConfigLayerTest, TheCloseButtonAndTheBackKeyCloseAlikeAndFreeTheLobby) {
    for (bool backKey : {false, true}) {
        SCOPED_TRACE(backKey);
        open();
        opened();
        // Leaving the lobby would drop its reference, and getParent() is read after that, so the
        // test holds one of its own.
        engine::RefPtr<KxConfigLayer> keep(popup);
        if (backKey) {
            keyBack();
        } else {
            tap(popup->getCloseItem());
        }
        // These hold before any further frame is stepped: input is cut off when closing starts, so
        // a second press can't start it again.
        EXPECT_TRUE(popup->isClosing());
        EXPECT_FALSE(popup->getMenu()->isEnabled());
        EXPECT_FALSE(popup->isTouchEnabled());
        steps(8);
        EXPECT_FALSE(shown());
        EXPECT_EQ(popup->getParent(), nullptr);
        // The lobby must forget its pointer too, or it would keep one to a popup that is gone.
        EXPECT_EQ(lobby->getConfigLayer(), nullptr);
    }
}

TEST_F(KxConfigLayerTest, ClosingDuringTheOpeningEndsTheOpening) {
    open();
    steps(2);
    engine::RefPtr<KxConfigLayer> keep(popup);
    // Closes two frames into the opening. The opening must then never report its end, since that
    // end is what switches the menu on, and a closing popup has to stay dead to input.
    popup->peerQuit();
    steps(3);
    EXPECT_FALSE(popup->isAnimateEnded());
    EXPECT_FALSE(popup->getMenu()->isEnabled());
    EXPECT_FALSE(popup->isTouchEnabled());
    steps(8);
    EXPECT_FALSE(shown());
    EXPECT_FALSE(popup->getMenu()->isEnabled());
}

TEST_F(KxConfigLayerTest, OnceOpenItSwallowsTouchesBesideItsButtons) {
    open();
    opened();
    tapAt(engine::Vec2(20, 20));
    EXPECT_TRUE(shown());
    EXPECT_TRUE(popup->isTouchEnabled());
}

TEST_F(KxConfigLayerTest, APopupWithoutItsLobbyClosesWithoutCallingIt) {
    showLobby();
    // With a null lobby there is nobody to notify, so closing has to remove the popup from its
    // parent without calling the lobby.
    KxConfigLayer* orphan = KxConfigLayer::create(nullptr);
    director().getRunningScene()->addChild(orphan, 8);
    steps(8);
    orphan->peerQuit();
    steps(8);
    // One child is left in the scene, so the orphan has taken itself out.
    EXPECT_EQ(director().getRunningScene()->getChildrenCount(), 1u);
}

}  // namespace
}  // namespace screentest
