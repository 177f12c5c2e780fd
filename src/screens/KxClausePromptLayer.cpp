/*
 * Shows the prompt's pictures over a dark sheet and turns either button into one yes-or-no answer.
 * Both handlers play the click and meet in quitClausePromptLayer, which passes the answer to the
 * lobby and then removes the prompt.
 */
#include "src/screens/KxClausePromptLayer.h"

#include "engine/base/Ref.h"
#include "engine/ui/Menu.h"
#include "src/data/KxLocalize.h"
#include "src/lobby/KxMatchScene.h"
#include "src/media/KxAudioEngine.h"
#include "src/screens/KxScreenPictures.h"

namespace {

const engine::Size kPanelSize(560, 700);
const engine::Size kTitleSize(500, 400);
const engine::Size kTextSize(480, 300);
const engine::Size kButtonSize(200, 80);

}  // namespace

KxClausePromptLayer* KxClausePromptLayer::create() { return engine::createAutoreleased<KxClausePromptLayer>(); }

bool KxClausePromptLayer::init() {
    // The sheet covers a 640 by 1136 layout, so the pictures at x 320, y 568 sit in its centre.
    if (!initWithColor(engine::Color4B(0, 0, 0, 200), 640, 1136)) return false;
    kxAddSprite(this, "tishi02_bg.png", kPanelSize, 320, 568);
    kxAddSprite(this, KxLocalize::locPictureFile("tishi02_bg_tishi"), kTitleSize, 320, 598);
    kxAddSprite(this, KxLocalize::locPictureFile("tishi02_wenzi"), kTextSize, 320, 568);
    mAgreeItem = kxButton(KxLocalize::locPictureFile("tishi02_jixu"), KxLocalize::locPictureFile("tishi02_jixu_hui"),
                          "", kButtonSize, [this](engine::Ref* sender) { menuAgressPressed(sender); });
    mAgreeItem->setPosition(190, 250);
    mRefuseItem = kxButton(KxLocalize::locPictureFile("tishi02_jujue"), KxLocalize::locPictureFile("tishi02_jujue_hui"),
                           "", kButtonSize, [this](engine::Ref* sender) { menuRefusePressed(sender); });
    mRefuseItem->setPosition(440, 250);
    engine::Menu* menu = engine::Menu::create({mAgreeItem, mRefuseItem});
    // With the menu at the origin, the items' positions read as positions in this layer.
    menu->setPosition(0, 0);
    addChild(menu);
    return true;
}

void KxClausePromptLayer::menuAgressPressed(engine::Ref*) {
    KxAudioEngine::getInstance()->playEffect("button_click.mp3", 1.0f);
    quitClausePromptLayer(true);
}

void KxClausePromptLayer::menuRefusePressed(engine::Ref*) {
    KxAudioEngine::getInstance()->playEffect("button_click.mp3", 1.0f);
    quitClausePromptLayer(false);
}

void KxClausePromptLayer::quitClausePromptLayer(bool agreed) {
    // The call comes from a button inside this layer, and the removal may drop the last outside
    // reference; this one keeps the object alive until the function returns.
    engine::RefPtr<KxClausePromptLayer> keep(this);
    // The lobby hears the answer while the prompt is still attached. Without a live lobby the
    // answer is dropped, but the prompt still closes.
    if (KxMatchScene* lobby = kxLiveOwner(this, mMatchScene)) lobby->ClausePromptLayerQuit(agreed);
    removeFromParentAndCleanup(true);
}
