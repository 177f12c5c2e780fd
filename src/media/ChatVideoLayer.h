#pragma once
// A live video view: a rectangle of a colour, centred on the node's position,
// over which the newest frame of the own camera or of the opponent is drawn.
#include "engine/scene/Geometry.h"
#include "engine/scene/Node.h"

class ChatVideoLayer : public engine::Node {
public:
    static ChatVideoLayer* create(bool ownCamera, const engine::Size& size, const engine::Color4B& color);
    bool init(bool ownCamera, const engine::Size& size, const engine::Color4B& color);

    // After a frame was shown, shows only the background until the next frame.
    void clearVideoLayer();

    bool isOwnCamera() const { return mOwnCamera; }
    const char* getDescriptionKind() const override { return "ChatVideoLayer"; }

protected:
    bool mOwnCamera = false;
    engine::Color4B mColor;
};
