/*
 * Shows a message box with one or two buttons and reports the pressed button's tag to a callback.
 * The show functions collect the background, text and buttons while the box has no parent; adding
 * it to a running parent triggers onEnter, which assembles and animates them. Until then the box
 * holds its own references to these parts, released in the destructor. A button press closes the
 * box after the callback has run.
 */
#include "src/screens/KxMessageBox.h"

#include "engine/base/Log.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "src/data/KxLocalize.h"
#include "src/media/KxAudioEngine.h"
#include "src/screens/KxScreenPictures.h"

// Shared by all boxes and read in init, so it must be set before create. It keeps its value
// afterwards: a box made directly through create takes the backdrop of the last show.
bool KxMessageBox::mUseBgSp = false;

namespace {

const engine::Color4B kTextColour(226, 47, 114, 255);
constexpr float kButtonY = 90.0f;
// Sizes kept when a picture is missing: the text area fits, the buttons spread.
const engine::Size kStandardBoxSize(490, 300);
const engine::Size kLargeBoxSize(620, 400);
const engine::Size kButtonSize(160, 70);

}  // namespace

// The text area starts at 70 and is 350 wide, which leaves 70 free on the right of the 490 wide
// box.
void KxMessageBox::showMessage(engine::Node* parent, const std::string& text, bool hasCancel, const Callback& callback,
                               const char* confirmNormal, const char* confirmPressed, const char* cancelNormal,
                               const char* cancelPressed, bool dimPicture) {
    show(parent, "ts_bg.png", kStandardBoxSize, engine::Vec2(70, 120), engine::Size(350, 120), text, hasCancel,
         callback, confirmNormal, confirmPressed, cancelNormal, cancelPressed, dimPicture);
}

// The larger variant: 70 plus 480 again leaves 70 free at the right of 620, and the text may be
// 210 high instead of 120.
void KxMessageBox::showMessage1(engine::Node* parent, const std::string& text, bool hasCancel, const Callback& callback,
                                const char* confirmNormal, const char* confirmPressed, const char* cancelNormal,
                                const char* cancelPressed, bool dimPicture) {
    show(parent, "ts_bg1.png", kLargeBoxSize, engine::Vec2(70, 120), engine::Size(480, 210), text, hasCancel, callback,
         confirmNormal, confirmPressed, cancelNormal, cancelPressed, dimPicture);
}

// Everything is prepared before addChild, because onEnter lays the box out only once: a button or
// text added later would miss that layout. A null parent shows nothing.
void KxMessageBox::show(engine::Node* parent, const std::string& boxPicture, const engine::Size& boxSize,
                        const engine::Vec2& textOrigin, const engine::Size& textSize, const std::string& text,
                        bool hasCancel, const Callback& callback, const char* confirmNormal, const char* confirmPressed,
                        const char* cancelNormal, const char* cancelPressed, bool dimPicture) {
    if (!parent) return;
    mUseBgSp = dimPicture;
    KxMessageBox* box = create(boxPicture, boxSize);
    if (!box) return;
    box->setContentText(text, 24, textOrigin, textSize);
    box->mCallback = callback;
    const std::string& title = KxLocalize::locString("");
    // A null normal picture selects the localized default pair, and a pressed picture given
    // without it is ignored. A null pressed picture alone falls back to the normal one. The cancel
    // button follows the same rule.
    if (confirmNormal) {
        box->addButton(confirmNormal, confirmPressed ? confirmPressed : confirmNormal, title, kConfirmTag);
    } else {
        box->addButton(KxLocalize::locPictureFile("ts_qd"), KxLocalize::locPictureFile("ts_qd_hui"), title,
                       kConfirmTag);
    }
    if (hasCancel) {
        if (cancelNormal) {
            box->addButton(cancelNormal, cancelPressed ? cancelPressed : cancelNormal, title, kCancelTag);
        } else {
            box->addButton(KxLocalize::locPictureFile("ts_qx"), KxLocalize::locPictureFile("ts_qx_hui"), title,
                           kCancelTag);
        }
    }
    box->setLayerTouchEnable(true);
    parent->addChild(box, kZOrder);
}

KxMessageBox* KxMessageBox::create() { return engine::createAutoreleased<KxMessageBox>(); }

KxMessageBox* KxMessageBox::create(const std::string& boxPicture) { return create(boxPicture, kStandardBoxSize); }

KxMessageBox* KxMessageBox::create(const std::string& boxPicture, const engine::Size& fallback) {
    KxMessageBox* box = create();
    if (!box) return nullptr;
    // A missing box picture still gives a box of its size whose buttons can be pressed.
    engine::Sprite* background = kxSprite(boxPicture, fallback);
    box->mBackground = background;
    // The background gets a parent only in onEnter, so until then this reference keeps it alive.
    if (background) background->retain();
    return box;
}

// Gives back the references taken in create, init and setContentText. They are separate from the
// parent's, so a box that was never shown releases its parts too.
KxMessageBox::~KxMessageBox() {
    if (mButtonMenu) mButtonMenu->release();
    if (mBackground) mBackground->release();
    if (mContentLabel) mContentLabel->release();
}

