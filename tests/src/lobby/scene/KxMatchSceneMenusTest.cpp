// The lobby's side buttons against the busy flag, the dialogs they host and
// their closings, the power help, the video masks, log-out and the back key.
#include <functional>

#include "src/data/KxLocalUserData.h"
#include "src/screens/KxConfigLayer.h"
#include "tests/src/lobby/scene/LobbyFixture.h"

namespace lobbytest {
namespace {

using KxMatchSceneMenusTest = LobbyTest;

// One row describes a button completely, so the test below can run the same checks on each. A new
// side button needs only a new row.
struct SideButton {
    const char* name;
    std::function<void(KxMatchScene*)> press;
    const char* opens;  // kind of the child it adds
    bool setsBusy;
};

// Match setting and records open without taking the busy flag; the other five set it and rely on
// their closing callback to clear it. The power help is a plain Layer, a kind the lobby may
// already contain.
const SideButton kSideButtons[] = {
    {"shop", [](KxMatchScene* l) { l->menuShopPressed(nullptr); }, "ShopLayer", true},
    {"chooser", [](KxMatchScene* l) { l->menuChoosePressed(nullptr); }, "ChooseLayer", true},
    {"settings", [](KxMatchScene* l) { l->menuConfigPressed(nullptr); }, "ConfigLayer", true},
    {"report", [](KxMatchScene* l) { l->menuReportPressed(nullptr); }, "ReportLayer", true},
    {"match setting", [](KxMatchScene* l) { l->menuMatchSettingPressed(nullptr); }, "MatchSettingLayer", false},
    {"records", [](KxMatchScene* l) { l->menuGameRecordPressed(nullptr); }, "GameRecordLayer", false},
    {"power help", [](KxMatchScene* l) { l->menuPowerPressed(nullptr); }, "Layer", true},
};

TEST_F(KxMatchSceneMenusTest, EachSideButtonOpensItsDialogOnlyWhenNotBusy) {
    for (const SideButton& b : kSideButtons) {
        enterLobby();
        // The number of all children is compared, not just of the expected kind, so a busy lobby
        // that added anything else would be noticed too.
        const std::size_t before = lobby->getChildrenCount();
        lobby->mBusy = true;
        b.press(lobby);
        EXPECT_EQ(lobby->getChildrenCount(), before) << b.name << " acted while busy";

        lobby->mBusy = false;
        // The count is taken before the press because the kind may already be present, so the test
        // looks for one more and not for exactly one.
        const int kindBefore = childrenOfKind(lobby, b.opens);
        b.press(lobby);
        EXPECT_EQ(childrenOfKind(lobby, b.opens), kindBefore + 1) << b.name;
        EXPECT_EQ(lobby->isBusy(), b.setsBusy) << b.name;
        // The new dialog is expected last in the child list, and its drawing order has to be the
        // one shared by the dialogs.
        engine::Node* opened = lobby->getChildren().back();
        EXPECT_EQ(opened->getLocalZOrder(), KxMatchScene::kDialogZOrder) << b.name;
    }
}

TEST_F(KxMatchSceneMenusTest, ShopAndSettingsAreFoundAgainByTagAndPointer) {
    enterLobby();
    lobby->menuShopPressed(nullptr);
    EXPECT_NE(lobby->getChildByTag(KxMatchScene::kShopTag), nullptr);
    EXPECT_EQ(bridge->count("gaEvent:按钮点击,商店按钮,商店按钮"), 1);
    // A character that an advertisement unlocks arrives in the catalogue while the shop is open.
    KxUserData::getInstance()->userPets = {KxUserPet{4, 0, ""}};
    KxAdsConfig::getInstance()->unlockIds = {4};
    // The badge does not follow the data by itself. It is worked out again when the shop closes,
    // which is why it is still hidden here and visible after shopLayerQuit.
    EXPECT_FALSE(lobby->mShopNewBadge->isVisible());
    lobby->shopLayerQuit(false);
    EXPECT_FALSE(lobby->isBusy());
    EXPECT_TRUE(lobby->mShopNewBadge->isVisible());

    lobby->menuConfigPressed(nullptr);
    ASSERT_NE(lobby->getConfigLayer(), nullptr);
    EXPECT_TRUE(lobby->getConfigLayer()->isQuitEnable());
}

TEST_F(KxMatchSceneMenusTest, MatchSettingNeedsNoMatchUnderWay) {
    enterLobby();
    // The busy flag is clear here, so it is mCanQuit alone that must hold the dialog back.
    lobby->mCanQuit = false;
    lobby->menuMatchSettingPressed(nullptr);
    EXPECT_EQ(childrenOfKind(lobby, "MatchSettingLayer"), 0);
}

TEST_F(KxMatchSceneMenusTest, EachClosingIsActedOnOnce) {
    enterLobby();
    // Agreeing to the terms twice: the second closing finds another dialog open and leaves it be.
    lobby->showClausePromptLayer();
    ASSERT_TRUE(lobby->isBusy());
    lobby->ClausePromptLayerQuit(true);
    EXPECT_FALSE(lobby->isBusy());
    EXPECT_TRUE(KxClearData::instance()->getIsAgreeClause());
    lobby->menuShopPressed(nullptr);
    // This late refusal comes while the shop is open. It must neither free the busy flag that the
    // shop holds nor overwrite the agreement already stored.
    lobby->ClausePromptLayerQuit(false);
    EXPECT_TRUE(lobby->isBusy());
    EXPECT_TRUE(KxClearData::instance()->getIsAgreeClause());
    lobby->shopLayerQuit(true);
    EXPECT_FALSE(lobby->isBusy());
    lobby->menuChoosePressed(nullptr);
    // The same rule for the shop: its second closing finds the chooser open and leaves the busy
    // flag alone.
    lobby->shopLayerQuit(true);
    EXPECT_TRUE(lobby->isBusy());

    // The chooser's character, with one outside the eight read as the first.
    lobby->chooseLayerQuit(5);
    EXPECT_EQ(lobby->getSelfCharacter(), 5);
    EXPECT_FALSE(lobby->isBusy());
    // No chooser is open any more, so the 3 is ignored and the character stays 5.
    lobby->chooseLayerQuit(3);
    EXPECT_EQ(lobby->getSelfCharacter(), 5);
    lobby->menuChoosePressed(nullptr);
    // The chooser has to be opened again for a closing to count. Its value is already counted from
    // 0, so 12 is outside 0 to 7 and becomes 0.
    lobby->chooseLayerQuit(12);
    EXPECT_EQ(lobby->getSelfCharacter(), 0);
}

TEST_F(KxMatchSceneMenusTest, RefusingTheTermsStoresTheRefusal) {
    // Starting from an agreement makes the refusal visible as a change from true to false.
    KxClearData::instance()->setIsAgreeClause(true);
    enterLobby();
    lobby->showClausePromptLayer();
    lobby->ClausePromptLayerQuit(false);
    EXPECT_FALSE(lobby->isBusy());
    EXPECT_FALSE(KxClearData::instance()->getIsAgreeClause());
}

TEST_F(KxMatchSceneMenusTest, PowerHelpClosesOnTheNextTouchOutsideAButton) {
    enterLobby();
    lobby->menuPowerPressed(nullptr);
    ASSERT_NE(lobby->getChildByTag(KxMatchScene::kPowerHelpTag), nullptr);
    EXPECT_TRUE(lobby->isBusy());
    // The tap goes through the touch handling instead of calling a close method, so it also proves
    // that the overlay listens for touches.
    tap(engine::Vec2(320, 700));
    EXPECT_EQ(lobby->getChildByTag(KxMatchScene::kPowerHelpTag), nullptr);
    EXPECT_FALSE(lobby->isBusy());
    // The listener went with it: a later touch changes nothing.
    lobby->menuShopPressed(nullptr);
    // The shop now holds the busy flag. A listener left over from the power help would clear it on
    // this tap and let buttons act under the shop.
    tap(engine::Vec2(320, 700));
    EXPECT_TRUE(lobby->isBusy());
}

TEST_F(KxMatchSceneMenusTest, MaskButtonCyclesAndTellsTheOpponent) {
    setPeer();
    enterLobby();
    // The entry message is read away first, so each press below can be checked for exactly one
    // message.
    sentMessages();
    // It works while busy too (the gift overlay takes no touches).
    lobby->mBusy = true;
    // Starting from no mask, four presses go through the three masks and back to 0.
    const int kCycle[] = {1, 2, 3, 0};
    for (int mask : kCycle) {
        lobby->menuMagicPressed(nullptr);
        EXPECT_EQ(KxClearData::instance()->getMask(), mask);
        EXPECT_EQ(lobby->mSelfMaskLayer->isVisible(), mask != 0);
        // The scrolling runs only while a mask is shown, so going back to 0 has to stop the
        // schedule as well as hide the layer.
        EXPECT_EQ(lobby->isScheduled("selfMaskAnimate"), mask != 0);
        if (mask) {
            auto* overlay = lobby->mSelfMaskLayer->getChildByTag(KxMatchScene::kMaskOverlayTag);
            // The picture number is the mask number less one: masks 1, 2 and 3 show sp_mogu00,
            // sp_mogu01 and sp_mogu02.
            EXPECT_EQ(overlay->getName(), "sp_mogu0" + std::to_string(mask - 1) + ".png");
        }
        const auto sent = sentMessages();
        // Removing the mask is sent as well, with masktype 0; without that message the opponent
        // would not learn that the mask is gone.
        ASSERT_EQ(sent.size(), 1u) << mask;
        EXPECT_EQ(sent[0]["cleartype"].asInt(), 6);
        EXPECT_EQ(sent[0]["masktype"].asInt(), mask);
    }
}

// The counterpart of the test above: with no opponent set, neither the entry nor the press
// produces a message.
TEST_F(KxMatchSceneMenusTest, MaskWithoutOpponentSendsNothing) {
    enterLobby();
    lobby->menuMagicPressed(nullptr);
    EXPECT_TRUE(sentMessages().empty());
}

TEST_F(KxMatchSceneMenusTest, MaskPicturesScrollWithoutAGap) {
    enterLobby();
    engine::Node* layer = lobby->mSelfMaskLayer;
    engine::Node* first = layer->getChildByTag(KxMatchScene::kMaskScrollTag);
    engine::Node* second = layer->getChildByTag(KxMatchScene::kMaskScrollNextTag);
    // The two pictures are 783 apart (1561 - 778), and this distance has to survive each step and
    // the swap for the scroll to stay closed.
    ASSERT_EQ(first->getPositionY(), 778);
    ASSERT_EQ(second->getPositionY(), 1561);
    lobby->maskAnimateStep(layer);
    EXPECT_EQ(first->getPositionY(), 776);
    EXPECT_EQ(second->getPositionY(), 1559);
    // With the step above this makes 391 steps of 2, so the first picture stands at 778 - 782 =
    // -4, just short of the limit.
    for (int i = 1; i < 391; ++i) lobby->maskAnimateStep(layer);
    EXPECT_EQ(first->getPositionY(), -4);
    EXPECT_EQ(first->getTag(), KxMatchScene::kMaskScrollTag);
    // At -5 or below the lower picture goes on top and the two swap tags.
    lobby->maskAnimateStep(layer);
    // The next step would bring the first picture to -6, past the limit. The second has reached
    // 777, so the first is placed 783 above it, at 1560. The tags then name the lower picture and
    // the one above it again.
    EXPECT_EQ(first->getPositionY(), 1560);
    EXPECT_EQ(second->getPositionY(), 777);
    EXPECT_EQ(first->getTag(), KxMatchScene::kMaskScrollNextTag);
    EXPECT_EQ(second->getTag(), KxMatchScene::kMaskScrollTag);
    // The schedule steps every 0.02 s while running.
    lobby->runMaskAnimate(layer);
    const float y = second->getPositionY();
    seconds(1.0);
    // The second picture starts at 777, and a second of steps moves it by about 100, far from the
    // limit. It therefore cannot wrap to the top and make this comparison fail.
    EXPECT_LT(second->getPositionY(), y);
    lobby->stopMaskAnimate(layer);
    EXPECT_FALSE(lobby->isScheduled("selfMaskAnimate"));
}

// The exit confirmation needs a lobby with no overlay, no match under way and no other
// confirmation open. Each row after the first breaks one of these conditions.
TEST_F(KxMatchSceneMenusTest, BackKeyByLobbyState) {
    const struct {
        const char* state;
        std::function<void(LobbyProbe*)> arrange;
        bool confirmation;
    } kCases[] = {
        {"idle", [](LobbyProbe*) {}, true},
        {"overlay open", [](LobbyProbe* l) { l->menuShopPressed(nullptr); }, false},
        {"match under way", [](LobbyProbe* l) { l->mCanQuit = false; }, false},
        {"log-out confirmation open", [](LobbyProbe* l) { l->backScene(); }, false},
        {"exit confirmation open", [](LobbyProbe* l) { l->mExitDialogShown = true; }, false},
    };
    for (const auto& c : kCases) {
        enterLobby();
        c.arrange(lobby);
        // The boxes are counted after arranging the state, because the log-out confirmation is a
        // MessageBox itself and would otherwise look like the result of the back key.
        const int boxes = childrenOfKind(lobby, "MessageBox");
        backKey();
        EXPECT_EQ(childrenOfKind(lobby, "MessageBox"), boxes + (c.confirmation ? 1 : 0)) << c.state;
    }
}

TEST_F(KxMatchSceneMenusTest, ExitConfirmationOnceUntilCancelled) {
    enterLobby();
    backKey();
    backKey();
    EXPECT_EQ(childrenOfKind(lobby, "MessageBox"), 1);
    // Answer 1 cancels, which allows the question to be asked again. The callback is called
    // directly and not through the box's button, so the first box remains a child and the next
    // count is 2.
    lobby->exitApplicationMessageboxCallback(1);
    backKey();
    EXPECT_EQ(childrenOfKind(lobby, "MessageBox"), 2);
    // Answer 0 confirms. The end of the application is checked after one more step.
    lobby->exitApplicationMessageboxCallback(0);
    steps(1);
    EXPECT_TRUE(engine::Director::instance().isEnded());
}

TEST_F(KxMatchSceneMenusTest, LogOutCancelledKeepsTheSettingsAndTheBackKeyQuiet) {
    enterLobby();
    lobby->menuConfigPressed(nullptr);
    lobby->backScene();
    // The flag has the opposite sense to its neighbour mExitDialogShown: it is true while no
    // log-out confirmation is open, so opening one turns it false.
    EXPECT_FALSE(lobby->mNoLogoutDialog);
    EXPECT_EQ(bridge->count("gaEvent:按钮点击,退出按钮,退出按钮"), 1);
    lobby->messageboxCallbackQuitLogin(1);
    EXPECT_TRUE(lobby->mNoLogoutDialog);
    // The cancelled log-out no longer blocks the back key, but the settings dialog is still open
    // and keeps the lobby busy, so no exit confirmation appears.
    backKey();
    EXPECT_EQ(childrenOfKind(lobby, "ConfigLayer"), 1);
    EXPECT_EQ(childrenOfKind(lobby, "MessageBox"), 1);  // only the log-out box, which its button closes
}

TEST_F(KxMatchSceneMenusTest, LogOutConfirmedLeavesForTheLogInScene) {
    setPeer();
    // A stored session is needed first, or the failing loadUserData below would prove nothing
    // about the log-out having erased it.
    KxClearData::instance()->saveUserData("sess", self);
    enterLobby();
    lobby->backScene();
    lobby->messageboxCallbackQuitLogin(0);
    // Confirming drops the opponent, logs out of the social account and erases the stored session
    // before the scene changes; these are checked before the next step is run.
    EXPECT_FALSE(module->hasPeer());
    EXPECT_EQ(bridge->count("socialLogout"), 1);
    std::string session;
    KxUser stored;
    EXPECT_FALSE(KxClearData::instance()->loadUserData(session, stored));
    steps(1);
    engine::Scene* running = engine::Director::instance().getRunningScene();
    ASSERT_NE(running, nullptr);
    EXPECT_NE(childOfKind(running, "MobileLoginScene"), nullptr);
    // The log-in scene has replaced the lobby, so the fixture's pointer is cleared and cannot be
    // used on a scene that is gone.
    lobby = nullptr;
}

}  // namespace
}  // namespace lobbytest
