/*
 * The result layer stops the music, starts the sound and animation chosen by lookFor, and one
 * second later adds the three numbers and begins to accept taps. A tap and the five-second timer
 * end in the same handler, which lets mLeft through once, tells the controller to quit and removes
 * the layer. The rules layer below is independent of this and merely hides itself on a tap.
 */
#include "src/duel/KxEndLayer.h"

#include <cstdio>

#include "engine/nodes/Armature.h"
#include "engine/scene/Actions.h"
#include "src/data/KxClearData.h"
#include "src/data/KxLocalize.h"
#include "src/data/KxUserData.h"
#include "src/duel/KxBrindolay.h"
#include "src/duel/KxPictures.h"
#include "src/media/KxAudioEngine.h"
#include "src/util/KxNodes.h"

namespace {
const engine::Size kResultSize(400.f, 300.f);
constexpr int kGlyphWidth = 26;
constexpr int kGlyphHeight = 53;
// Equal and opposite to the 176 at which KxGameLayer places the controller, so under that
// controller a layer lines up with the screen's bottom again.
constexpr float kLayerY = -176.f;
}  // namespace

KxEndLayer::Look KxEndLayer::lookFor(int result, int region) {
    const bool cn = region == kRegionChinese;
    if (result == 2)
        return {"victory_game.mp3", cn ? "SKARN_shengli.ExportJson" : "SKARN_shengli_en.ExportJson", "SKARN_shengli",
                "chuxian", 340.f};
    if (result == 0)
        return {"fail_game.mp3", cn ? "SKARN_shibai.ExportJson" : "SKARN_shibai_en.ExportJson", "SKARN_shibai",
                "chuxian", 320.f};
    if (cn) return {nullptr, "skarn_pj.ExportJson", "skarn_pj", "chuxian", 320.f};
    return {nullptr, "TIE.ExportJson", "TIE", "Animation1", 320.f};
}

// The higher streak is tested first: a win at streak 12 gives 8 coins, at 11 gives 7 and at 5
// gives 5. Defeats and ties ignore the streak.
int KxEndLayer::coinsFor(int result, int winStreak) {
    if (result == 2) return winStreak >= 12 ? 8 : winStreak >= 6 ? 7 : 5;
    if (result == 0) return 2;
    return 3;
}

KxEndLayer* KxEndLayer::create(int result) { return engine::createAutoreleased<KxEndLayer>(result); }

bool KxEndLayer::init(int result) {
    KxAudioEngine::getInstance()->stopBackgroundMusic();
    mResult = result;
    if (!initWithColor(engine::Color4B(0, 0, 0, 150), 640.f, 1136.f)) return false;
    setPositionY(kLayerY);
    const Look look = lookFor(result, KxLocalize::getRegion());
    if (look.sound) KxAudioEngine::getInstance()->playEffect(look.sound, 2.0f);
    mFile = look.file;
    engine::Node* animation = kxArmature(look.file, look.armature, kResultSize);
    animation->setPosition(look.x, 650.f);
    addChild(animation);
    kxPlayMovement(animation, look.movement);
    runAction(engine::Sequence::create(engine::Delay::create(1.f), engine::Call::create([this] { afterDelay(); })));
    return true;
}

void KxEndLayer::afterDelay() {
    addResult();
    setTouchMode(TouchMode::AllAtOnce);
    setTouchEnabled(true);
    // The timer starts only now, so an untouched overlay leaves about six seconds after its
    // creation. The empty touch list and null event are fine because the handler reads neither.
    runAction(engine::Sequence::create(engine::Delay::create(5.f),
                                       engine::Call::create([this] { onTouchesBegan({}, nullptr); })));
}

void KxEndLayer::addResult() {
    const KxUserInfo info = KxUserData::getInstance()->getUserInfo();
    mShownGames = info.total;
    mShownStreak = info.curStraight;
    // Worked out from the same streak that is shown, so the two rows agree; this only fills the
    // display and credits nothing.
    mShownCoins = coinsFor(mResult, info.curStraight);
    mGlyphs = mResult == 0 ? "nk_sb_shuzi.png" : "nk_sl_shuzi.png";
    // The first character of the digit strip. '/' comes just before '0', so in the defeat strip
    // the digit 3 is the glyph at index 4, in the other strip the one at index 3.
    const int first = mResult == 0 ? '/' : '0';
    const struct {
        int value;
        float y;
        int z;
    } rows[] = {{mShownGames, 695.f, 1}, {mShownStreak, 627.f, 0}, {mShownCoins, 560.f, 0}};
    for (const auto& row : rows) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", row.value);
        engine::Node* label = KxDigitLabel::create(text, mGlyphs, kGlyphWidth, kGlyphHeight, first);
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        label->setPosition(380.f, row.y);
        addChild(label, row.z);
    }
}

void KxEndLayer::onTouchesBegan(const std::vector<engine::Touch*>&, engine::Event*) {
    if (mLeft) return;
    mLeft = true;
    // quitGame may drop the last outside reference to this layer; the local one keeps it alive
    // until removeFromParentAndCleanup has returned.
    engine::RefPtr<KxEndLayer> keep(this);
    setTouchEnabled(false);
    stopAllActions();
    engine::ArmatureDataManager::instance().removeArmatureFileInfo(mFile);
    if (mBrindolay) mBrindolay->quitGame(0);
    removeFromParentAndCleanup(true);
}

// ---------------------------------------------------------------- rules picture

KxExplainLayer* KxExplainLayer::create() { return engine::createAutoreleased<KxExplainLayer>(); }

bool KxExplainLayer::init() {
    if (!engine::Layer::init()) return false;
    setPositionY(kLayerY);
    engine::Sprite* tip = kxPicture(KxLocalize::locPictureFile("xsyd_tishi"));
    tip->setPosition(320, 500);
    addChild(tip);
    engine::Sprite* bar = kxPicture(KxLocalize::locPictureFile("xsyd_jdt"));
    bar->setPosition(391, 911);
    addChild(bar);
    setTouchMode(TouchMode::AllAtOnce);
    // The tap that hides the picture is not consumed, so it also reaches the layers beneath.
    setSwallowsTouches(false);
    setTouchEnabled(true);
    KxClearData::instance()->setIsExplainShow(true);
    return true;
}

void KxExplainLayer::onTouchesBegan(const std::vector<engine::Touch*>&, engine::Event*) {
    setVisible(false);
    setTouchEnabled(false);
}
