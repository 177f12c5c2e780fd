#include "src/screens/KxScreenPictures.h"

#include "engine/nodes/Armature.h"

engine::Sprite* kxScreenSprite(const std::string& file, const engine::Size& fallback) {
    if (engine::Sprite* sprite = engine::Sprite::create(file)) return sprite;
    engine::Sprite* empty = engine::Sprite::create();
    if (empty) empty->setContentSize(fallback);
    return empty;
}

engine::MenuItemSprite* kxScreenButton(const std::string& normal, const std::string& selected,
                                       const std::string& disabled, const engine::Size& fallback,
                                       engine::MenuItem::Callback callback) {
    engine::MenuItemImage* item = disabled.empty()
                                      ? engine::MenuItemImage::create(normal, selected, callback)
                                      : engine::MenuItemImage::create(normal, selected, disabled, callback);
    if (item) return item;
    engine::Sprite* face = engine::Sprite::create();
    if (!face) return nullptr;
    face->setContentSize(fallback);
    return engine::MenuItemSprite::create(face, nullptr, nullptr, std::move(callback));
}

engine::Node* kxScreenArmature(const std::string& file, const std::string& name, const engine::Size& fallback) {
    engine::ArmatureDataManager::instance().addArmatureFileInfo(file);
    if (engine::Armature* armature = engine::Armature::create(name)) return armature;
    engine::Node* empty = engine::Node::create();
    if (empty) empty->setContentSize(fallback);
    return empty;
}

bool kxPlayMovement(engine::Node* node, const std::string& movement) {
    auto* armature = dynamic_cast<engine::Armature*>(node);
    return armature && armature->getAnimation()->play(movement, -1, -1);
}

engine::Sprite* kxAddScreenSprite(engine::Node* parent, const std::string& file, const engine::Size& fallback, float x,
                                  float y, int z) {
    engine::Sprite* sprite = kxScreenSprite(file, fallback);
    sprite->setPosition(x, y);
    parent->addChild(sprite, z);
    return sprite;
}

engine::Sprite* kxAddBackdrop(engine::Node* parent, const std::string& file, int z) {
    engine::Sprite* sprite = kxScreenSprite(file, engine::Size(640, 1136));
    sprite->setPosition(sprite->getContentSize().width / 2, sprite->getContentSize().height / 2);
    parent->addChild(sprite, z);
    return sprite;
}

void kxSwallowTouches(engine::Layer* layer, bool on) {
    if (!on) {
        layer->setTouchEnabled(false);
        return;
    }
    if (layer->isTouchEnabled()) return;
    layer->setTouchMode(engine::Layer::TouchMode::OneByOne);
    layer->setSwallowsTouches(true);
    layer->setTouchEnabled(true);
}
