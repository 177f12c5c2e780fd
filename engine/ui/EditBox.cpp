/*
 * Implements a text field and the single shared target that typed input goes to. TextInput
 * forwards typing to the box being edited; the box changes its text, refreshes its label and then
 * tells its delegate. Opening and closing the keyboard keep editing_ and the shared target in
 * step. Delegate callbacks may release the box, so the paths that call them hold a reference
 * meanwhile.
 */
#include "engine/ui/EditBox.h"

#include "engine/nodes/SceneDump.h"
#include "engine/scene/Director.h"
#include "engine/ui/TouchBinding.h"
#include "engine/text/Label.h"
#include "engine/text/Utf8.h"

namespace engine {

TextInput& TextInput::instance() {
    static TextInput input;
    return input;
}

bool TextInput::type(const std::string& bytes) {
    if (!target_) return false;
    // The reference covers the whole call, since one insertion may run several delegate callbacks:
    // text change, return and end of editing.
    RefPtr<EditBox> keep(target_);
    return target_->insertText(bytes);
}

bool TextInput::backspace() {
    if (!target_) return false;
    RefPtr<EditBox> keep(target_);
    return target_->deleteBackward();
}

bool TextInput::pressReturn() {
    if (!target_) return false;
    RefPtr<EditBox> keep(target_);
    target_->pressReturn();
    return true;
}

EditBox* EditBox::create(const Size& size, Scale9Sprite* background) {
    return createAutoreleasedWith<EditBox>([&](EditBox* e) { return e->initWithSizeAndBackground(size, background); });
}

EditBox* EditBox::create(const Size& size, const std::string& backgroundFile) {
    Scale9Sprite* bg = Scale9Sprite::create(backgroundFile);
    if (!bg) return nullptr;
    return create(size, bg);
}

bool EditBox::initWithSizeAndBackground(const Size& size, Scale9Sprite* background) {
    if (!Node::init()) return false;
    label_ = Label::createWithSystemFont("", fontName_, fontSize_);
    label_->setAnchorPoint(Vec2(0, 0.5f));
    addChild(label_, 1);
    if (background) {
        background_ = background;
        background_->setAnchorPoint(Vec2(0, 0));
        background_->setPosition(0, 0);
        addChild(background_, 0);
    }
    // Comes after both children exist, because the override below sizes the background and places
    // the label.
    setContentSize(size);
    refreshLabel();
    return true;
}

EditBox::~EditBox() {
    // The target is a plain pointer, so it must not outlive the box.
    if (TextInput::instance().target_ == this) TextInput::instance().target_ = nullptr;
}

void EditBox::setContentSize(const Size& size) {
    Node::setContentSize(size);
    if (background_) background_->setPreferredSize(size);
    if (label_) label_->setPosition(5, size.height / 2);
}

void EditBox::refreshLabel() {
    if (!label_) return;
    // An empty text shows the placeholder in its own colour, unmasked even with the Password flag.
    // Otherwise masking counts characters, not bytes: "pé" is 3 bytes but shows two asterisks.
    const bool showPlaceholder = text_.empty();
    std::string shown = showPlaceholder ? placeholder_ : text_;
    if (!showPlaceholder && inputFlag_ == InputFlag::Password)
        shown = std::string(utf8::length(text_), '*');
    label_->setSystemFontName(fontName_);
    label_->setSystemFontSize(fontSize_);
    label_->setString(shown);
    label_->setColor(showPlaceholder ? placeholderColor_ : fontColor_);
}

void EditBox::setText(const std::string& text) {
    text_ = maxLength_ > 0 ? std::string(utf8::prefix(text, static_cast<std::size_t>(maxLength_))) : text;
    refreshLabel();
}

void EditBox::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    refreshLabel();
}

void EditBox::setFont(const std::string& name, float size) {
    fontName_ = name;
    fontSize_ = size;
    refreshLabel();
}

void EditBox::setFontColor(const Color3B& color) {
    fontColor_ = color;
    refreshLabel();
}

void EditBox::setPlaceholderFontColor(const Color3B& color) {
    placeholderColor_ = color;
    refreshLabel();
}

