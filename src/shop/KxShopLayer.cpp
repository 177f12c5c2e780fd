/*
 * Runs the shop screen: a tab that sells characters two at a time and a tab with a fixed list of
 * goods. mItems holds the characters still for sale, mPage is the index of the one in the left
 * slot, and a pressed slot's tag added to mPage gives mSelected, the item being bought. A purchase
 * goes through KxUserData and comes back to buyResult, which drops the item and rebuilds the
 * characters tab. mBusy is set from the press until that answer or a cancel, and mClosing from the
 * quit press on. Goods are handed to PindrokeModule by row.
 */
#include "src/shop/KxShopLayer.h"

#include <algorithm>
#include <cstdio>

#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/ui/Menu.h"
#include "src/core/PindrokeModule.h"
#include "src/data/KxAdsConfig.h"
#include "src/data/KxLocalize.h"
#include "src/data/KxPetTables.h"
#include "src/data/KxUserData.h"
#include "src/lobby/KxMatchScene.h"
#include "src/media/KxAudioEngine.h"
#include "src/screens/KxMessageBox.h"
#include "src/shop/KxPaidTableCell.h"
#include "src/screens/KxScreenPictures.h"
#include "src/shop/KxShopPictures.h"

namespace {

constexpr const char* kClick = "button_click.mp3";
constexpr const char* kBuySound = "buy_toy_success.mp3";
constexpr const char* kDigits = "c5_shuzi.png";
constexpr int kDigitWidth = 19;
constexpr int kDigitHeight = 49;

// The goods by table row: amount text, price text, power, match cards, coins.
struct Goods {
    // Selects the card picture and tip for the row; otherwise the flower ones are used.
    bool card;
    const char* amount;
    const char* price;
    int power;
    int cards;
    int coins;
};
// The table row is the index here, both for showing and for buying. Texts and numbers are
// separate, so a change has to be made in both: row 0 shows "x 5" and "300" and passes 5 cards and
// 300 coins.
constexpr Goods kGoods[KxShopLayer::kGoodsRows] = {
    {true, "x 5", "300", 0, 5, 300},
    {false, "x 10", "100", 10, 0, 100},
    {false, "x 5", "50", 5, 0, 50},
    {false, "x 1", "10", 1, 0, 10},
};

void click() { KxAudioEngine::getInstance()->playEffect(kClick, 0); }

int coins() { return KxUserData::getInstance()->getUserInfo().gold; }

std::string decimal(int n) {
    // The longest int, -2147483648, takes 11 characters and the end mark, so 16 is enough.
    char text[16];
    std::snprintf(text, sizeof text, "%d", n);
    return text;
}

int tagOf(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    // A null sender counts as tag 0, the left slot.
    return node ? node->getTag() : 0;
}

void showBox(engine::Node* parent, const std::string& text, bool cancel, const KxMessageBox::Callback& callback) {
    KxMessageBox::showMessage(parent, text, cancel, callback, nullptr, nullptr, nullptr, nullptr,
                              true);
}

}  // namespace

KxShopLayer* KxShopLayer::create() { return engine::createAutoreleased<KxShopLayer>(); }

KxShopLayer::~KxShopLayer() {
    // Null only if init never ran. Clearing the shared pointer stops an answer that still holds it
    // from reaching a destroyed shop.
    if (mAlive) *mAlive = nullptr;
}

