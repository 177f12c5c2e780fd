#include "src/screens/KxAppCommentLayer.h"

#include "engine/base/Ref.h"
#include "engine/ui/Menu.h"
#include "src/core/PindrokeModule.h"
#include "src/data/KxClearData.h"
#include "src/data/KxLocalize.h"
#include "src/screens/KxScreenPictures.h"

namespace {

const engine::Size kPanelSize(632, 560);
const engine::Size kTitleSize(500, 80);
const engine::Size kButtonSize(400, 100);
const engine::Size kCaptionSize(300, 50);

struct Answer {
    const char* normal;
    const char* selected;
    float y;
    const char* caption;
    void (KxAppCommentLayer::*handler)(engine::Ref*);
    engine::MenuItem* KxAppCommentLayer::*item;
};

}  // namespace

KxAppCommentLayer* KxAppCommentLayer::create() { return engine::createAutoreleased<KxAppCommentLayer>(); }

bool KxAppCommentLayer::init() {
    if (!Layer::init()) return false;
    kxAddBackdrop(this, "msgBoxBg.png");
    engine::Sprite* panel = kxAddSprite(this, "ac_bg.png", kPanelSize, 320, 618);
    kxAddSprite(panel, KxLocalize::locPictureFile("ac_title"), kTitleSize, 316, 470);

    const Answer answers[] = {
        {"ac_bt01_1.png", "ac_bt01_2.png", 360, "ac_txt01", &KxAppCommentLayer::menuNeverPressed,
         &KxAppCommentLayer::mNeverItem},
        {"ac_bt02_1.png", "ac_bt02_2.png", 240, "ac_txt02", &KxAppCommentLayer::menuLaterPressed,
         &KxAppCommentLayer::mLaterItem},
        {"ac_bt03_1.png", "ac_bt03_2.png", 120, "ac_txt03", &KxAppCommentLayer::menuCommetPressed,
         &KxAppCommentLayer::mCommetItem},
    };
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    panel->addChild(menu);
    for (const Answer& a : answers) {
        auto handler = a.handler;
        engine::MenuItem* item = kxButton(a.normal, a.selected, "", kButtonSize,
                                          [this, handler](engine::Ref* sender) { (this->*handler)(sender); });
        item->setPosition(316, a.y);
        menu->addChild(item);
        this->*(a.item) = item;
        kxAddSprite(panel, KxLocalize::locPictureFile(a.caption), kCaptionSize, 316, a.y + 5);
    }
    setKeyboardEnabled(true);
    return true;
}

void KxAppCommentLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    setCharacterTouchEnable(true);
}

void KxAppCommentLayer::setCharacterTouchEnable(bool on) { kxSwallowTouches(this, on); }

bool KxAppCommentLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }
void KxAppCommentLayer::onTouchEnded(engine::Touch*, engine::Event*) {}
void KxAppCommentLayer::onTouchCancelled(engine::Touch*, engine::Event*) {}

void KxAppCommentLayer::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key == engine::KeyCode::Back) quitLayer();
}

void KxAppCommentLayer::menuNeverPressed(engine::Ref*) {
    KxClearData::instance()->setAppCommet();
    quitLayer();
}

void KxAppCommentLayer::menuLaterPressed(engine::Ref*) { quitLayer(); }

void KxAppCommentLayer::menuCommetPressed(engine::Ref*) {
    quitLayer();
    PindrokeModule::getInstance()->gotoAppComment();
}

void KxAppCommentLayer::quitLayer() {
    engine::RefPtr<KxAppCommentLayer> keep(this);
    setCharacterTouchEnable(false);
    removeFromParentAndCleanup(true);
}
