/*
 * Keeps the chooser on a panel that starts below the screen, slides in once the enter transition
 * has finished and slides out again on OK. The six slots are built once and reused: item k is
 * drawn in slot k - 6 * mPage, so paging and selecting repaint existing sprites instead of
 * creating new ones. A touch ends either as a tap on a figure or as a swipe, and a swipe goes
 * through the same handlers as the arrow buttons. mInfoLayer and mClosing work as locks: while
 * either is set, paging, selecting and OK do nothing.
 */
#include "src/shop/KxChooseLayer.h"

#include <algorithm>

#include "engine/scene/Actions.h"
#include "engine/text/Label.h"
#include "engine/ui/Menu.h"
#include "src/data/KxClearData.h"
#include "src/data/KxLocalize.h"
#include "src/data/KxPetTables.h"
#include "src/data/KxUserData.h"
#include "src/lobby/KxMatchScene.h"
#include "src/media/KxAudioEngine.h"
#include "src/screens/KxScreenPictures.h"
#include "src/shop/KxShopPictures.h"

namespace {

void click() { KxAudioEngine::getInstance()->playEffect("button_click.mp3", 0); }

// Null, or a sender that is not a node, counts as tag 0, which the info button handler reads as
// the first slot.
int tagOf(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    return node ? node->getTag() : 0;
}

}  // namespace

KxChooseLayer* KxChooseLayer::create() { return engine::createAutoreleased<KxChooseLayer>(); }

bool KxChooseLayer::init() {
    const bool ok = Layer::init();
    load();
    setCharacterTouchEnable(true);
    setKeyboardEnabled(true);
    return ok;
}

void KxChooseLayer::load() {
    mBackdrop = kxShopSprite("msgBoxBg.png");
    mBackdrop->setPosition(mBackdrop->getContentSize().width / 2, mBackdrop->getContentSize().height / 2);
    addChild(mBackdrop);

    mPanel = engine::Layer::create();
    // Parked 1000 units down; onEnterTransitionDidFinish() slides it to 0, and OK sends it back
    // here.
    mPanel->setPosition(0, -1000);
    addChild(mPanel);

    kxShopAddSprite(mPanel, "gbb.png", 320, 600);
    kxShopAddSprite(mPanel, KxLocalize::locPictureFile("wdjs"), 320, 990);
    mOkButton = kxShopButton(KxLocalize::locPictureFile("cansai"), KxLocalize::locPictureFile("cansai_hui"),
                             [this](engine::Ref* s) { menuOkPressed(s); });
    mOkButton->setPosition(320, 180);
    engine::Menu* okMenu = engine::Menu::create({mOkButton});
    okMenu->setPosition(0, 0);
    mPanel->addChild(okMenu);

    // The order matters: setIndex() searches the items that initCharacterData() collects, and
    // loadCharacterData() paints the sprites of addCharacterLayer() for the page that setIndex()
    // picked.
    addCharacterLayer();
    initCharacterData();
    setIndex();
    mInfoLayer = nullptr;
    loadCharacterData(0);
}

// Lays out two rows of three: slots 0 to 2 at x 140, 320 and 500 with y 730, slots 3 to 5 at the
// same x with y 450. The sprites start without a picture; drawSlot() supplies one when an item
// falls in the slot.
void KxChooseLayer::addCharacterLayer() {
    float x = 140, y = 730;
    std::vector<engine::MenuItem*> infoItems;
    for (int s = 0; s < kSlots; ++s) {
        // Base, figure and name share one position and z-order, so they are added from back to
        // front.
        engine::RefVector<engine::Sprite>* lists[] = {&mBases, &mFigures, &mNameSprites};
        for (auto* list : lists) {
            engine::Sprite* sprite = engine::Sprite::create();
            sprite->setPosition(x, y);
            mPanel->addChild(sprite, 1);
            list->pushBack(sprite);
        }
        engine::MenuItemSprite* info =
            kxShopButton(KxLocalize::locPictureFile("jianjie"), KxLocalize::locPictureFile("jianjie_hui"),
                         [this](engine::Ref* sender) { infoMenuPressed(sender); });
        // The tag is the slot, not the item, since the buttons stay while pages change;
        // infoMenuPressed() adds the page offset.
        info->setTag(s);
        info->setPosition(x, y - 100);
        mInfoButtons.pushBack(info);
        infoItems.push_back(info);

        mMarks.pushBack(kxShopAddSprite(mPanel, KxLocalize::locPictureFile("sai"), x + 60, y, 1));

        if (s == 2) {
            x = 140;
            y -= 280;
        } else {
            x += 180;
        }
    }
    engine::MenuItemSprite* left = kxShopButton("jiantou - zuo.png", "jiantou - zuo.png",
                                                [this](engine::Ref* sender) { characterArrowLPressed(sender); });
    engine::MenuItemSprite* right = kxShopButton("jiantou - you.png", "jiantou - you.png",
                                                 [this](engine::Ref* sender) { characterArrowRPressed(sender); });
    left->setPosition(86, 885);
    right->setPosition(548, 885);
    // loadCharacterData() relies on this order: index 0 is the left arrow, index 1 the right one.
    mArrows.pushBack(left);
    mArrows.pushBack(right);
    engine::Menu* arrows = engine::Menu::create({left, right});
    arrows->setPosition(0, 0);
    mPanel->addChild(arrows, 1);
    engine::Menu* infos = engine::Menu::createWithArray(infoItems);
    infos->setPosition(0, 0);
    mPanel->addChild(infos, 1);
}

