#include "src/media/ChatVideoLayer.h"

#include "engine/base/Ref.h"

ChatVideoLayer* ChatVideoLayer::create(bool ownCamera, const engine::Size& size, const engine::Color4B& color) {
    return engine::createAutoreleased<ChatVideoLayer>(ownCamera, size, color);
}

bool ChatVideoLayer::init(bool ownCamera, const engine::Size& size, const engine::Color4B& color) {
    if (!Node::init()) return false;
    mOwnCamera = ownCamera;
    mColor = color;
    setContentSize(size);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    return true;
}

void ChatVideoLayer::clearVideoLayer() {}