bool KxShopLayer::init() {
    const bool ok = Layer::init();
    // A shared cell that points back to the shop. Purchase answers hold it weakly and look through
    // it, so clearing the cell cuts them all off at once.
    mAlive = std::make_shared<KxShopLayer*>(this);

    mBackdrop = kxShopSprite("msgBoxBg.png");
    mBackdrop->setPosition(mBackdrop->getContentSize().width / 2, mBackdrop->getContentSize().height / 2);
    mBackdrop->setOpacity(255);
    addChild(mBackdrop);

    mPanel = engine::Layer::create();
    mPanel->setPosition(0, 100);
    addChild(mPanel);

    engine::Sprite* background = kxShopSprite("c5_bg.png");
    background->setPosition(327, background->getContentSize().height / 2 - 100);
    mPanel->addChild(background, 1);

    auto tab = [this](engine::Ref* sender) { menuTabPressed(sender); };
    mTab1Button = kxShopButton(KxLocalize::locPictureFile("c5_wanou_hui"), KxLocalize::locPictureFile("c5_wanou"),
                               KxLocalize::locPictureFile("c5_wanou"), tab);
    mTab1Button->setPosition(125, 654);
    // The disabled tab button is the open tab; its disabled picture shows it as selected, and it
    // cannot be pressed again.
    mTab1Button->setEnabled(false);
    mTab2Button =
        kxShopButton(KxLocalize::locPictureFile("c5_zhuangshi_hui"), KxLocalize::locPictureFile("c5_zhuangshi"),
                     KxLocalize::locPictureFile("c5_zhuangshi"), tab);
    mTab2Button->setPosition(280, 654);
    engine::Menu* tabs = engine::Menu::create({mTab1Button, mTab2Button});
    tabs->setPosition(0, 0);
    mPanel->addChild(tabs);

    kxShopAddSprite(mPanel, "c5_jinbi.png", 165, 595, 1);

    mCoinLabel = KxDigitLabel::create(decimal(coins()), kDigits, kDigitWidth, kDigitHeight, '0');
    mCoinLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    mCoinLabel->setPosition(164, 596);
    mPanel->addChild(mCoinLabel, 1);

    mCloseButton = kxShopButton("c5_tuichu.png", "c5_tuichu.png", [this](engine::Ref* s) { menuQuitPressed(s); });
    mCloseButton->setPosition(560, 640);
    engine::Menu* closeMenu = engine::Menu::create({mCloseButton});
    closeMenu->setPosition(0, 0);
    mPanel->addChild(closeMenu, 1);

    // The order matters: the number of slots and the arrows depend on the items, and loading
    // writes into the slots.
    initTab1Data();
    initTab1Layer();
    mPage = 0;
    loadTab1CurData();

    // Parks the panel at x 640, off to the right; the slide in onEnterTransitionDidFinish brings
    // it to 0.
    mPanel->setPositionX(640);
    setKeyboardEnabled(true);
    return ok;
}

void KxShopLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    mBackdrop->runAction(engine::FadeTo::create(0.5f, 200));
    // Slides past the goal to -50, back to 25 and then rests at 0, which makes the panel bounce.
    mPanel->runAction(engine::Sequence::create(
        engine::EaseOut::create(engine::MoveTo::create(0.3f, engine::Vec2(-50, 100)), 3.0f),
        engine::MoveTo::create(0.1f, engine::Vec2(25, 100)), engine::MoveTo::create(0.1f, engine::Vec2(0, 100))));
}

void KxShopLayer::onExit() {
    // Gone from the screen (closed, or its scene replaced): answers reach nothing.
    if (mAlive) *mAlive = nullptr;
    Layer::onExit();
}

void KxShopLayer::updateCoins() {
    mCoinLabel->setString(decimal(coins()));
    // A new balance can enable or disable the buy buttons, so the slots are loaded again too.
    loadTab1CurData();
}

// ---- characters tab

void KxShopLayer::initTab1Data() {
    KxUserData* data = KxUserData::getInstance();
    const std::vector<KxUserPet> pets = data->getUserPets();
    const std::vector<std::int32_t> owned = data->getUserInfo().roles;
    // Pets, pictures and name keys are matched by position, so the loop stops at the shorter of
    // the pet and picture lists.
    const std::size_t n = std::min<std::size_t>(kPetSmallPictures.size(), pets.size());
    for (std::size_t i = 0; i < n; ++i) {
        const KxUserPet& pet = pets[i];
        // Pets without a price and pets the user already owns are not offered.
        if (pet.price <= 0 || std::find(owned.begin(), owned.end(), pet.id) != owned.end()) continue;
        KxShopTab1Item* item = KxShopTab1Item::create();
        item->name = KxLocalize::locString(kPetNameKeys[i]);
        item->picture = kPetSmallPictures[i];
        item->price = pet.price;
        item->petId = pet.id;
        mItems.pushBack(item);
    }
}

