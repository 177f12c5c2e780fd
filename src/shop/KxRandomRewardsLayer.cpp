/*
 * Shows one drawn prize in a box that pops up, and grants it when the get button is pressed. The
 * box is built after the enter transition: showRewardsBox creates the nodes, and addRewardData
 * then draws the prize and fills them in. A repeating timer swaps the glow picture meanwhile. Both
 * buttons end in menuClosePressed, whose closing flag lets only the first press count, and the box
 * shrinks before the layer removes itself. Power and coins are credited through the lobby, so
 * setMatchScene has to come before the get button is used.
 */
#include "src/shop/KxRandomRewardsLayer.h"

#include <cstdio>

#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/ui/Menu.h"
#include "src/core/PindrokeModule.h"
#include "src/data/KxLocalize.h"
#include "src/data/KxPetTables.h"
#include "src/data/KxUserData.h"
#include "src/lobby/KxMatchScene.h"
#include "src/shop/KxShopPictures.h"

KxRandomRewardsLayer* KxRandomRewardsLayer::create() { return engine::createAutoreleased<KxRandomRewardsLayer>(); }

bool KxRandomRewardsLayer::init() {
    const bool ok = Layer::init();
    setTouchMode(TouchMode::OneByOne);
    // onTouchBegan accepts each touch and swallowing keeps it here, so the screen below does not
    // react while the dialog is up.
    setSwallowsTouches(true);
    setTouchEnabled(true);
    engine::Sprite* dim = kxShopSprite("msgBoxBg.png");
    dim->setPosition(dim->getContentSize().width / 2, dim->getContentSize().height / 2);
    addChild(dim);
    return ok;
}

void KxRandomRewardsLayer::onEnter() { Layer::onEnter(); }

void KxRandomRewardsLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    // The layer can enter more than once; the test keeps a second entry from drawing another prize
    // and building another box.
    if (!boxSprite) showRewardsBox();
}

void KxRandomRewardsLayer::showRewardsBox() {
    const engine::Size size = getContentSize();
    boxSprite = kxShopSprite("rewardsBox.png");
    boxSprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    boxSprite->setPosition(size.width / 2, size.height / 2);
    addChild(boxSprite);
    const engine::Size box = boxSprite->getContentSize();

    closeButton = kxShopButton("rewardsClose.png", "rewardsClose.png", [this](engine::Ref* s) { menuClosePressed(s); });
    closeButton->setPosition(box.width - 20, box.height);
    getButton =
        kxShopButton("viewAdButton.png", "viewAdButton_h.png", [this](engine::Ref* s) { menuViewAdPressed(s); });
    getButton->setPosition(box.width / 2, 70);
    engine::Menu* menu = engine::Menu::create({closeButton, getButton});
    menu->setPosition(0, 0);
    boxSprite->addChild(menu, 1);

    const engine::Size button = getButton->getContentSize();
    adIcon = kxShopSprite("viewAdIcon.png");
    adIcon->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    adIcon->setPosition(button.width / 2, button.height / 2);
    getButton->addChild(adIcon);
    getLabel = engine::Label::createWithSystemFont("", "Arial", 32);
    getLabel->setTextColor(engine::Color4B::WHITE);
    getLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Moved right by half the icon's width to leave room for the icon at its left; addRewardData
    // places the icon once the text is known.
    getLabel->setPosition(button.width / 2 + adIcon->getContentSize().width / 2, button.height / 2);
    getButton->addChild(getLabel);

    const engine::Vec2 glowAt(box.width / 2, box.height / 2 + 40);
    engine::Sprite* fixedGlow = kxShopSprite("reward_guang.png");
    fixedGlow->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    fixedGlow->setPosition(glowAt);
    boxSprite->addChild(fixedGlow);
    glowSprite = kxShopSprite("reward_guang1.png");
    glowSprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    glowSprite->setPosition(glowAt);
    boxSprite->addChild(glowSprite);

    iconSprite = engine::Sprite::create();
    iconSprite->setPosition(glowAt);
    boxSprite->addChild(iconSprite);

    amountLabel = engine::Label::createWithSystemFont("", "Arial", 32);
    amountLabel->setTextColor(engine::Color4B(255, 255, 0, 255));
    amountLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    amountLabel->setPosition(box.width / 2, 160);
    boxSprite->addChild(amountLabel);

    // Has to follow the creation of the button, labels and sprites above, because it writes to
    // them without checks.
    addRewardData();

    boxSprite->setScale(0);
    boxSprite->runAction(engine::ScaleTo::create(0.3f, 1.0f));
    glowTick = 0;
    // Runs update every 0.1 seconds under its own key rather than once per frame.
    schedule(
        "glow", [this](float dt) { update(dt); }, kGlowInterval);
}

