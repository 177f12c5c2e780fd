/*
 * Tries the real asset first and otherwise returns an empty node carrying the asset's name, so
 * callers can place the result and add it without a special case. The movement helpers accept
 * these empty nodes too: they test the node's type at run time and do nothing when it is no
 * armature.
 */
#include "src/lobby/KxLobbyNodes.h"

#include "engine/nodes/Armature.h"

engine::Sprite* kxLobbyPicture(const std::string& file, const engine::Size& fallback) {
    if (engine::Sprite* sprite = engine::Sprite::create(file)) return sprite;
    engine::Sprite* empty = engine::Sprite::create();
    empty->setName(file);
    empty->setContentSize(fallback);
    return empty;
}

void kxSetLobbyPicture(engine::Sprite* sprite, const std::string& file) {
    if (!sprite) return;
    // The size is read before the load and put back after a failure, so the layout around the
    // sprite does not move.
    engine::Size size = sprite->getContentSize();
    if (!sprite->setTexture(file)) {
        sprite->setName(file);
        sprite->setContentSize(size);
    }
}

engine::MenuItemSprite* kxLobbyButton(const std::string& normal, const std::string& pressed,
                                      const std::string& disabled, const engine::Size& fallback,
                                      engine::MenuItem::Callback callback) {
    engine::Sprite* normalFace = kxLobbyPicture(normal, fallback);
    // The other faces fall back to the normal face's size, not to the given one: a loaded normal
    // picture of 200 × 80 also sizes a missing pressed face.
    engine::Sprite* pressedFace = kxLobbyPicture(pressed, normalFace->getContentSize());
    engine::Sprite* disabledFace = disabled.empty() ? nullptr : kxLobbyPicture(disabled, normalFace->getContentSize());
    return engine::MenuItemSprite::create(normalFace, pressedFace, disabledFace, std::move(callback));
}

engine::Node* kxLobbyArmature(const std::string& file, const std::string& name) {
    engine::ArmatureDataManager::instance().addArmatureFileInfo(file);
    if (engine::Armature* armature = engine::Armature::create(name)) return armature;
    engine::Node* empty = engine::Node::create();
    empty->setName(name);
    return empty;
}

bool kxPlayMovement(engine::Node* node, const std::string& movement) {
    auto* armature = dynamic_cast<engine::Armature*>(node);
    return armature && armature->getAnimation()->play(movement, -1, -1);
}

void kxStopMovement(engine::Node* node) {
    if (auto* armature = dynamic_cast<engine::Armature*>(node)) armature->getAnimation()->stop();
}