// Builds the arrows and slots without contents; loadTab1CurData fills them. It appends to the node
// lists, so they have to be empty on entry, as on first use and after the clearing in buyResult.
void KxShopLayer::initTab1Layer() {
    mTab1Layer = engine::Layer::create();
    mTab1Layer->setPosition(4, 0);
    mPanel->addChild(mTab1Layer, 1);

    // Two items fit without paging. With fewer than three the arrow pointers stay null, which
    // loadTab1CurData checks for.
    if (offered() > 2) {
        mArrowLeft =
            kxShopButton("c5_jiantouL.png", "c5_jiantouL.png", [this](engine::Ref* s) { tab1ArrowLPressed(s); });
        mArrowLeft->setPosition(100, 527);
        mArrowLeft->setVisible(false);
        mArrowRight =
            kxShopButton("c5_jiantouR.png", "c5_jiantouR.png", [this](engine::Ref* s) { tab1ArrowRPressed(s); });
        mArrowRight->setPosition(535, 527);
        engine::Menu* arrows = engine::Menu::create({mArrowLeft, mArrowRight});
        arrows->setPosition(0, 0);
        mTab1Layer->addChild(arrows);
        setTab1TouchEnable(true);
    }

    // A single remaining item gets only the left slot, and with none left no slot is built.
    const int slots = std::min(kSlotCount, offered());
    for (int j = 0; j < slots; ++j) {
        const engine::Vec2 point = j == 0 ? engine::Vec2(190, 325) : engine::Vec2(450, 325);
        kxShopAddSprite(mTab1Layer, "c5_ban.png", point.x, point.y);

        engine::Layer* slot = engine::Layer::create();
        // Gives each slot its own origin so that the children use the same coordinates in both.
        // The left one starts at (61, 96), and x 129 inside it falls on the plate's centre at 190.
        slot->setPosition(point.x - 129, point.y - 229);
        mTab1Layer->addChild(slot);

        engine::Label* name = engine::Label::createWithSystemFont("", "Marker Felt", 32);
        name->setPosition(129, 350);
        slot->addChild(name);
        mNameLabels.pushBack(name);

        engine::Sprite* picture = engine::Sprite::create();
        picture->setPosition(129, 200);
        slot->addChild(picture);
        mPictures.pushBack(picture);

        engine::MenuItemSprite* buy = kxShopButton("c5_anniu.png", "c5_anniu_hui.png", "c5_anniu_hui.png",
                                                   [this](engine::Ref* s) { tab1CoinPressed(s); });
        buy->setPosition(129, 8);
        // The tag is the slot, not the item; the press handlers add mPage to find the item.
        buy->setTag(j);
        engine::Menu* buyMenu = engine::Menu::create({buy});
        buyMenu->setPosition(0, 0);
        slot->addChild(buyMenu);
        mCoinButtons.pushBack(buy);

        KxDigitLabel* price = KxDigitLabel::create("", kDigits, kDigitWidth, kDigitHeight, '0');
        price->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        price->setPosition(155, 12);
        slot->addChild(price);
        mPriceLabels.pushBack(price);

        // The watch button and its caption share one layer so that both can be hidden together for
        // a character that is not unlocked by advertisements.
        engine::Layer* ad = engine::Layer::create();
        ad->setPosition(0, 0);
        engine::MenuItemSprite* watch =
            kxShopButton("c5_watchAds.png", "c5_watchAds.png", [this](engine::Ref* s) { watchAdsMenuPressed(s); });
        watch->setPosition(129, -50);
        watch->setTag(j);
        engine::Menu* watchMenu = engine::Menu::create({watch});
        watchMenu->setPosition(0, 0);
        ad->addChild(watchMenu);
        engine::Label* caption =
            engine::Label::createWithSystemFont(KxLocalize::locString("watchAdsText"), "Marker Felt", 20);
        caption->setPosition(129, -80);
        ad->addChild(caption);
        slot->addChild(ad);
        mAdLayers.pushBack(ad);
    }
}

