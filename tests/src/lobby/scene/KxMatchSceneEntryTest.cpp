// What the lobby does when it is shown and leaves, and its timed updates other
// than the lucky box: daily power, tutorial, bulletin, decorations, shop badge,
// coins and power.
#include "src/data/KxLocalUserData.h"
#include "src/screens/KxMessageBox.h"
#include "tests/src/lobby/scene/LobbyFixture.h"

namespace lobbytest {
namespace {

using KxMatchSceneEntryTest = LobbyTest;

// Each row builds the lobby anew from shared data set beforehand, because the bonus is paid during
// entry. The bonus reaches the stored power whether or not the tutorial was seen. The tutorial
// flag only decides what opens: rows one and two both go from 3 to 8, the first with the gift
// overlay, the second with the tutorial instead.
TEST_F(KxMatchSceneEntryTest, DailyPowerAgainstTheTutorial) {
    const struct {
        bool tutorialSeen;
        int bonus;
        bool gift;
        bool tutorial;
    } kCases[] = {
        {true, 5, true, false},   // first lobby of a new day
        {false, 5, false, true},  // first lobby ever: the bonus comes silently
        {true, 0, false, false},  // the same day's next lobby
        {false, 0, false, true},
    };
    for (const auto& c : kCases) {
        KxClearData* data = KxClearData::instance();
        data->setPower(3);
        data->setIsCourseShow(c.tutorialSeen);
        data->setDayPower(c.bonus);
        enterLobby();
        const int power = 3 + c.bonus;
        EXPECT_EQ(data->getPower(), power);
        // Paying the bonus also zeroes it, so a second entry on the same day adds nothing and
        // opens no gift.
        EXPECT_EQ(data->getDayPower(), 0);
        EXPECT_EQ(lobby->mPowerLabel->getString(), std::to_string(power));
        EXPECT_EQ(lobby->getChildByTag(KxMatchScene::kDailyGiftTag) != nullptr, c.gift);
        EXPECT_EQ(childrenOfKind(lobby, "CourseLayer"), c.tutorial ? 1 : 0);
        // Either overlay holds the busy flag, and in no row do both open together.
        EXPECT_EQ(lobby->isBusy(), c.gift || c.tutorial);
    }
}

TEST_F(KxMatchSceneEntryTest, GiftButtonClosesTheOverlayOnce) {
    KxClearData::instance()->setDayPower(5);
    enterLobby();
    ASSERT_NE(lobby->getChildByTag(KxMatchScene::kDailyGiftTag), nullptr);
    lobby->menuDailyEventPressed(nullptr);
    // The overlay is looked up by its tag, so its absence here is what makes a later press of the
    // same button harmless.
    EXPECT_EQ(lobby->getChildByTag(KxMatchScene::kDailyGiftTag), nullptr);
    EXPECT_FALSE(lobby->isBusy());
    // A second press of the same button after another overlay opened leaves that one alone.
    lobby->menuPowerPressed(nullptr);
    lobby->menuDailyEventPressed(nullptr);
    EXPECT_TRUE(lobby->isBusy());
}

// The closing callback must tolerate a repeat. The first call clears the busy flag. The second
// arrives while the power help holds that flag and must leave it set, or the lobby would take
// presses underneath an open overlay.
TEST_F(KxMatchSceneEntryTest, TutorialClosingIsActedOnOnce) {
    KxClearData::instance()->setIsCourseShow(false);
    enterLobby();
    ASSERT_TRUE(lobby->isBusy());
    lobby->courseLayerQuit();
    EXPECT_FALSE(lobby->isBusy());
    lobby->menuPowerPressed(nullptr);
    lobby->courseLayerQuit();
    EXPECT_TRUE(lobby->isBusy());
}

// Two flags are in play: bulletinShown lasts for the run, while the open-bulletin flag is stored
// user data. In these rows popup 1 opens only if the player has not opened the bulletin before,
// popup 0 does not open it, and neither refusal uses up the run's flag.
TEST_F(KxMatchSceneEntryTest, AutomaticBulletinOncePerRun) {
    const struct {
        int popup;
        bool openedBefore;
        bool giftAtEntry;
        bool opens;    // the bulletin is opened (marked as opened by the player)
        bool flagSet;  // not again in this run
    } kCases[] = {
        {2, false, false, true, true},   {1, false, false, true, true}, {1, true, false, false, false},
        {0, false, false, false, false}, {2, false, true, false, true},  // the busy lobby does nothing, the run's
                                                                         // chance is gone anyway
    };
    for (const auto& c : kCases) {
        KxBulletin& bulletin = KxAdsConfig::getInstance()->getBulletinConfig();
        bulletin.on = true;
        bulletin.popup = c.popup;
        // Both flags and the gift are reset for each row, since the shared data outlives the lobby
        // built by the previous row.
        KxLocalUserData::saveOpenBulletin(c.openedBefore);
        KxUserData::getInstance()->bulletinShown = false;
        KxClearData::instance()->setDayPower(c.giftAtEntry ? 5 : 0);
        enterLobby();
        EXPECT_TRUE(lobby->mShareButton->isVisible());
        // When the stored flag is already true it reads true whether or not this entry opened
        // anything, so that row is judged by bulletinShown alone.
        if (!c.openedBefore) {
            EXPECT_EQ(KxLocalUserData::getOpenBulletin(), c.opens) << c.popup;
        }
        EXPECT_EQ(KxUserData::getInstance()->bulletinShown, c.flagSet) << c.popup;
        // The stored flag and the gift are cleared before the second entry, leaving the run's flag
        // as the one thing that can keep the bulletin closed.
        if (c.flagSet) {
            KxLocalUserData::saveOpenBulletin(false);
            KxClearData::instance()->setDayPower(0);
            enterLobby();
            EXPECT_FALSE(KxLocalUserData::getOpenBulletin()) << "opened twice in one run";
        }
    }
}

TEST_F(KxMatchSceneEntryTest, DecorationsAppearRiseAndSettleOnAReset) {
    enterLobby();
    ASSERT_EQ(lobby->mAnimates.size(), 4u);
    // These are borrowed pointers to entries held by mAnimates. Once resetAnimate has rebuilt the
    // list they may only be compared, not dereferenced.
    KxAnimate* cat = lobby->mAnimates[0].get();
    KxAnimate* lastTree = lobby->mAnimates[3].get();
    EXPECT_FALSE(lastTree->armature->isVisible());
    seconds(0.1);
    steps(1);
    EXPECT_TRUE(lastTree->armature->isVisible());  // appears on entry
    seconds(0.8);
    // The cat starts at (568,240) on entry, so a rise of 80 ends at 320. The fly layer is still
    // hidden at this point, about 0.9 s in, and has appeared by about 2.1 s.
    EXPECT_EQ(cat->armature->getPosition(), engine::Vec2(568, 320));  // rose 80
    EXPECT_FALSE(lobby->mFlyLayer->isVisible());
    seconds(1.2);
    EXPECT_TRUE(lobby->mFlyLayer->isVisible());
    EXPECT_TRUE(lobby->isScheduled("runAnimate"));

    lobby->resetAnimate();
    ASSERT_EQ(lobby->mAnimates.size(), 4u);
    EXPECT_NE(lobby->mAnimates[0].get(), cat);  // rebuilt
    // No time is stepped after the reset, so the rebuilt decorations must be visible and at their
    // final height at once instead of playing the entrance again.
    for (const auto& animate : lobby->mAnimates) EXPECT_TRUE(animate->armature->isVisible());
    EXPECT_EQ(lobby->mAnimates[0]->armature->getPosition(), engine::Vec2(568, 320));
    EXPECT_TRUE(lobby->isScheduled("runAnimate"));
    int armatures = 0;
    // Each comparison adds 0 or 1, which counts the children at drawing order 1. If the old
    // decorations had stayed, the total would be 9 instead of 5.
    for (engine::Node* child : lobby->getChildren()) armatures += child->getLocalZOrder() == 1;
    EXPECT_EQ(armatures, 5);  // the sky and the four decorations, the old ones gone
}

// An id lights the badge when it is in the catalogue, in the unlock list and not among the owned
// roles. In row three the unlockable 3 is missing from the catalogue {1, 2}, so the badge stays
// hidden even though nothing is owned.
TEST_F(KxMatchSceneEntryTest, ShopBadgeShowsAnUnlockableCharacterNotOwned) {
    const struct {
        std::vector<std::int32_t> catalogue, unlock, owned;
        bool badge;
    } kCases[] = {
        {{1, 2, 3}, {3}, {1}, true},
        {{1, 2, 3}, {3}, {1, 3}, false},
        {{1, 2}, {3}, {}, false},
        {{1, 2, 3}, {}, {}, false},
    };
    for (const auto& c : kCases) {
        KxUserData* data = KxUserData::getInstance();
        // The catalogue is filled by appending, so the previous row's entries have to go first.
        data->userPets.clear();
        for (int id : c.catalogue) data->userPets.push_back(KxUserPet{id, 100, ""});
        data->userInfo.roles = c.owned;
        KxAdsConfig::getInstance()->unlockIds = c.unlock;
        enterLobby();
        EXPECT_EQ(lobby->mShopNewBadge->isVisible(), c.badge);
    }
}

TEST_F(KxMatchSceneEntryTest, CoinAndPowerRefreshes) {
    setPeer();
    KxUserData::getInstance()->userInfo.gold = 100;
    KxClearData::instance()->setPower(2);
    enterLobby();
    // Reading the sent messages also empties them. This drops the message sent on entry, so the
    // checks below see just what the refreshes send.
    sentMessages();
    lobby->addGlod(25);
    EXPECT_EQ(lobby->mSelfGoldLabel->getString(), "125");
    lobby->addPower(4);
    EXPECT_EQ(lobby->mPowerLabel->getString(), "6");
    // Adding coins (100 + 25) or power (2 + 4) updates the labels but tells the opponent nothing;
    // the message comes from onUserDataUpdate.
    EXPECT_TRUE(sentMessages().empty());

    // The data is changed directly, without the lobby's own methods, so the labels can catch up
    // only through onUserDataUpdate.
    KxUserData::getInstance()->userInfo.gold = 90;
    KxClearData::instance()->setPower(9);
    lobby->onUserDataUpdate();
    EXPECT_EQ(lobby->mSelfGoldLabel->getString(), "90");
    EXPECT_EQ(lobby->mPowerLabel->getString(), "9");
    EXPECT_EQ(childrenOfKind(lobby, "MessageBox"), 1);
    // With an opponent the new coins go to it as statistics.
    const auto sent = sentMessages();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["cleartype"].asInt(), 9);
    EXPECT_EQ(sent[0]["userGold"].asInt(), 90);
}

TEST_F(KxMatchSceneEntryTest, LeavingReleasesTheListenerAndTheMedia) {
    enterLobby();
    EXPECT_TRUE(module->inMatchScene.load());
    EXPECT_EQ(module->getGameServerLiserner(), static_cast<GameServerLiserner*>(lobby));
    // Calls recorded during entry are dropped, so the endMedia count below belongs to the leaving
    // alone.
    bridge->calls.clear();
    engine::Director::instance().replaceScene(engine::Scene::create());
    steps(1);
    EXPECT_FALSE(module->inMatchScene.load());
    // The registered listener was the lobby itself, so it has to be withdrawn on leaving or the
    // module would keep pointing at a scene that is gone.
    EXPECT_EQ(module->getGameServerLiserner(), nullptr);
    EXPECT_EQ(bridge->count("endMedia"), 1);
}

}  // namespace
}  // namespace lobbytest
