/*
 * Leads the player through three pages that take turns in mContentLayer, while the shade and the
 * dialog picture stay put beneath them. A correctly typed code enables the first page's button,
 * which opens the confirmation page, and that one opens the list of reasons. A chosen reason, a
 * cancel button and a touch ending on the layer all close the dialog through finish, which acts
 * only once.
 */
#include "src/screens/KxReportLayer.h"

#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/scene/Actions.h"
#include "engine/ui/Menu.h"
#include "src/data/KxLocalize.h"
#include "src/lobby/KxMatchScene.h"
#include "src/screens/KxScreenPictures.h"

namespace {

const engine::Size kDialogSize(600, 900);
const engine::Size kPageButtonSize(180, 80);
const engine::Size kNewCodeSize(200, 60);
const engine::Size kCaptionSize(400, 50);
const engine::Size kCodeBoxSize(166, 73);
const engine::Size kCodeFrameSize(260, 120);
const engine::Size kPageTextSize(500, 300);
const engine::Size kReasonSize(500, 100);
const engine::Size kReasonTextSize(500, 450);
constexpr int kReasons = 4;

std::string loc(const char* base) { return KxLocalize::locPictureFile(base); }

}  // namespace

KxReportLayer* KxReportLayer::create() { return engine::createAutoreleased<KxReportLayer>(); }

// Starts an empty page. Callers must run this before they build their nodes, since it drops the
// previous page and the pointers into it.
void KxReportLayer::newContentLayer() {
    if (mContentLayer) mContentLayer->removeFromParentAndCleanup(true);
    // The nodes of the old page went with it.
    mCodeBox = nullptr;
    // changeVerifyPressed, checkTyped and finish test these pointers for null, so clearing them is
    // what keeps those methods off the removed nodes.
    mConfirmItem = nullptr;
    mCodeLabel = nullptr;
    mContentLayer = engine::Layer::create();
    addChild(mContentLayer);
}

bool KxReportLayer::init() {
    if (!Layer::init()) return false;
    // Starts fully transparent; onEnterTransitionDidFinish fades it to an opacity of 200.
    mShadeLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), 640, 1136);
    addChild(mShadeLayer);
    kxAddSprite(this, "jubao_bg.png", kDialogSize, 320, 600);
    newContentLayer();

    mConfirmItem = kxButton(loc("jb_jubao"), loc("jb_jubao_hui"), loc("jb_jubao_hui"), kPageButtonSize,
                            [this](engine::Ref* sender) { comfirmReport0Pressed(sender); });
    mConfirmItem->setPosition(210, 460);
    // Only checkTyped enables it, once the typed text equals the code.
    mConfirmItem->setEnabled(false);
    engine::MenuItem* cancel = kxButton(loc("jb_fangqi"), loc("jb_fangqi_hui"), "", kPageButtonSize,
                                        [this](engine::Ref* sender) { cancelReport0Pressed(sender); });
    cancel->setPosition(430, 460);
    engine::MenuItem* newCode = kxButton(loc("jbyz_kbq"), loc("jbyz_kbq"), "", kNewCodeSize,
                                         [this](engine::Ref* sender) { changeVerifyPressed(sender); });
    newCode->setPosition(320, 700);
    engine::Menu* menu = engine::Menu::create({mConfirmItem, cancel, newCode});
    menu->setPosition(0, 0);
    mContentLayer->addChild(menu);

    kxAddSprite(mContentLayer, loc("jbyz_qsryzm"), kCaptionSize, 320, 880);

    mCodeBox = engine::EditBox::create(kCodeBoxSize, "jbyz_xiakuang.png");
    // Without the frame picture the box is made with no background, so that typing still works.
    // The cast picks the sprite overload.
    if (!mCodeBox) mCodeBox = engine::EditBox::create(kCodeBoxSize, static_cast<engine::Scale9Sprite*>(nullptr));
    mCodeBox->setFontColor(engine::Color3B::BLACK);
    mCodeBox->setFontSize(36);
    mCodeBox->setPosition(320, 800);
    mCodeBox->setInputMode(engine::EditBox::InputMode::SingleLine);
    mCodeBox->setReturnType(engine::EditBox::KeyboardReturnType::Done);
    // Matches the length of the code, two pairs of a digit and a letter.
    mCodeBox->setMaxLength(4);
    mCodeBox->setDelegate(this);
    mContentLayer->addChild(mCodeBox);

    kxAddSprite(mContentLayer, "jbyz_shangkuang.png", kCodeFrameSize, 320, 610);
    // The '0' is the character of the first glyph: a character c shows glyph c - '0', so ':' (58)
    // shows glyph 10, the first letter.
    mCodeLabel = KxDigitLabel::create("", "jbyz_shuzi.png", kGlyphWidth, kGlyphHeight, '0');
    mCodeLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    mCodeLabel->setPosition(320, 610);
    mContentLayer->addChild(mCodeLabel);
    // Comes last because it fills the label and checks the box, which must both exist by now.
    changeVerifyPressed(nullptr);
    return true;
}

void KxReportLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    mShadeLayer->runAction(engine::FadeTo::create(0.5f, 200));
}