// Slot j shows item mPage + j. With 5 items and mPage 3 the slots show items 3 and 4, and the
// right arrow is hidden because 3 is 5 - 2, the last page.
void KxShopLayer::loadTab1CurData() {
    if (offered() == 0) return;
    const std::vector<std::int32_t>& unlock = KxAdsConfig::getInstance()->unlockPetIds;
    const int slots = std::min<int>(kSlotCount, static_cast<int>(mNameLabels.size()));
    // Counts the slots really built, so a lone item does not lead to a second label that is not
    // there.
    for (int j = 0; j < slots; ++j) {
        KxShopTab1Item* item = mItems.at(static_cast<std::size_t>(mPage + j));
        if (!item) continue;
        mNameLabels[j]->setString(item->name);
        kxShopSetPicture(mPictures[j], item->picture);
        mPriceLabels[j]->setString(decimal(item->price));
        mPriceLabels[j]->setColor(engine::Color3B(255, 255, 255));
        // Having exactly the price is enough to buy.
        mCoinButtons[j]->setEnabled(coins() >= item->price);
        mAdLayers[j]->setVisible(std::find(unlock.begin(), unlock.end(), item->petId) != unlock.end());
    }
    if (offered() > 2 && mArrowLeft && mArrowRight) {
        mArrowLeft->setVisible(mPage != 0);
        mArrowRight->setVisible(mPage != offered() - 2);
    }
}

void KxShopLayer::showTab1Layer() {
    mTab1Layer->setVisible(true);
    if (mTab2Layer) mTab2Layer->setVisible(false);
    setTab1TouchEnable(true);
}

void KxShopLayer::setTab1TouchEnable(bool on) { kxSwallowTouches(this, on); }

void KxShopLayer::tab1ArrowLPressed(engine::Ref*) {
    if (!acting()) return;
    click();
    // Moves by one character, not by a whole pair, so one of the two stays in view. The check
    // stops at the first item.
    if (mPage != 0 && offered() > 2) {
        --mPage;
        loadTab1CurData();
    }
}

void KxShopLayer::tab1ArrowRPressed(engine::Ref*) {
    if (!acting()) return;
    click();
    // The last page starts two before the end, so that both slots stay filled.
    if (mPage != offered() - 2 && offered() > 2) {
        ++mPage;
        loadTab1CurData();
    }
}

bool KxShopLayer::inSwipeRect(const engine::Vec2& p) { return p.x >= 50 && p.x <= 580 && p.y >= 100 && p.y <= 550; }

bool KxShopLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!acting()) return false;
    return mSwipe.began(touch->getLocation(), inSwipeRect(touch->getLocation()));
}

void KxShopLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 at = touch->getLocation();
    int dx = 0;
    // ended comes first in the condition, so the swipe is told of its end even when the shop is
    // not acting and ignores the result.
    if (!mSwipe.ended(at, inSwipeRect(at), dx) || !acting()) return;
    // A swipe to the left shows the next character and one to the right the previous. A move of
    // exactly kSwipeDistance does nothing.
    if (dx < -kSwipeDistance) {
        // Reuses the arrow handler for its click sound and its check at the ends of the list; it
        // ignores the sender, so null will do.
        tab1ArrowRPressed(nullptr);
    } else if (dx > kSwipeDistance) {
        tab1ArrowLPressed(nullptr);
    }
}

void KxShopLayer::onTouchCancelled(engine::Touch*, engine::Event*) { mSwipe.tracking = false; }

// ---- buying a character

void KxShopLayer::tab1CoinPressed(engine::Ref* sender) {
    if (!acting()) return;
    // With mPage 3, the right slot's tag 1 selects item 4. The index is kept because the
    // confirmation and the answer come later.
    mSelected = mPage + tagOf(sender);
    // Stays set while the box is open and the purchase runs; a cancel or buyResult clears it.
    mBusy = true;
    showBox(this, KxLocalize::locString("buyPetTip"), true, [this](int tag) { messageboxCallbackComfirmBuy(tag); });
}

