/*
 * Tests the shop: the characters on the first tab with their pages, prices and advertisement
 * unlocks, and the goods table on the second. A purchase runs from a coin button through a
 * confirmation box to a buyPet call that waits in the recording server until the test answers it,
 * and the answer then changes the player data and the shop. The busy flag is held from the press
 * to the answer, and much of the testing is about what must not happen in that time. Player data,
 * unlock ids and advertisements have to be set before the shop is opened.
 */
#include "engine/text/Label.h"
#include "src/screens/KxBuyWaitingLayer.h"
#include "src/shop/KxPaidTableCell.h"
#include "src/shop/KxShopLayer.h"
#include "tests/src/shop/ShopFixture.h"

namespace shoptest {
namespace {

// A successful answer as the server sends it: the first %d is the character bought, the second the
// coins left under "-100".
constexpr const char* kBought = R"({"%d":{"expiry":"-1"},"-100":{"gold":"%d"}})";

class KxShopLayerTest : public ShopTest {
protected:
    // Opens the shop as the lobby does and lets it slide in.
    KxShopLayer* open() {
        shop = openFromLobby<KxShopLayer>(lobby);
        // Waits until the slide is over, so that taps and swipes meet the final positions.
        seconds(0.6);
        return shop;
    }
    // n characters of price 150 with ids 1..n, none owned.
    void offer(int n, int coinsHeld = 1000) {
        std::vector<std::pair<int, int>> pets;
        for (int id = 1; id <= n; ++id) pets.push_back({id, 150});
        setPlayer(pets, {}, coinsHeld);
    }
    std::vector<int> offeredIds() const {
        std::vector<int> ids;
        for (KxShopTab1Item* item : shop->getItems()) ids.push_back(item->petId);
        return ids;
    }
    static std::string reply(int id, int gold) {
        // The fixed text has 39 characters and an int needs at most 11, so 39 + 22 and the closing
        // zero fit easily.
        char text[96];
        std::snprintf(text, sizeof text, kBought, id, gold);
        return text;
    }
    // Buys the character in slot j through the confirmation box.
    void buySlot(int j) {
        tap(centre(shop->getCoinButtons()[j]));
        // The press alone must make the shop busy; if it does not, the helper ends here and sends
        // no purchase.
        ASSERT_TRUE(shop->isBusy());
        // Answers the box directly by its tag instead of tapping its button.
        shop->messageboxCallbackComfirmBuy(KxMessageBox::kConfirmTag);
    }
    std::string lastBoxText() {
        auto all = boxes(shop);
        // The newest box is the last child, and an empty text means that no box is open.
        return all.empty() ? "" : all.back()->getContentLabel()->getString();
    }