// Offers a pet when its price is 0 or less, or when its id is among the user's roles. Skipped pets
// leave no gap in mItems, so an item's index can differ from its catalogue position: if entry 2 is
// skipped, entry 3 becomes item 2.
void KxChooseLayer::initCharacterData() {
    KxUserData* data = KxUserData::getInstance();
    const std::vector<KxUserPet> pets = data->getUserPets();
    const std::vector<std::int32_t> owned = data->getUserInfo().roles;
    // The picture and skill tables are indexed by catalogue position, so the loop must stop at
    // kPetCount even when the catalogue is longer.
    const std::size_t n = std::min<std::size_t>(kPetCount, pets.size());
    for (std::size_t i = 0; i < n; ++i) {
        const KxUserPet& pet = pets[i];
        if (pet.price > 0 && std::find(owned.begin(), owned.end(), pet.id) == owned.end()) continue;
        KxCharacterItem* item = KxCharacterItem::create();
        item->namePicture = KxLocalize::locPictureFile(kPetNamePictures[i]);
        item->figurePicture = kPetFigurePictures[i];
        item->skillText = KxLocalize::locString(kPetSkillKeys[i]);
        item->petId = pet.id;
        mItems.pushBack(item);
    }
}

// Restores the stored choice and opens the page that holds it: item 7 gives page 7 / 6 = 1. A
// stored id of 1 or less, or one that is no longer offered, falls back to pet 1 and the first
// item.
void KxChooseLayer::setIndex() {
    const int id = KxClearData::instance()->getPetSelectId();
    if (id > 1) {
        for (int k = 0; k < count(); ++k) {
            if (mItems[k]->petId != id) continue;
            selectedPetId = id;
            mSelectedIndex = k;
            mPage = k / kSlots;
            return;
        }
    }
    selectedPetId = 1;
    mSelectedIndex = 0;
    mPage = 0;
}

// Paints one slot from item k, which must be a valid index. The state is carried by the file
// names: a slot that is not highlighted uses the same names with "an_" in front. A skill text of
// 13 bytes or more gets the other base and the info button, one of 12 does not.
void KxChooseLayer::drawSlot(int s, int k, bool highlighted) {
    KxCharacterItem* item = mItems[k];
    const bool longSkill = item->skillText.size() > kShortSkillBytes;
    const std::string prefix = highlighted ? "" : "an_";
    kxShopSetPicture(mFigures[s], prefix + item->figurePicture);
    kxShopSetPicture(mNameSprites[s], prefix + item->namePicture);
    kxShopSetPicture(mBases[s], prefix + (longSkill ? "dipan2.png" : "dipan.png"));
    mMarks[s]->setVisible(highlighted);
    mInfoButtons[s]->setVisible(longSkill);
}

