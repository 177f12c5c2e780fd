#pragma once
// A live video view: a rectangle of a colour, centred on the node's position,
// over which the newest frame of the own camera or of the opponent is drawn.
// Each draw pass takes the newest frame of its direction from the core module
// and hands it to its picture node, fitted to the view (the frame's width along
// the view's height) and turned by the frame's rotation. The own view is mirrored.
#include "engine/scene/Geometry.h"
#include "engine/scene/Node.h"
#include "src/media/YUVSprite.h"

class ChatVideoLayer : public engine::Node {
public:
    static constexpr float kSelfBlankDelay = 1.0f;

    static ChatVideoLayer* create(bool ownCamera, const engine::Size& size, const engine::Color4B& color);
    virtual bool init(bool ownCamera, const engine::Size& size, const engine::Color4B& color);

    // Makes a new picture node (mirrored for the own view) and shows it.
    void addVideoSprite();
    // After a frame was shown, shows only the background until the next frame.
    void clearVideoLayer();
    void setVisit() { clearVideoLayer(); }

    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform, bool parentDirty) override;

    bool isOwnCamera() const { return mOwnCamera; }
    YUVSprite* getVideoSprite() const { return videoSprite; }
    const char* getDescriptionKind() const override { return "ChatVideoLayer"; }

protected:
    bool mOwnCamera = false;
    engine::Color4B mColor;
    YUVSprite* videoSprite = nullptr;  // a child
};