namespace {
// The purchase's answer, for the shop only while it is on the screen.
KxUserData::BuyCallback answerFor(const std::shared_ptr<KxShopLayer*>& alive) {
    // Weak, so a waiting answer does not keep the cell alive. lock fails once the shop is gone,
    // and the pointer inside is null once it has left the screen, so both are tested.
    std::weak_ptr<KxShopLayer*> weak = alive;
    return [weak](int result) {
        std::shared_ptr<KxShopLayer*> shop = weak.lock();
        if (shop && *shop) (*shop)->buyResult(result);
    };
}
}  // namespace

void KxShopLayer::messageboxCallbackComfirmBuy(int tag) {
    KxShopTab1Item* item = mItems.at(static_cast<std::size_t>(mSelected));
    // A cancel, a missing item or a closing shop ends the purchase here, so mBusy is cleared at
    // once. After a confirm that is left to buyResult.
    if (tag != KxMessageBox::kConfirmTag || !item || mClosing) {
        mBusy = false;
        return;
    }
    KxUserData::getInstance()->buyPet(item->petId, item->price, answerFor(mAlive), false);
}

void KxShopLayer::watchAdsMenuPressed(engine::Ref* sender) {
    if (!acting()) return;
    mSelected = mPage + tagOf(sender);
    KxShopTab1Item* item = mItems.at(static_cast<std::size_t>(mSelected));
    if (!item) return;
    PindrokeModule* module = PindrokeModule::getInstance();
    module->showInterstitial(mSelected == 5 ? 4 : 3, true);
    // Set before buyPet because the answer clears it: set afterwards, an answer given during the
    // call would leave the shop busy.
    mBusy = true;
    module->gaEvent("ads", "role_unlock", decimal(item->petId));
    // Granted at once, whether or not an advertisement is shown.
    KxUserData::getInstance()->buyPet(item->petId, 0, answerFor(mAlive), true);
}

std::string KxShopLayer::purchaseAction(int petId) {
    // Ids start at 1 and the name table at 0, so id 1 takes entry 0. An id outside the table
    // appears as its number: 0 gives "购买0成功".
    const std::string name = petId >= 1 && petId <= kPetCount ? kPetAnalyticsNames[petId - 1] : decimal(petId);
    return "购买" + name + "成功";
}

void KxShopLayer::buyResult(int result) {
    KxAudioEngine::getInstance()->playEffect(kBuySound, 0);
    if (result == kBuyPetBought) {
        if (KxShopTab1Item* item = mItems.at(static_cast<std::size_t>(mSelected))) {
            // Reads the item's id before the erase, which may free the item.
            PindrokeModule::getInstance()->gaEvent("角色购买", purchaseAction(item->petId), "");
            mItems.erase(static_cast<std::size_t>(mSelected));
        }
        // Keeps both slots filled after the list has shrunk. Buying one of 5 items on page 3
        // leaves 4, so the page becomes 2; with two or fewer left it becomes 0.
        if (mPage > offered() - 2) mPage = offered() - 2 >= 1 ? offered() - 2 : 0;
        // The arrows belong to the layer removed below, and initTab1Layer makes new ones only if
        // more than two items remain, so old pointers would dangle.
        mArrowLeft = nullptr;
        mArrowRight = nullptr;
        // The rebuild appends to these lists, and loading counts from 0, so leftover entries would
        // be filled instead of the new nodes.
        mNameLabels.clear();
        mPictures.clear();
        mCoinButtons.clear();
        mPriceLabels.clear();
        mAdLayers.clear();
        // The answer may come while the goods tab is open; the new layer starts visible and would
        // show through there.
        const bool shown = mTab1Layer->isVisible();
        mPanel->removeChild(mTab1Layer, true);
        initTab1Layer();
        loadTab1CurData();
        mTab1Layer->setVisible(shown);
        mCoinLabel->setString(decimal(coins()));
        if (mMatchScene) mMatchScene->coinChanged();
        showBox(this, KxLocalize::locString("buySuccess"), false, nullptr);
        // Kept until the shop closes, when it is passed to the lobby.
        mBought = true;
    } else if (result == kBuyPetNoCoins) {
        showBox(this, KxLocalize::locString("noEnoughGold"), false, nullptr);
    } else {
        showBox(this, KxLocalize::locString("buyFailed"), false, nullptr);
    }
    mBusy = false;
}