    KxShopLayer* shop = nullptr;
};

TEST_F(KxShopLayerTest, OffersUnownedPaidCharactersAmongTheFirstEight) {
    // Position 1 owned, 2 free, 3 negative, position 9 (id 9) beyond the tables.
    setPlayer({{1, 150}, {2, 200}, {3, 0}, {4, -5}, {5, 300}, {6, 150}, {7, 150}, {8, 150}, {9, 150}}, {2}, 0);
    open();
    // A price must be above 0 to be offered here, so the free id 3 and the negative id 4 both drop
    // out.
    EXPECT_EQ(offeredIds(), (std::vector<int>{1, 5, 6, 7, 8}));
    // Names and pictures follow the catalogue position, not the id.
    setPlayer({{7, 150}}, {}, 0);
    KxShopLayer* other = KxShopLayer::create();
    // Id 7 stands first in this catalogue and is therefore "Cat", with the picture of position 0.
    ASSERT_EQ(other->getItems().size(), 1u);
    EXPECT_EQ(other->getItems()[0]->name, "Cat");
    EXPECT_EQ(other->getItems()[0]->picture, "sd_miao.png");
}

TEST_F(KxShopLayerTest, SlotsAndArrowsFollowTheNumberOffered) {
    struct Case {
        int offered;
        std::size_t slots;
        bool arrows;
    };
    // Two slots show at once, so the arrows and the swipes start with the third character.
    for (const Case& c : {Case{0, 0, false}, Case{1, 1, false}, Case{2, 2, false}, Case{3, 2, true}}) {
        SCOPED_TRACE(c.offered);
        offer(c.offered);
        KxShopLayer* s = KxShopLayer::create();
        EXPECT_EQ(s->getCoinButtons().size(), c.slots);
        EXPECT_EQ(s->getPictures().size(), c.slots);
        // With two characters or fewer the arrow is not hidden but does not exist, so code that
        // uses it has to check for null.
        EXPECT_EQ(s->getArrowLeft() != nullptr, c.arrows);
        EXPECT_EQ(s->isTouchEnabled(), c.arrows);
        if (c.arrows) {
            EXPECT_FALSE(s->getArrowLeft()->isVisible());
            EXPECT_TRUE(s->getArrowRight()->isVisible());
            // A page moves by one character: with three offered, page 0 shows items 0 and 1, page
            // 1 shows items 1 and 2 and is the last.
            s->tab1ArrowRPressed(nullptr);
            EXPECT_EQ(s->getPage(), 1);
            EXPECT_TRUE(s->getArrowLeft()->isVisible());
            EXPECT_FALSE(s->getArrowRight()->isVisible());
        }
    }
}

TEST_F(KxShopLayerTest, ASlotShowsItsCharacterAndEnablesBuyingFromThePrice) {
    offer(2, 150);
    // Only id 2 can be unlocked, so slot 1 shows its advertisement layer and slot 0 does not.
    KxAdsConfig::getInstance()->unlockPetIds = {2};
    open();
    EXPECT_EQ(shop->getNameLabels()[0]->getString(), "Cat");
    EXPECT_EQ(shop->getPriceLabels()[1]->getString(), "150");
    EXPECT_EQ(shop->getCoinLabel()->getString(), "150");
    // Coins equal to the price enable the button, one coin less disables it.
    EXPECT_TRUE(shop->getCoinButtons()[0]->isEnabled());
    KxUserData::getInstance()->getUserInfo().gold = 149;
    // Changing the gold does not touch the screen; updateCoins brings the label and the buttons in
    // line with it.
    shop->updateCoins();
    EXPECT_FALSE(shop->getCoinButtons()[0]->isEnabled());
    EXPECT_EQ(shop->getCoinLabel()->getString(), "149");
    EXPECT_FALSE(shop->getAdLayers()[0]->isVisible());
    EXPECT_TRUE(shop->getAdLayers()[1]->isVisible());
    // Without art every button still has a size, so it takes touches.
    EXPECT_GT(shop->getCoinButtons()[0]->getContentSize().width, 0);
}

TEST_F(KxShopLayerTest, SwipesLongerThanTwentyUnitsTurnThePage) {
    struct Case {
        float dx;
        int startPage;
        int page;
    };
    // The move is compared in whole units: -20.9 counts as 20 and is too short, -21 turns the
    // page. Left goes to the next page and right goes back.
    for (const Case& c : {Case{-20, 0, 0}, Case{-20.9f, 0, 0}, Case{-21, 0, 1}, Case{21, 1, 0}}) {
        SCOPED_TRACE(c.dx);
        offer(4);
        open();
        // Reaches the starting page with the arrow, so the swipe is the one thing under test.
        for (int i = 0; i < c.startPage; ++i) shop->tab1ArrowRPressed(nullptr);
        swipe(engine::Vec2(300, 300), engine::Vec2(300 + c.dx, 300));
        EXPECT_EQ(shop->getPage(), c.page);
        shop->removeFromParent();
    }
    // A swipe that starts or ends outside the rectangle changes nothing.
    offer(4);
    open();
    // Both swipes are 100 units long, so their length is not what stops them. The first begins too
    // low at y = 90, the second ends too high at y = 560.
    swipe(engine::Vec2(300, 90), engine::Vec2(200, 300));
    swipe(engine::Vec2(300, 300), engine::Vec2(200, 560));
    EXPECT_EQ(shop->getPage(), 0);
}

TEST_F(KxShopLayerTest, TheTabsSwitchLayersAndTheSwipeListener) {
    offer(2);
    open();
    // Two characters fit the two slots, so opening the shop leaves the swipe listener off.
    EXPECT_FALSE(shop->isTouchEnabled());
    tap(centre(shop->getTab2Button()));
    // The second layer is made by the first press on its tab; before that it is null.
    ASSERT_NE(shop->getTab2Layer(), nullptr);
    EXPECT_FALSE(shop->getTab1Layer()->isVisible());
    EXPECT_TRUE(shop->getTab1Button()->isEnabled());
    EXPECT_FALSE(shop->getTab2Button()->isEnabled());
    engine::TableView* table = shop->getGoodsTable();
    tap(centre(shop->getTab1Button()));
    EXPECT_TRUE(shop->getTab1Layer()->isVisible());
    EXPECT_FALSE(shop->getTab2Layer()->isVisible());
    // Back on the characters tab a swipe is taken and only clicks.
    EXPECT_TRUE(shop->isTouchEnabled());
    effects.clear();
    swipe(engine::Vec2(300, 300), engine::Vec2(200, 300));
    EXPECT_EQ(effects, std::vector<std::string>{"button_click.mp3"});
    EXPECT_EQ(shop->getPage(), 0);
    shop->menuTabPressed(shop->getTab2Button());
    // The same table as before: the layer is kept and shown again, not built a second time.
    EXPECT_EQ(shop->getGoodsTable(), table);
}

TEST_F(KxShopLayerTest, APurchaseAnswerIsShownAndOnlySuccessChangesTheList) {
    struct Case {
        int result;
        std::string reply;
        std::string box;
        std::size_t left;
    };
    // An answer can fail in two ways: with an error code inside a delivered reply, or with a
    // result other than 0 and no reply. The code "-1" has its own text about coins; the other
    // failures share one.
    const Case cases[] = {
        {0, reply(1, 850), "Bought", 2},
        {0, R"({"-1":{"error_code":"-1"}})", "No coins", 3},
        {0, R"({"-2":{"error_code":"-2"}})", "Failed", 3},
        {-1, "", "Failed", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        offer(3);
        open();
        effects.clear();
        buySlot(0);
        EXPECT_EQ(server->calls.back().kind, "buyPet");
        EXPECT_EQ(server->calls.back().text, "1");
        // A purchase with coins sends -1 here, while the advertisement unlock further down sends
        // 0.
        EXPECT_EQ(server->calls.back().coins, -1);
        server->answer("buyPet", c.result, c.reply);
        EXPECT_FALSE(shop->isBusy());
        EXPECT_EQ(lastBoxText(), c.box);
        // The sound comes with each answer, also with a failed one.
        EXPECT_EQ(count("buy_toy_success.mp3"), 1);
        EXPECT_EQ(shop->getItems().size(), c.left);
        EXPECT_EQ(shop->hasBought(), c.left == 2);
        // After a failure the coins stay at the 1000 given by offer; after the success they are
        // the 850 from the reply.
        EXPECT_EQ(shop->getCoinLabel()->getString(), c.left == 2 ? "850" : "1000");
        EXPECT_EQ(bridge->count("gaEvent:角色购买,购买乖乖咪成功,"), c.left == 2 ? 1 : 0);
        shop->removeFromParent();
        bridge->calls.clear();
    }
}

TEST_F(KxShopLayerTest, ThePageStaysInRangeAfterAPurchase) {
    struct Case {
        int offered;
        int page;
        int slot;
        std::size_t left;
        int pageAfter;
    };
    // With four offered, page 2 shows items 2 and 3. Buying item 3 leaves three, whose last page
    // is 3 - 2 = 1, so the page moves back. With one or none left the page must be 0 and not
    // negative.
    for (const Case& c : {Case{4, 2, 1, 3, 1}, Case{2, 0, 0, 1, 0}, Case{1, 0, 0, 0, 0}}) {
        SCOPED_TRACE(c.offered);
        offer(c.offered);
        open();
        for (int i = 0; i < c.page; ++i) shop->tab1ArrowRPressed(nullptr);
        ASSERT_EQ(shop->getPage(), c.page);
        // The id is read before the purchase, because the item leaves the list with the answer.
        const int id = shop->getItems()[static_cast<std::size_t>(c.page + c.slot)]->petId;
        buySlot(c.slot);
        server->answer("buyPet", 0, reply(id, 10));
        EXPECT_EQ(shop->getItems().size(), c.left);
        EXPECT_EQ(shop->getPage(), c.pageAfter);
        // The slots are built anew for what is left: two, one or none.
        EXPECT_EQ(shop->getCoinButtons().size(), std::min<std::size_t>(2, c.left));
        shop->removeFromParent();
    }
}

TEST_F(KxShopLayerTest, NothingActsWhileBusy) {
    offer(4);
    open();
    tap(centre(shop->getCoinButtons()[1]));
    // The open confirmation box is what keeps the shop busy during the presses below.
    ASSERT_TRUE(shop->isBusy());
    effects.clear();
    tap(centre(shop->getCloseButton()));
    backKey();
    tap(centre(shop->getTab2Button()));
    tap(centre(shop->getArrowRight()));
    swipe(engine::Vec2(300, 300), engine::Vec2(200, 300));
    tap(centre(shop->getCoinButtons()[0]));
    seconds(0.5);
    // An accepted press would click, so the empty list shows that close, back key, tab, arrow,
    // swipe and coin button were all refused.
    EXPECT_TRUE(effects.empty());
    EXPECT_EQ(shop->getParent(), lobby);
    EXPECT_EQ(shop->getPage(), 0);
    EXPECT_EQ(shop->getTab2Layer(), nullptr);
    EXPECT_EQ(boxes(shop).size(), 1u);
    // Cancelling the box only clears the busy flag.
    shop->messageboxCallbackComfirmBuy(KxMessageBox::kCancelTag);
    EXPECT_FALSE(shop->isBusy());
    // Nothing was sent, because the server is called after the box is confirmed and not at the
    // press.
    EXPECT_TRUE(server->calls.empty());
}

TEST_F(KxShopLayerTest, ClosingReportsOnceAndIgnoresEverythingAfter) {
    offer(3);
    open();
    tap(centre(shop->getCloseButton()));
    EXPECT_TRUE(shop->isClosing());
    effects.clear();
    backKey();
    // These handlers are called directly, so it is their own check for closing that is tested and
    // not just whether touches arrive.
    shop->tab1CoinPressed(shop->getCoinButtons()[0]);
    shop->watchAdsMenuPressed(nullptr);
    shop->menuTabPressed(shop->getTab2Button());
    EXPECT_TRUE(effects.empty());
    EXPECT_FALSE(shop->isBusy());
    EXPECT_TRUE(server->calls.empty());
    // The lobby stays busy until the closing animation is over; the report comes then and frees
    // it.
    EXPECT_TRUE(lobby->isBusy());
    engine::RefPtr<KxShopLayer> held(shop);
    seconds(0.35);
    EXPECT_EQ(held->getParent(), nullptr);
    EXPECT_FALSE(lobby->isBusy());
}

TEST_F(KxShopLayerTest, AnAnswerAfterTheShopIsGoneReachesNothing) {
    // The shop can go in two ways: taken out of the lobby, or lost with the whole scene. Replacing
    // the scene comes last, since the lobby is on the old one.
    for (bool replaced : {false, true}) {
        SCOPED_TRACE(replaced);
        offer(3);
        open();
        buySlot(0);
        if (replaced) {
            director().replaceScene(engine::Scene::create());
        } else {
            shop->removeFromParent();
        }
        // Gives the director time to finish the change of scene. From here on the test no longer
        // uses the shop pointer.
        steps(2);
        effects.clear();
        server->answer("buyPet", 0, reply(1, 5));
        // The shop would play its sound for an answer, so silence means that its callback was not
        // reached.
        EXPECT_TRUE(effects.empty());
        EXPECT_EQ(coins(), 5);  // the player data still takes the answer
    }
}

TEST_F(KxShopLayerTest, AdvertisementUnlockGrantsAtOnce) {
    adsOn();
    offer(8);
    KxAdsConfig::getInstance()->unlockPetIds = {1, 2, 3, 4, 5, 6, 7, 8};
    open();
    shop->tab1ArrowRPressed(nullptr);
    shop->tab1ArrowRPressed(nullptr);
    shop->tab1ArrowRPressed(nullptr);
    shop->tab1ArrowRPressed(nullptr);
    // Four presses lead to page 4, where the slots hold items 4 and 5, that is ids 5 and 6.
    ASSERT_EQ(shop->getPage(), 4);
    bridge->calls.clear();
    // Slot 1 of page 4 is the sixth offered character: placement 4.
    tap(centre(shop->getAdLayers()[1]->getChildren()[0]->getChildren()[0]));
    EXPECT_TRUE(shop->isBusy());
    // No confirmation box comes first: the press shows the interstitial, reports the event with
    // the character's id and sends the grant.
    EXPECT_EQ(bridge->calls, (std::vector<std::string>{"showInterstitial:4", "gaEvent:ads,role_unlock,6"}));
    EXPECT_EQ(server->calls.back().coins, 0);
    server->answer("buyPet", 0, reply(6, 1000));
    EXPECT_FALSE(shop->isBusy());
    EXPECT_EQ(offeredIds(), (std::vector<int>{1, 2, 3, 4, 5, 7, 8}));
    bridge->calls.clear();
    // Seven characters are left and page 4 is still valid. Slot 0 asks for placement 3, where slot
    // 1 asked for 4.
    shop->watchAdsMenuPressed(shop->getAdLayers()[0]->getChildren()[0]->getChildren()[0]);
    EXPECT_EQ(bridge->calls.front(), "showInterstitial:3");
}

TEST_F(KxShopLayerTest, PurchaseActionNamesTheCharacterOrItsId) {
    EXPECT_EQ(KxShopLayer::purchaseAction(1), "购买乖乖咪成功");
    EXPECT_EQ(KxShopLayer::purchaseAction(8), "购买精灵鼠成功");
    // Ids outside 1 to 8 have no name, so the number itself is put into the text; 0 and 9 are the
    // nearest on either side.
    EXPECT_EQ(KxShopLayer::purchaseAction(9), "购买9成功");
    EXPECT_EQ(KxShopLayer::purchaseAction(0), "购买0成功");
}

TEST_F(KxShopLayerTest, GoodsRowsFromTheTopAndTheirPrices) {
    offer(0);
    open();
    shop->showTab2Layer();
    std::vector<KxPaidTableCell*> rows;
    for (engine::TableViewCell* cell : shop->getGoodsTable()->getVisibleCells()) {
        rows.push_back(dynamic_cast<KxPaidTableCell*>(cell));
    }
    ASSERT_EQ(rows.size(), 4u);
    // The table does not promise its visible cells from top to bottom, so they are sorted by their
    // height on the screen.
    std::sort(rows.begin(), rows.end(), [](KxPaidTableCell* a, KxPaidTableCell* b) {
        return a->convertToWorldSpace(engine::Vec2()).y > b->convertToWorldSpace(engine::Vec2()).y;
    });
    struct Row {
        const char* amount;
        const char* price;
        const char* tip;
        const char* icon;
    };
    const Row expected[] = {{"x 1", "10", "Power", "paid_xiaohua.png"},
                            {"x 5", "50", "Power", "paid_xiaohua.png"},
                            {"x 10", "100", "Power", "paid_xiaohua.png"},
                            {"x 5", "300", "Cards for matches", "match_card.png"}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i]->getAmountLabel()->getString(), expected[i].amount);
        EXPECT_EQ(rows[i]->getPriceLabel()->getString(), expected[i].price);
        EXPECT_EQ(rows[i]->getTipLabel()->getString(), expected[i].tip);
        // The long tip of the last row must keep the same font size as the short ones.
        EXPECT_FLOAT_EQ(rows[i]->getTipLabel()->getSystemFontSize(), 18.0f);
        EXPECT_EQ(rows[i]->getIcon()->getContentSize(), kxShopPictureSize(expected[i].icon));
    }
}

TEST_F(KxShopLayerTest, GoodsBuyLocksForOneSecondAndChecksTheCoins) {
    setPlayer({}, {}, 10);
    open();
    shop->showTab2Layer();
    // In this table the top row has the highest index, 3. It is the row that costs 10, which is
    // all the player has.
    KxPaidTableCell* top = dynamic_cast<KxPaidTableCell*>(shop->getGoodsTable()->cellAtIndex(3));
    ASSERT_NE(top, nullptr);
    // Coins equal to the cost buy: the spinner shows, no "No coins" box.
    tap(centre(top->getBuyButton()));
    EXPECT_FALSE(shop->canBuyGoods());
    EXPECT_TRUE(boxes(scene).empty());
    EXPECT_NE(childOf<KxBuyWaitingLayer>(scene), nullptr);
    // A second press within the second does nothing (the spinner takes the
    // screen's touches, so the row is pressed directly).
    KxUserData::getInstance()->getUserInfo().gold = 9;
    // With 9 coins an accepted press would open the "No coins" box, so no box means that the lock
    // held.
    top->paidButtonPressed(nullptr);
    EXPECT_TRUE(boxes(scene).empty());
    seconds(1.0);
    EXPECT_TRUE(shop->canBuyGoods());
    // The lock is over after one second, and the same press now gets as far as the check of the
    // coins.
    top->paidButtonPressed(nullptr);
    ASSERT_EQ(boxes(scene).size(), 1u);
    EXPECT_EQ(boxes(scene)[0]->getContentLabel()->getString(), "No coins");
}

TEST_F(KxShopLayerTest, ALuckyBoxGrantWhileAPurchaseWaitsLeavesTheShopItsOwnAnswer) {
    offer(3);
    open();
    buySlot(0);
    // The lucky box grants a character for free while the purchase waits.
    KxUserData::getInstance()->buyPet(3, 0, nullptr, true);
    // Two buyPet calls are waiting. The first answer belongs to the shop's own purchase: it ends
    // the busy state and takes id 1 off the list, while id 3 stays until its own answer comes.
    server->answer("buyPet", 0, reply(1, 850));
    EXPECT_FALSE(shop->isBusy());
    EXPECT_EQ(offeredIds(), (std::vector<int>{2, 3}));
    effects.clear();
    server->answer("buyPet", 0, reply(3, 850));
    // The grant was sent without a listener, so its answer makes no sound in the shop but still
    // adds the character to the player's roles.
    EXPECT_TRUE(effects.empty());
    EXPECT_EQ(KxUserData::getInstance()->getUserInfo().roles, (std::vector<int>{1, 3}));
}

}  // namespace
}  // namespace shoptest