void KxRandomRewardsLayer::addRewardData() {
    reward = KxRandomRewardsMgr::getReward();
    // With no prize the icon, button text and amount stay empty, and the get button merely closes
    // the box.
    if (reward.kind == kRewardNone) return;
    const engine::Size button = getButton->getContentSize();
    // Without an advertisement the icon is hidden, so the text moves back to the middle of the
    // button.
    if (!reward.adOffer) {
        adIcon->setVisible(false);
        getLabel->setPositionX(button.width / 2);
    } else {
        adIcon->setVisible(true);
    }
    // Coins are the default; the branches below replace picture and text for the other kinds.
    const char* picture = "reward_glod.png";
    std::string text = KxLocalize::locString("rewardTip_gold");
    if (reward.kind == kRewardPower) {
        picture = "reward_flower.png";
        text = KxLocalize::locString("rewardTip_hp");
    } else if (reward.kind == kRewardPet) {
        // One picture for every character prize.
        picture = kPetSmallPictures[6];
        text = KxLocalize::locString("rewardTip_character");
    }
    kxShopSetPicture(iconSprite, picture);
    getLabel->setString(text);
    amountLabel->setVisible(reward.kind != kRewardPet);
    // Leaves a gap of 10 between icon and text, and needs the final text for its width. With a
    // button 200 wide, an icon 40 wide and a text 100 wide, the label is at 120 and the icon at
    // 120 - 50 - 20 - 10 = 40, so the icon ends at 60 and the text starts at 70.
    const double x = static_cast<double>(getLabel->getPositionX()) - getLabel->getContentSize().width / 2.0 -
                     adIcon->getContentSize().width / 2.0 - 10.0;
    adIcon->setPositionX(static_cast<float>(x));
    char amount[24];
    std::snprintf(amount, sizeof amount, "x%d", reward.amount);
    amountLabel->setString(amount);
}

void KxRandomRewardsLayer::update(float) {
    // Even ticks show the second picture. The box starts with the first one, so tick 0 already
    // makes a visible change.
    kxShopSetPicture(glowSprite, glowTick % 2 == 0 ? "reward_guang2.png" : "reward_guang1.png");
    ++glowTick;
}

void KxRandomRewardsLayer::menuViewAdPressed(engine::Ref* sender) {
    // Keeps a second press, or one during the shrinking, from granting the prize twice.
    if (closing) return;
    KxMatchScene* owner = matchScene;  // closing may remove this dialog
    if (reward.kind == kRewardPet) {
        // Price 0 makes the character free, and the null callback means this dialog does not wait
        // for the answer.
        KxUserData::getInstance()->buyPet(reward.pet.id, 0, nullptr, true);
    } else if (reward.kind == kRewardPower) {
        if (owner) owner->addPower(reward.amount);
    } else if (reward.kind == kRewardCoins) {
        if (owner) owner->addGlod(reward.amount);
    }
    if (reward.adOffer) PindrokeModule::getInstance()->showInterstitial(2, true);
    menuClosePressed(sender);
    if (owner) owner->updateShopNew();
}

void KxRandomRewardsLayer::menuClosePressed(engine::Ref*) {
    if (closing) return;
    closing = true;
    // Without a box there is nothing to shrink, so the layer goes at once.
    if (!boxSprite) {
        removeSelf();
        return;
    }
    // A press within the first 0.3 seconds finds the box still growing; that action would work
    // against the shrinking one.
    boxSprite->stopAllActions();
    boxSprite->runAction(
        engine::Sequence::create(engine::ScaleTo::create(0.2f, 0.0f), engine::Call::create([this] { removeSelf(); })));
}

void KxRandomRewardsLayer::removeSelf() { removeFromParentAndCleanup(true); }