// Draws a new code as two digit-letter pairs and builds two strings in step: mCheckCode is what
// must be typed, mCodeLabelText is what selects the glyphs. With d = 3 and k = 2 the pair is "3j"
// in the code (alphabet index 12) and "3<" in the label (58 + 2 = 60, glyph 12).
void KxReportLayer::changeVerifyPressed(engine::Ref*) {
    mCheckCode.clear();
    mCodeLabelText.clear();
    for (int pair = 0; pair < 2; ++pair) {
        const std::uint32_t d = engine::arc4random() % 10;
        mCodeLabelText += static_cast<char>('0' + d);
        mCheckCode += kCodeAlphabet[d];
        // Three bits give 0 to 7, one value for each of the eight letters that follow the ten
        // digits in kCodeAlphabet.
        const std::uint32_t k = engine::arc4random() & 7;
        mCodeLabelText += static_cast<char>(58 + k);
        mCheckCode += kCodeAlphabet[10 + k];
    }
    if (mCodeLabel) mCodeLabel->setString(mCodeLabelText);
    // Text typed for the old code is judged again, so the button does not stay enabled after the
    // code has changed.
    if (mCodeBox) checkTyped(mCodeBox->getText());
}

// The match is exact, including case: "3J" does not pass for "3j". An empty box never matches, as
// the code has four characters.
void KxReportLayer::checkTyped(const std::string& text) {
    if (mConfirmItem) mConfirmItem->setEnabled(text == mCheckCode);
}

void KxReportLayer::editBoxTextChanged(engine::EditBox*, const std::string& text) {
    // A late change from the box of a removed page is ignored.
    if (mCodeBox) checkTyped(text);
}

// Nothing is left to do on return, since the button already follows the text as it changes.
void KxReportLayer::editBoxReturn(engine::EditBox*) {}

void KxReportLayer::comfirmReport0Pressed(engine::Ref*) { changeToReportComfirm(); }

void KxReportLayer::cancelReport0Pressed(engine::Ref*) { onTouchEnded(nullptr, nullptr); }

void KxReportLayer::comfirmReportPressed(engine::Ref*) { changeToReportChoose(); }

void KxReportLayer::cancelReportPressed(engine::Ref*) { onTouchEnded(nullptr, nullptr); }

void KxReportLayer::changeToReportComfirm() {
    newContentLayer();
    engine::MenuItem* confirm = kxButton(loc("jb_jubao"), loc("jb_jubao_hui"), "", kPageButtonSize,
                                         [this](engine::Ref* sender) { comfirmReportPressed(sender); });
    confirm->setPosition(210, 360);
    engine::MenuItem* cancel = kxButton(loc("jb_fangqi"), loc("jb_fangqi_hui"), "", kPageButtonSize,
                                        [this](engine::Ref* sender) { cancelReportPressed(sender); });
    cancel->setPosition(430, 360);
    engine::Menu* menu = engine::Menu::create({confirm, cancel});
    menu->setPosition(0, 0);
    mContentLayer->addChild(menu);
    kxAddSprite(mContentLayer, loc("jb_wenzi"), kPageTextSize, 320, 600);
    // From this page on, touches that reach the layer itself are taken, and their end cancels the
    // report.
    kxSwallowTouches(this, true);
}

void KxReportLayer::changeToReportChoose() {
    newContentLayer();
    kxAddSprite(this, "jubao_bg_henxian.png", kDialogSize, 320, 600);
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    for (int i = 0; i < kReasons; ++i) {
        engine::MenuItem* item = kxButton("jubao_huidi0.png", "jubao_huidi.png", "", kReasonSize,
                                          [this](engine::Ref* sender) { reportButtonPressed(sender); });
        // Rows run downwards from 731 in steps of 110: 731, 621, 511, 401. The tag set next is the
        // reason's number.
        item->setPosition(318, 731 - 110 * i);
        item->setTag(i);
        menu->addChild(item);
    }
    mContentLayer->addChild(menu);
    kxAddSprite(mContentLayer, loc("jubao_wenzi"), kReasonTextSize, 320, 600);
}

// The tag doubles as the key of the reason's text: the third row has tag 2 and reports
// locString("2"). A sender that is not a node counts as reason 0.
void KxReportLayer::reportButtonPressed(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    const int tag = item ? item->getTag() : 0;
    finish(0, KxLocalize::locString(std::to_string(tag)));
}

// Claims the touch, as onTouchEnded arrives only for a touch claimed here.
bool KxReportLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void KxReportLayer::onTouchEnded(engine::Touch*, engine::Event*) { finish(-1, ""); }

// The outcome is stored before the lobby is told, so the getters already hold it during
// reportLayerQuit. Later calls leave the first outcome unchanged.
void KxReportLayer::finish(int button, const std::string& reason) {
    if (mFinished) return;
    mFinished = true;
    mOutcomeButton = button;
    mOutcomeReason = reason;
    // Holds the dialog until the method returns, even if the lobby or the removal below lets go of
    // the last other reference.
    engine::RefPtr<KxReportLayer> keep(this);
    setTouchEnabled(false);
    // The box may outlive this call, so it must stop reporting to the dialog.
    if (mCodeBox) mCodeBox->setDelegate(nullptr);
    if (KxMatchScene* lobby = kxLiveOwner(this, mMatchScene)) lobby->reportLayerQuit(button, reason);
    removeFromParentAndCleanup(true);
}
