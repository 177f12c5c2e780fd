#include "src/screens/KxButtonMenu.h"

#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"

KxImageButton* KxImageButton::create(const std::string& normal, const std::string& pressed, Callback callback) {
    auto* button = new KxImageButton();
    if (!button->init(normal, pressed, std::move(callback))) {
        button->release();
        return nullptr;
    }
    button->autorelease();
    return button;
}

bool KxImageButton::init(const std::string& normal, const std::string& pressed, Callback callback) {
    if (!Node::init()) return false;
    normal_ = engine::Sprite::create(normal);
    if (!normal_) return false;
    pressed_ = engine::Sprite::create(pressed);
    callback_ = std::move(callback);
    const engine::Size size = normal_->getContentSize();
    setContentSize(size);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    normal_->setPosition(size.width / 2, size.height / 2);
    addChild(normal_);
    if (pressed_) {
        pressed_->setPosition(size.width / 2, size.height / 2);
        pressed_->setVisible(false);
        addChild(pressed_);
    }
    return true;
}

void KxImageButton::setSelected(bool selected) {
    if (!pressed_) return;
    pressed_->setVisible(selected);
    normal_->setVisible(!selected);
}

void KxImageButton::activate() {
    if (!callback_) return;
    engine::RefPtr<KxImageButton> keep(this);
    Callback callback = callback_;
    callback(this);
}

bool KxImageButton::hits(const engine::Vec2& worldPoint) const {
    const engine::Vec2 local = convertToNodeSpace(worldPoint);
    const engine::Size& size = getContentSize();
    return local.x >= 0 && local.y >= 0 && local.x < size.width && local.y < size.height;
}

KxButtonMenu* KxButtonMenu::create() { return engine::createAutoreleased<KxButtonMenu>(); }

bool KxButtonMenu::init() { return Node::init(); }

std::vector<KxImageButton*> KxButtonMenu::buttons() {
    std::vector<KxImageButton*> out;
    for (engine::Node* child : getChildren()) {
        if (auto* button = dynamic_cast<KxImageButton*>(child)) out.push_back(button);
    }
    return out;
}

KxImageButton* KxButtonMenu::buttonAt(const engine::Vec2& worldPoint) {
    for (KxImageButton* button : buttons()) {
        if (button->isVisible() && button->isEnabled() && button->hits(worldPoint)) return button;
    }
    return nullptr;
}

void KxButtonMenu::onEnter() {
    Node::onEnter();
    if (listener_) return;
    listener_ = engine::RefPtr<engine::TouchListener>(engine::TouchListener::create());
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        KxImageButton* button = buttonAt(touch->getLocation());
        if (!button) return false;
        selected_ = engine::RefPtr<KxImageButton>(button);
        button->setSelected(true);
        return true;
    };
    listener_->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
        if (selected_) selected_->setSelected(selected_->hits(touch->getLocation()));
    };
    listener_->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        engine::RefPtr<KxImageButton> button = std::move(selected_);
        selected_ = engine::RefPtr<KxImageButton>();
        if (!button) return;
        button->setSelected(false);
        if (!button->hits(touch->getLocation())) return;
        engine::RefPtr<KxButtonMenu> keep(this);
        button->activate();
    };
    listener_->onTouchCancelled = [this](engine::Touch*, engine::Event*) {
        if (selected_) selected_->setSelected(false);
        selected_ = engine::RefPtr<KxImageButton>();
    };
    engine::Director::instance().getEventDispatcher().addListenerWithSceneGraphPriority(listener_.get(), this);
}

void KxButtonMenu::onExit() {
    if (listener_) {
        engine::Director::instance().getEventDispatcher().removeListener(listener_.get());
        listener_ = engine::RefPtr<engine::TouchListener>();
    }
    selected_ = engine::RefPtr<KxImageButton>();
    Node::onExit();
}
