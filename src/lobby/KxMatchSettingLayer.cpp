#include "src/lobby/KxMatchSettingLayer.h"

#include <cstdio>

#include "engine/base/Ref.h"
#include "engine/nodes/LayerColor.h"
#include "engine/text/Label.h"
#include "engine/ui/Menu.h"
#include "src/data/KxLocalUserData.h"
#include "src/data/KxLocalize.h"
#include "src/data/KxUserData.h"
#include "src/util/KxNodes.h"

namespace {

const engine::Size kPanelFallback(560, 460);
const engine::Size kToggleFallback(150, 70);
const engine::Size kOkFallback(220, 76);
const engine::Size kCloseFallback(56, 56);

engine::Label* whiteText(const std::string& text, float size) {
    engine::Label* label = engine::Label::createWithSystemFont(text, "Arial", size);
    label->setTextColor(engine::Color4B::WHITE);
    return label;
}

// A stored setting outside 1..3 reads as "anyone".
int settingOrAny(int setting) { return setting >= 1 && setting <= 3 ? setting : 3; }

}  // namespace

KxMatchSettingLayer* KxMatchSettingLayer::create() { return engine::createAutoreleased<KxMatchSettingLayer>(); }

void KxMatchSettingLayer::onEnterTransitionDidFinish() { Layer::onEnterTransitionDidFinish(); }

bool KxMatchSettingLayer::init() {
    if (!Layer::init()) return false;
    const KxUserInfo info = KxUserData::getInstance()->getUserInfo();

    engine::Sprite* dim = kxSprite("msgBoxBg.png", engine::Size(640, 1136));
    dim->setPosition(dim->getContentSize().width / 2, dim->getContentSize().height / 2);
    addChild(dim);

    engine::Sprite* panel = kxSprite("cf_BG.png", kPanelFallback);
    panel->setPosition(320, 600);
    addChild(panel);
    const float w = panel->getContentSize().width;
    const float h = panel->getContentSize().height;

    engine::Label* title = whiteText(KxLocalize::locString("match_setting_title"), 35);
    title->setAnchorPoint(engine::Vec2(0, 0.5f));
    title->setPosition(60, h - 100);
    panel->addChild(title);

    char count[24];
    std::snprintf(count, sizeof count, "X %d", info.matchCard);
    engine::Label* countLabel = whiteText(count, 30);
    countLabel->setAnchorPoint(engine::Vec2(1, 0.5f));
    countLabel->setPosition(w - 60, h - 100);
    panel->addChild(countLabel);
    engine::Sprite* card = kxSprite("match_card.png");
    card->setAnchorPoint(engine::Vec2(1, 0.5f));
    card->setPosition(countLabel->getPositionX() - countLabel->getContentSize().width - 10, h - 100);
    panel->addChild(card);

    engine::LayerColor* line = engine::LayerColor::create(engine::Color4B(255, 255, 255, 76), w - 150, 0.5f);
    line->setIgnoreAnchorPointForPosition(false);
    line->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    line->setPosition(w / 2, h - 150);
    panel->addChild(line);

    auto makeToggle = [this](int tag) {
        engine::MenuItem* off = kxButton("match_set_menu.png", "match_set_menu_h.png", "", kToggleFallback, nullptr);
        engine::MenuItem* on = kxButton("match_set_menu_h.png", "match_set_menu_h.png", "", kToggleFallback, nullptr);
        engine::MenuItemToggle* toggle = engine::MenuItemToggle::createWithCallback(
            [this](engine::Ref* sender) { menuSexPressed(sender); }, {off, on});
        toggle->setTag(kToggleTagBase + tag);
        return toggle;
    };
    mMaleToggle = makeToggle(1);
    mMaleToggle->setAnchorPoint(engine::Vec2(0, 0.5f));
    mMaleToggle->setPosition(60, h - 220);
    mFemaleToggle = makeToggle(2);
    mFemaleToggle->setPosition(w / 2, h - 220);
    mAnyToggle = makeToggle(3);
    mAnyToggle->setAnchorPoint(engine::Vec2(1, 0.5f));
    mAnyToggle->setPosition(w - 60, h - 220);

    engine::MenuItem* ok = kxButton("record_shareBt.png", "record_shareBt.png", "", kOkFallback,
                                    [this](engine::Ref* sender) { menuOKPressed(sender); });
    ok->setPosition(w / 2, 80);
    engine::Label* okText = whiteText(KxLocalize::locString("ok"), 32);
    okText->setPosition(ok->getContentSize().width / 2, ok->getContentSize().height / 2 + 5);
    ok->addChild(okText);

    engine::MenuItem* close = kxButton("rewardsClose.png", "rewardsClose.png", "", kCloseFallback,
                                       [this](engine::Ref* sender) { menuClosePressed(sender); });
    close->setPosition(w - 30, h - 20);

    engine::Menu* menu = engine::Menu::create({mMaleToggle, mFemaleToggle, mAnyToggle, ok, close});
    menu->setPosition(0, 0);
    panel->addChild(menu);

    auto caption = [&](const std::string& text, float x, float y) {
        engine::Label* label = whiteText(text, 40);
        label->setPosition(x, y);
        panel->addChild(label);
    };
    caption(KxLocalize::locString("male"), mMaleToggle->getPositionX() + mMaleToggle->getContentSize().width / 2,
            mMaleToggle->getPositionY());
    caption(KxLocalize::locString("female"), mFemaleToggle->getPositionX(), mFemaleToggle->getPositionY());
    caption(KxLocalize::locString("random"), mAnyToggle->getPositionX() - mAnyToggle->getContentSize().width / 2,
            mAnyToggle->getPositionY());

    mSettingIndex = settingOrAny(KxLocalUserData::getMatchSetingIndex());
    menuSexPressed(menu->getChildByTag(mSettingIndex + kToggleTagBase));

    setSwallowsTouches(true);
    setTouchEnabled(true);
    setKeyboardEnabled(true);
    return true;
}

void KxMatchSettingLayer::menuSexPressed(engine::Ref* sender) {
    auto* chosen = dynamic_cast<engine::MenuItemToggle*>(sender);
    if (!chosen) return;
    for (engine::MenuItemToggle* toggle : {mMaleToggle, mFemaleToggle, mAnyToggle}) toggle->setSelectedIndex(0);
    chosen->setSelectedIndex(1);
    mSettingIndex = chosen->getTag() - kToggleTagBase;
}

void KxMatchSettingLayer::menuOKPressed(engine::Ref*) {
    if (mSettingIndex != KxLocalUserData::getMatchSetingIndex()) KxLocalUserData::saveMatchSetingIndex(mSettingIndex);
    removeFromParentAndCleanup(true);
}

void KxMatchSettingLayer::menuClosePressed(engine::Ref*) { removeFromParentAndCleanup(true); }

bool KxMatchSettingLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void KxMatchSettingLayer::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key == engine::KeyCode::Back) menuClosePressed(nullptr);
}