// Repaints the current page; the argument is ignored. On page 1 with 8 items, slots 0 and 1 show
// items 6 and 7 and the other four are hidden.
void KxChooseLayer::loadCharacterData(int) {
    for (int s = 0; s < kSlots; ++s) {
        const int k = kSlots * mPage + s;
        const bool shown = k < count();
        for (engine::Node* node : {static_cast<engine::Node*>(mBases[s]), static_cast<engine::Node*>(mMarks[s]),
                                   static_cast<engine::Node*>(mFigures[s]), static_cast<engine::Node*>(mNameSprites[s]),
                                   static_cast<engine::Node*>(mInfoButtons[s])}) {
            node->setVisible(shown);
        }
        // Must follow the loop above, which makes the mark and the info button visible as well;
        // drawSlot() then hides them where they don't belong.
        if (shown) drawSlot(s, k, k == mSelectedIndex);
    }
    // Six items fit on one page, so neither arrow is needed. From seven on, an arrow is hidden at
    // its own end: with 8 items the last page is (8 - 1) / 6 = 1.
    if (count() < 7) {
        mArrows[0]->setVisible(false);
        mArrows[1]->setVisible(false);
    } else {
        mArrows[0]->setVisible(mPage != 0);
        mArrows[1]->setVisible(mPage != (count() - 1) / kSlots);
    }
}

// Moves the highlight to slot s of the current page. The click sounds even if the slot is empty or
// already selected.
void KxChooseLayer::changeCharacterSelection(int, int s) {
    click();
    const int k = kSlots * mPage + s;
    if (k == mSelectedIndex || k >= count() || s < 0 || s >= kSlots) return;
    // The old selection may be on another page. With item 2 selected and page 1 shown, old is 2 -
    // 6 = -4, so there is no slot to dim.
    const int old = mSelectedIndex - kSlots * mPage;
    if (old >= 0 && old < kSlots) drawSlot(old, mSelectedIndex, false);
    mSelectedIndex = k;
    drawSlot(s, k, true);
    selectedPetId = mItems[k]->petId;
}

void KxChooseLayer::characterArrowLPressed(engine::Ref*) {
    if (mInfoLayer || mClosing) return;
    click();
    if (mPage != 0 && count() > kSlots) {
        --mPage;
        loadCharacterData(0);
    }
}

void KxChooseLayer::characterArrowRPressed(engine::Ref*) {
    if (mInfoLayer || mClosing) return;
    click();
    // Page 1 is the last possible one, as initCharacterData() collects at most kPetCount items,
    // which fill two pages.
    if (mPage != 1 && count() > kSlots) {
        ++mPage;
        loadCharacterData(0);
    }
}

void KxChooseLayer::setCharacterTouchEnable(bool on) { kxSwallowTouches(this, on); }

bool KxChooseLayer::inTouchRect(const engine::Vec2& p) { return p.x >= 30 && p.x <= 610 && p.y >= 200 && p.y <= 1000; }

bool KxChooseLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (mInfoLayer) return false;
    return mSwipe.began(touch->getLocation(), inTouchRect(touch->getLocation()));
}

void KxChooseLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 at = touch->getLocation();
    int dx = 0;
    // The tracker is told of the end first, whatever the two locks say, so the touch is closed in
    // it even when its result is then dropped.
    if (mSwipe.ended(at, inTouchRect(at), dx) && !mInfoLayer && !mClosing) {
        // A move of less than 16 units either way is a tap; exactly 16 is already a swipe. A swipe
        // to the left (dx below 0) turns to the next page.
        if (dx > -kSwipeDistance && dx < kSwipeDistance) {
            // The figures' boxes are in the panel's space, which moves while it slides in.
            const engine::Vec2 inPanel = mPanel->convertToNodeSpace(at);
            for (int s = 0; s < kSlots; ++s) {
                if (mFigures[s]->isVisible() && mFigures[s]->getBoundingBox().containsPoint(inPanel)) {
                    changeCharacterSelection(0, s);
                    break;
                }
            }
        } else {
            engine::RefPtr<engine::Node> sender = engine::Node::create();
            sender->setTag(0);
            if (dx < 0) {
                characterArrowRPressed(sender.get());
            } else {
                characterArrowLPressed(sender.get());
            }
        }
    }
}

void KxChooseLayer::onTouchCancelled(engine::Touch*, engine::Event*) { mSwipe.tracking = false; }

void KxChooseLayer::infoMenuPressed(engine::Ref* sender) {
    if (mInfoLayer || mClosing) return;
    click();
    // The button's tag is a slot: tag 1 on page 1 is item 6 + 1 = 7.
    const int k = kSlots * mPage + tagOf(sender);
    if (k >= 0 && k < count()) addInfoLayer(mItems[k]);
}