bool KxMessageBox::init() {
    if (!Layer::init()) return false;
    // Either a plain black sheet with alpha 150 of 255 or the backdrop picture, both added before
    // the box so that they lie behind it.
    if (!mUseBgSp) {
        addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 150), 640, 1136));
    } else {
        kxAddBackdrop(this, "msgBoxBg.png");
    }
    // Starts empty and without a parent; addButton fills it and onEnter attaches it to the
    // background.
    mButtonMenu = engine::Menu::create();
    if (!mButtonMenu) return false;
    mButtonMenu->retain();
    return true;
}

// The origin is the text area's lower left corner, while the label is placed by its centre: origin
// (70, 120) with size 350 by 120 gives (245, 180). Has to be called before the box first enters,
// since onEnter attaches the label. A second call before that replaces the first text.
void KxMessageBox::setContentText(const std::string& text, int fontSize, const engine::Vec2& origin,
                                  const engine::Size& size) {
    if (mContentLabel) mContentLabel->release();
    mContentLabel = engine::Label::createWithSystemFont(text, "Arial", static_cast<float>(fontSize), size,
                                                        engine::TextHAlignment::Left, engine::TextVAlignment::Top);
    if (!mContentLabel) return;
    mContentLabel->retain();
    mContentLabel->setPosition(origin.x + size.width / 2, origin.y + size.height / 2);
    mContentLabel->setTextColor(kTextColour);
}

// The order of calls sets the order from left to right, and the tag is what the callback later
// receives.
bool KxMessageBox::addButton(const std::string& normal, const std::string& pressed, const std::string& title, int tag) {
    engine::MenuItemSprite* button =
        kxButton(normal, pressed, "", kButtonSize, [this](engine::Ref* sender) { buttonCallback(sender); });
    if (!button) return true;
    button->setTag(tag);
    // The picture it was made with, also when that picture is missing.
    button->setName(normal);
    if (!title.empty()) {
        if (engine::Label* label = engine::Label::createWithSystemFont(title, "Arial", 20)) {
            label->setTextColor(engine::Color4B(0, 0, 0, 255));
            button->addChild(label);
        }
    }
    mButtonMenu->addChild(button);
    return true;
}

void KxMessageBox::setLayerTouchEnable(bool on) { kxSwallowTouches(this, on); }

bool KxMessageBox::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void KxMessageBox::onEnter() {
    Layer::onEnter();
    // A background that already has a parent means the box was laid out before, so entering again
    // neither repeats the layout nor replays the animation.
    if (!mBackground || mBackground->getParent()) return;
    const engine::Size win = engine::Director::instance().getWinSize();
    mBackground->setPosition(win.width / 2, win.height / 2);
    addChild(mBackground, 0, 0);
    const auto buttons = this->buttons();
    const float width = mBackground->getContentSize().width;
    const float n = static_cast<float>(buttons.size());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // Splits the width into n + 1 equal gaps. In a 490 wide box a single button sits at 245,
        // and two sit at about 163 and 327.
        buttons[i]->setPosition(width * (static_cast<float>(i) + 1) / (n + 1), kButtonY);
    }
    mButtonMenu->setPosition(0, 0);
    mBackground->addChild(mButtonMenu);
    if (mContentLabel) mBackground->addChild(mContentLabel);
    // The box jumps to nothing, overshoots to 1.05, dips to 0.95 and settles at 1.0, in 0.22 s
    // altogether. Text and buttons are children of the background and scale with it.
    mBackground->runAction(
        engine::Sequence::create(engine::ScaleTo::create(0.0f, 0.0f), engine::ScaleTo::create(0.06f, 1.05f),
                                 engine::ScaleTo::create(0.08f, 0.95f), engine::ScaleTo::create(0.08f, 1.0f)));
}

void KxMessageBox::onExit() {
    engine::log("popup on exit.");
    Layer::onExit();
}

// Returns the menu's children that are menu items, in child order; the list is empty when there is
// no menu. The pointers are not owned by the caller.
std::vector<engine::MenuItem*> KxMessageBox::buttons() const {
    std::vector<engine::MenuItem*> out;
    if (!mButtonMenu) return out;
    for (engine::Node* child : mButtonMenu->getChildren()) {
        if (auto* item = dynamic_cast<engine::MenuItem*>(child)) out.push_back(item);
    }
    return out;
}

// The callback runs while the box is still attached, and the removal comes last. The reference
// keeps the box alive even if the callback removes it or destroys its parent.
void KxMessageBox::buttonCallback(engine::Ref* sender) {
    engine::RefPtr<KxMessageBox> keep(this);
    KxAudioEngine::getInstance()->playEffect("button_click.mp3", 0);
    // From here on the layer stops claiming touches, before any of the callback's code runs.
    setLayerTouchEnable(false);
    auto* node = dynamic_cast<engine::Node*>(sender);
    // A sender that is not a node reports tag 0.
    const int tag = node ? node->getTag() : 0;
    engine::log("touch tag: %d", tag);
    if (mCallback) {
        // Calling a copy keeps the function and its captured values intact even if the box's own
        // callback is replaced during the call.
        Callback callback = mCallback;
        callback(tag);
    }
    removeFromParentAndCleanup(true);
}
