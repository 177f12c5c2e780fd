#include "src/duel/KxDuelNodes.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "engine/text/LabelAtlas.h"

engine::Sprite* kxPictureOfSize(const std::string& file, const engine::Size& fallback) {
    if (engine::Sprite* s = engine::Sprite::create(file)) return s;
    engine::Sprite* s = engine::Sprite::create();
    s->setContentSize(fallback);
    return s;
}

engine::Node* kxArmature(const std::string& file, const std::string& name, const engine::Size& fallback) {
    engine::ArmatureDataManager::instance().addArmatureFileInfo(file);
    if (engine::Armature* a = engine::Armature::create(name)) return a;
    engine::Node* n = engine::Node::create();
    n->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    n->setContentSize(fallback);
    return n;
}

engine::ArmatureAnimation* kxAnimationOf(engine::Node* node) {
    auto* armature = dynamic_cast<engine::Armature*>(node);
    return armature ? armature->getAnimation() : nullptr;
}

void kxPlay(engine::Node* armature, const std::string& movement) {
    if (engine::ArmatureAnimation* a = kxAnimationOf(armature)) a->play(movement);
}

engine::MenuItem* kxImageItem(const std::string& normal, const std::string& pressed, const engine::Size& fallback,
                              engine::MenuItem::Callback callback) {
    if (engine::MenuItemImage* item = engine::MenuItemImage::create(normal, pressed, callback)) return item;
    engine::Sprite* a = engine::Sprite::create();
    a->setContentSize(fallback);
    engine::Sprite* b = engine::Sprite::create();
    b->setContentSize(fallback);
    return engine::MenuItemSprite::create(a, b, nullptr, std::move(callback));
}

engine::Node* kxNumberLabel(const std::string& text, const std::string& glyphs, int cellWidth, int cellHeight,
                            int firstChar) {
    if (engine::LabelAtlas* l = engine::LabelAtlas::create(text, glyphs, cellWidth, cellHeight, firstChar)) return l;
    engine::Node* n = engine::Node::create();
    n->setContentSize(engine::Size(static_cast<float>(text.size()) * static_cast<float>(cellWidth),
                                   static_cast<float>(cellHeight)));
    n->setName(text);
    return n;
}

void kxScheduleEvery(engine::Node* node, const std::string& key, engine::Node::ScheduleCallback callback,
                     double seconds) {
    // The node's own schedule first, so it unschedules the key on clean-up; then the exact interval.
    node->schedule(key, callback, static_cast<float>(seconds));
    engine::Director::instance().getScheduler().scheduleTicks(node, key, std::move(callback),
                                                              engine::secondsToTicks(seconds),
                                                              engine::Node::kRepeatForever, 0, node->isPaused());
}