void KxChooseLayer::addInfoLayer(KxCharacterItem* item) {
    mInfoBackdrop = kxShopSprite("msgBoxBg.png");
    mInfoBackdrop->setPosition(mInfoBackdrop->getContentSize().width / 2, mInfoBackdrop->getContentSize().height / 2);
    mPanel->addChild(mInfoBackdrop, 2);
    mInfoLayer = engine::Layer::create();
    mPanel->addChild(mInfoLayer, 2);

    kxShopAddSprite(mInfoLayer, "xr_tsk.png", 320, 620);
    kxShopAddSprite(mInfoLayer, KxLocalize::locPictureFile("jianjie_prf"), 320, 800);
    engine::MenuItemSprite* close = kxShopButton("jianjie_tuichu.png", "jianjie_tuichu.png",
                                                 [this](engine::Ref* sender) { quitInfoPressed(sender); });
    close->setPosition(470, 800);
    engine::Menu* menu = engine::Menu::create({close});
    menu->setPosition(0, 0);
    mInfoLayer->addChild(menu, 2);
    kxShopAddSprite(mInfoLayer, item->figurePicture, 320, 625);
    engine::Label* skill =
        engine::Label::createWithSystemFont(item->skillText, "Arial", 28, engine::Size(280, 140),
                                            engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    skill->enableShadow(engine::Color4B(0, 0, 0, 255), engine::Size(2, -2), 0);
    skill->setAnchorPoint(engine::Vec2(0, 0));
    skill->setPosition(178, 470);
    mInfoLayer->addChild(skill);

    // Pops up from nothing: slightly past full size, then back to 1.
    mInfoLayer->setScale(0);
    mInfoLayer->runAction(
        engine::Sequence::create(engine::ScaleTo::create(0.2f, 1.1f), engine::ScaleTo::create(0.05f, 1.0f)));
}

void KxChooseLayer::quitInfoPressed(engine::Ref*) {
    click();
    // The tagged action marks a close in progress, so a second press can't start another.
    // mInfoLayer stays set while it shrinks, which keeps the page beneath locked until
    // afterQuitInfo().
    if (!mInfoLayer || mInfoLayer->getNumberOfRunningActionsByTag(kCloseInfoTag) > 0) return;
    engine::Action* shrink =
        engine::Sequence::create(engine::ScaleTo::create(0.15f, 0), engine::Call::create([this] { afterQuitInfo(); }));
    shrink->setTag(kCloseInfoTag);
    mInfoLayer->runAction(shrink);
}

// Clearing both pointers releases the lock that the other handlers test.
void KxChooseLayer::afterQuitInfo() {
    if (mInfoLayer) mPanel->removeChild(mInfoLayer, true);
    if (mInfoBackdrop) mPanel->removeChild(mInfoBackdrop, true);
    mInfoLayer = nullptr;
    mInfoBackdrop = nullptr;
}

void KxChooseLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    mBackdrop->setOpacity(255);
    mBackdrop->runAction(engine::FadeTo::create(0.5f, 200));
    mPanel->runAction(engine::EaseOut::create(engine::MoveTo::create(0.5f, engine::Vec2(0, 0)), 3.0f));
}

// Also reached from the back key, which therefore does nothing while the info overlay is open. The
// choice is stored at once; the lobby hears of it when the panel has slid out.
void KxChooseLayer::menuOkPressed(engine::Ref*) {
    if (mInfoLayer || mClosing) return;
    mClosing = true;
    click();
    setCharacterTouchEnable(false);
    KxClearData::instance()->setPetSelectId(selectedPetId);
    mBackdrop->runAction(engine::FadeTo::create(0.3f, 0));
    // OK can come during the slide-in, whose move would otherwise compete with the one out.
    mPanel->stopAllActions();
    // The id is the catalogue's (outside input): its index only when it names one of the eight.
    const int index = selectedPetId >= 1 && selectedPetId <= kPetCount ? selectedPetId - 1 : 0;
    mPanel->runAction(engine::Sequence::create(engine::MoveTo::create(0.3f, engine::Vec2(0, -1000)),
                                               engine::Call::create([this, index] {
                                                   // The lobby is told before the removal, as removing
                                                   // the layer may destroy it and nothing may touch its
                                                   // members afterwards.
                                                   if (mMatchScene) mMatchScene->chooseLayerQuit(index);
                                                   removeFromParentAndCleanup(true);
                                               })));
}

void KxChooseLayer::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key == engine::KeyCode::Back) menuOkPressed(nullptr);
}