// ---- tabs and closing

void KxShopLayer::menuTabPressed(engine::Ref* sender) {
    if (!acting()) return;
    click();
    const bool goods = sender == mTab2Button;
    // The tab just opened is disabled and the other one enabled, so exactly one can be pressed.
    mTab1Button->setEnabled(goods);
    mTab2Button->setEnabled(!goods);
    if (goods) {
        showTab2Layer();
    } else {
        showTab1Layer();
    }
}

void KxShopLayer::menuQuitPressed(engine::Ref*) {
    if (!acting()) return;
    click();
    // Set before the animation, so a confirmation or a goods purchase during the 0.3 second slide
    // is turned away.
    mClosing = true;
    setTab1TouchEnable(false);
    mBackdrop->runAction(engine::FadeTo::create(0.3f, 0));
    mPanel->runAction(
        engine::Sequence::create(engine::EaseIn::create(engine::MoveTo::create(0.3f, engine::Vec2(640, 100)), 5.0f),
                                 engine::Call::create([this] {
                                     // The lobby is told first, because removal can destroy the
                                     // shop and mBought with it.
                                     if (mMatchScene) mMatchScene->shopLayerQuit(mBought);
                                     removeFromParentAndCleanup(true);
                                 })));
}

void KxShopLayer::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key == engine::KeyCode::Back) menuQuitPressed(nullptr);
}

// ---- goods tab

void KxShopLayer::showTab2Layer() {
    // The goods table is built the first time its tab is opened and only shown or hidden after
    // that.
    if (!mTab2Layer) initTab2Layer();
    mTab1Layer->setVisible(false);
    mTab2Layer->setVisible(true);
    // Turns off the layer's own touch handling, which serves the swipes of the characters tab now
    // hidden.
    setTab1TouchEnable(false);
}

void KxShopLayer::initTab2Layer() {
    mTab2Layer = engine::Layer::create();
    mPanel->addChild(mTab2Layer, 1);
    mGoodsTable = engine::TableView::create(this, engine::Size(500, 520));
    mGoodsTable->setPosition(72, 30);
    mTab2Layer->addChild(mGoodsTable);
    mGoodsTable->reloadData();
}

engine::Size KxShopLayer::tableCellSizeForIndex(engine::TableView*, long) { return engine::Size(500, 130); }

engine::TableViewCell* KxShopLayer::tableCellAtIndex(engine::TableView* table, long idx) {
    auto* cell = dynamic_cast<KxPaidTableCell*>(table->dequeueCell());
    if (!cell) {
        cell = KxPaidTableCell::create();
        // Needed only for a new cell; a reused one was given the shop when it was made.
        cell->setShopLayer(this);
    }
    if (idx < 0 || idx >= kGoodsRows) return cell;
    const Goods& goods = kGoods[idx];
    // Both setters replace picture, tip and amount, so a reused cell can change from cards to
    // flowers.
    if (goods.card) {
        cell->setCardText(goods.amount);
    } else {
        cell->setFlowerText(goods.amount);
    }
    cell->setNumText(goods.price);
    return cell;
}

void KxShopLayer::userPaidPressed(int row) {
    // Takes one purchase at a time: mCanBuy goes off here, and resetBuy is called a second later.
    // The row check protects the kGoods lookup from an index such as -1.
    if (!mCanBuy || mClosing || row < 0 || row >= kGoodsRows) return;
    mCanBuy = false;
    runAction(engine::Sequence::create(engine::Delay::create(1.0f), engine::Call::create([this] { resetBuy(); })));
    const Goods& goods = kGoods[row];
    // Row 1, for example, passes power 10, no cards and 100 coins.
    PindrokeModule::getInstance()->buyGoods(goods.power, goods.cards, goods.coins);
}
