/*
 * Runs a small modal input: init builds the edit box and two buttons, the edit box delegate keeps
 * mEnteredCode and the OK button in step with the typed text, and a press starts a short delayed
 * action. Both delays end in matchFriendQuit, where mReported lets only the first report through.
 */
#include "src/lobby/KxMatchFriendLayer.h"

#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Actions.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "src/data/KxClearData.h"
#include "src/data/KxLocalize.h"
#include "src/lobby/KxMatchScene.h"
#include "src/media/KxAudioEngine.h"
#include "src/util/KxNodes.h"

namespace {

const engine::Size kEditBoxSize(200, 80);
// The size a button keeps when its pictures are missing, so it can still be pressed.
const engine::Size kButtonFallbackSize(240, 96);

}  // namespace

KxMatchFriendLayer* KxMatchFriendLayer::createLayer(KxMatchScene* scene) {
    auto* layer = new KxMatchFriendLayer(scene);
    if (!layer->init()) {
        // The layer is not yet autoreleased here, so a failed init is undone by a plain delete;
        // the destructor copes with a box that was never made.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

KxMatchFriendLayer::~KxMatchFriendLayer() {
    // The edit box holds a plain pointer to this delegate and may outlive the dialog if something
    // else keeps it.
    if (mEditBox) mEditBox->setDelegate(nullptr);
}

bool KxMatchFriendLayer::init() {
    if (!initWithColor(engine::Color4B(24, 24, 24, 220), 640, 1136)) return false;

    engine::Sprite* title = kxSprite(KxLocalize::locPictureFile("c6_zi"));
    title->setPosition(320, 860);
    addChild(title);
    engine::Sprite* frame = kxSprite("c6_kuang.png");
    frame->setPosition(320, 715);
    addChild(frame);

    mEditBox = engine::EditBox::create(kEditBoxSize, "c1_edit.png");
    // Without its background picture the box is made with no sprite, so a code can still be typed.
    if (!mEditBox) mEditBox = engine::EditBox::create(kEditBoxSize, static_cast<engine::Scale9Sprite*>(nullptr));
    if (!mEditBox) return false;
    mEditBox->setFontColor(engine::Color3B::WHITE);
    mEditBox->setFontSize(54);
    mEditBox->setPosition(320, 720);
    mEditBox->setInputMode(engine::EditBox::InputMode::Decimal);
    mEditBox->setReturnType(engine::EditBox::KeyboardReturnType::Done);
    mEditBox->setMaxLength(kCodeLength);
    mEditBox->setDelegate(this);
    addChild(mEditBox);

    mOkItem = kxButton(KxLocalize::locPictureFile("c6_queding"), KxLocalize::locPictureFile("c6_queding_hui"),
                       KxLocalize::locPictureFile("c6_queding_hui"), kButtonFallbackSize,
                       [this](engine::Ref* sender) { okPressed(sender); });
    mBackItem = kxButton(KxLocalize::locPictureFile("c6_fanhui"), KxLocalize::locPictureFile("c6_fanhui_hui"), "",
                         kButtonFallbackSize, [this](engine::Ref* sender) { backPressed(sender); });
    if (!mOkItem || !mBackItem) return false;
    mOkItem->setPosition(160, 505);
    mBackItem->setPosition(480, 505);
    engine::Menu* menu = engine::Menu::create({mOkItem, mBackItem});
    if (!menu) return false;
    menu->setPosition(0, 0);
    addChild(menu);

    // A remembered code of the right length fills the box and mEnteredCode directly, and OK stays
    // enabled. Otherwise the keyboard opens and OK waits for editBoxTextChanged to see four bytes.
    const std::string& remembered = KxClearData::instance()->getFirendMatchText();
    if (remembered.size() == static_cast<std::size_t>(kCodeLength)) {
        mEnteredCode = remembered;
        mEditBox->setText(remembered);
    } else {
        mEditBox->openKeyboard();
        mOkItem->setEnabled(false);
    }
    setKeyboardEnabled(true);
    return true;
}

void KxMatchFriendLayer::editBoxTextChanged(engine::EditBox* box, const std::string&) {
    mEnteredCode = box ? box->getText() : std::string();
    mOkItem->setEnabled(mEnteredCode.size() == static_cast<std::size_t>(kCodeLength));
}

void KxMatchFriendLayer::editBoxReturn(engine::EditBox*) {}

void KxMatchFriendLayer::okPressed(engine::Ref*) {
    KxAudioEngine::getInstance()->playEffect("button_click.mp3", 0);
    // The code is copied at the press, so typing during the delay does not change the report.
    const std::string code = mEnteredCode;
    runAction(engine::Sequence::create(engine::Delay::create(kOkReportDelay),
                                       engine::Call::create([this, code] { matchFriendQuit(code); })));
    KxClearData::instance()->setFirendMatchText(mEnteredCode);
}

void KxMatchFriendLayer::backPressed(engine::Ref*) {
    KxAudioEngine::getInstance()->playEffect("button_click.mp3", 0);
    // The delay that ends first wins: with back pressed at 0 and OK at 0.05 s, OK reports at 0.15
    // s and the back action is stopped.
    runAction(engine::Sequence::create(engine::Delay::create(kBackReportDelay),
                                       engine::Call::create([this] { matchFriendQuit(std::string()); })));
}

void KxMatchFriendLayer::matchFriendQuit(const std::string& code) {
    if (mReported) return;
    // Set before the lobby is called, so a nested call returns at once.
    mReported = true;
    // Removal may drop the last reference while this method still runs, so one is held until it
    // returns. The code is used before stopAllActions, which may free the action whose lambda
    // holds that string.
    engine::RefPtr<KxMatchFriendLayer> keep(this);
    if (mEditBox) mEditBox->closeKeyboard();
    if (mMatchScene) mMatchScene->matchFirend(code);
    stopAllActions();
    removeFromParentAndCleanup(true);
}

void KxMatchFriendLayer::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key == engine::KeyCode::Back) backPressed(this);
}
