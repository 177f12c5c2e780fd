/*
 * Draws a video direction by polling: each visit takes the waiting frame from the core module,
 * fits the picture node to it, uploads it and frees the buffer before the children are visited.
 * Blanking swaps the picture node for a new one without a frame, so the background shows. The own
 * view does this once by itself, shortly after init.
 */
#include "src/media/ChatVideoLayer.h"

#include "engine/base/Ref.h"
#include "engine/nodes/LayerColor.h"
#include "engine/scene/Actions.h"
#include "src/core/PindrokeModule.h"

#include <cstdlib>

ChatVideoLayer* ChatVideoLayer::create(bool ownCamera, const engine::Size& size, const engine::Color4B& color) {
    return engine::createAutoreleased<ChatVideoLayer>(ownCamera, size, color);
}

bool ChatVideoLayer::init(bool ownCamera, const engine::Size& size, const engine::Color4B& color) {
    if (!Node::init()) return false;
    mOwnCamera = ownCamera;
    mColor = color;
    // The view is centred on its position: the background covers the content and
    // the picture sits at its centre.
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Must come before addVideoSprite, which reads the content size to centre the picture.
    setContentSize(size);
    auto* background = engine::LayerColor::create(color, size.width, size.height);
    background->setPosition(engine::Vec2(0, 0));
    addChild(background);
    addVideoSprite();
    if (ownCamera) {
        runAction(engine::Sequence::create(engine::Delay::create(kSelfBlankDelay),
                                           engine::Call::create([this]() { setVisit(); })));
    }
    return true;
}

void ChatVideoLayer::addVideoSprite() {
    videoSprite = YUVSprite::create();
    if (!videoSprite) return;
    const engine::Size& size = getContentSize();
    videoSprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    videoSprite->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    videoSprite->setRotation(90);
    if (mOwnCamera) videoSprite->setFlippedX(true);
    addChild(videoSprite);
}

void ChatVideoLayer::clearVideoLayer() {
    // A picture node that has had no frame shows nothing yet, so there is no need to replace it.
    if (!videoSprite || !videoSprite->hasFrame()) return;
    videoSprite->removeFromParentAndCleanup(true);
    videoSprite = nullptr;
    addVideoSprite();
}

void ChatVideoLayer::visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform,
                           bool parentDirty) {
    std::uint8_t* buffer = nullptr;
    std::int32_t width = 0, height = 0, rotation = 0;
    bool flag = false;
    PindrokeModule* module = PindrokeModule::getInstance();
    const bool got = mOwnCamera ? module->getSelfVideoData(buffer, width, height, rotation, flag)
                                : module->getPeerVideoData(buffer, width, height, rotation, flag);
    if (got && buffer) {
        // A frame without a size cannot be fitted; it is only freed.
        if (width >= 1 && height >= 1 && videoSprite) {
            const engine::Size& size = getContentSize();
            // The scales are crossed because the frame is expected to lie on its side. In a 300 x
            // 400 view a 640 x 480 frame gets 400/640 = 0.625 and 300/480 = 0.625, so its quad is
            // 400 x 300 and fills the view after a quarter turn.
            videoSprite->setScaleX(size.height / static_cast<float>(width));
            videoSprite->setScaleY(size.width / static_cast<float>(height));
            videoSprite->setRotation(static_cast<float>(rotation));
            videoSprite->setPixels(buffer, width, height);
        }
        // The buffer belongs to this method once taken, and setPixels keeps no pointer to it. This
        // stands outside the size test so that unusable frames are freed as well.
        std::free(buffer);
    }
    Node::visit(renderer, parentTransform, parentDirty);
}