void EditBox::setMaxLength(int length) {
    maxLength_ = length;
    // Text is cut here only when it exceeds the new limit; raising or removing the limit restores
    // nothing.
    if (maxLength_ > 0 && utf8::length(text_) > static_cast<std::size_t>(maxLength_)) setText(text_);
}

void EditBox::setInputFlag(InputFlag flag) {
    inputFlag_ = flag;
    refreshLabel();
}

void EditBox::openKeyboard() {
    if (editing_) return;
    RefPtr<EditBox> keep(this);
    TextInput& input = TextInput::instance();
    // The previous box closes first, so its delegate hears the end before this one's hears the
    // beginning. It also clears the shared target, which is why the target is set afterwards.
    if (input.target_ && input.target_ != this) input.target_->closeKeyboard();
    editing_ = true;
    input.target_ = this;
    if (delegate_) delegate_->editBoxEditingDidBegin(this);
}

void EditBox::closeKeyboard() {
    if (!editing_) return;
    RefPtr<EditBox> keep(this);
    // State is cleared before the notice, so a delegate that calls closeKeyboard() again returns
    // at once and gets no second notice.
    editing_ = false;
    if (TextInput::instance().target_ == this) TextInput::instance().target_ = nullptr;
    if (delegate_) delegate_->editBoxEditingDidEnd(this);
}

void EditBox::textChanged() {
    refreshLabel();
    if (delegate_) {
        RefPtr<EditBox> keep(this);
        delegate_->editBoxTextChanged(this, text_);
    }
}

// Bytes from the first line break onward are dropped; what precedes it is inserted before return
// is pressed. The result reports a text change alone, so a lone line feed returns false although
// it ends editing.
bool EditBox::insertText(const std::string& bytes) {
    std::string add;
    bool pressed = false;
    for (const auto& c : utf8::decode(bytes)) {
        if (c.code == '\n' || c.code == '\r') {
            pressed = true;
            break;
        }
        add.append(bytes, c.offset, c.length);
    }
    bool changed = false;
    if (!add.empty()) {
        std::string next = text_ + add;
        // The limit applies to the joined text: with a limit of 5, "abc" plus "defg" becomes
        // "abcde". Typing into a full box leaves the text equal, so no notice is sent.
        if (maxLength_ > 0) next = std::string(utf8::prefix(next, static_cast<std::size_t>(maxLength_)));
        if (next != text_) {
            text_ = std::move(next);
            changed = true;
            textChanged();
        }
    }
    if (pressed) pressReturn();
    return changed;
}

bool EditBox::deleteBackward() {
    if (text_.empty()) return false;
    auto chars = utf8::decode(text_);
    // Cutting at the last character's offset removes all its bytes, including a six-byte surrogate
    // pair, and never splits a valid sequence.
    text_.resize(chars.back().offset);
    textChanged();
    return true;
}

void EditBox::pressReturn() {
    RefPtr<EditBox> keep(this);
    if (delegate_) delegate_->editBoxReturn(this);
    // Does nothing if the delegate already closed the keyboard during the return notice.
    closeKeyboard();
}

void EditBox::onEnter() {
    Node::onEnter();
    if (listener_) return;
    listener_ = TouchListener::create();
    // The box claims a touch that begins on it while visible, but editing starts on release, and
    // only if the finger is still over the box.
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) {
        return isVisibleInTree() && hitTest(t->getLocation());
    };
    listener_->onTouchEnded = [this](Touch* t, Event*) {
        if (hitTest(t->getLocation())) openKeyboard();
    };
    Director::instance().getEventDispatcher().addListenerWithSceneGraphPriority(listener_.get(), this);
}

void EditBox::onExit() {
    // The listener's callbacks capture a plain this, so it is unbound before the box leaves the
    // scene.
    detail::unbindTouches(listener_);
    // A box leaving the scene stops editing without telling a delegate that may
    // be going away with it.
    editing_ = false;
    if (TextInput::instance().target_ == this) TextInput::instance().target_ = nullptr;
    Node::onExit();
}

std::string EditBox::getDescriptionDetail() const {
    std::string out = "text=" + dumpQuote(text_);
    if (!placeholder_.empty()) out += " placeholder=" + dumpQuote(placeholder_);
    if (maxLength_ > 0) out += " maxLength=" + std::to_string(maxLength_);
    if (editing_) out += " editing";
    return out;
}

}  // namespace engine
