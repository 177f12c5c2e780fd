#pragma once
// A layer filled with one colour. Its opacity is the colour's alpha. Like every
// layer its position is its bottom-left corner; the default size is the design area.
#include "engine/scene/Scene.h"

namespace engine {

class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float w) { setContentSize(Size(w, getContentSize().height)); }
    void changeHeight(float h) { setContentSize(Size(getContentSize().width, h)); }
    void changeWidthAndHeight(float w, float h) { setContentSize(Size(w, h)); }
    Color4B getColor4B() const { return Color4B(getColor(), getOpacity()); }

    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;
    const char* getDescriptionKind() const override { return "LayerColor"; }
    std::string getDescriptionDetail() const override;
};

}  // namespace engine
