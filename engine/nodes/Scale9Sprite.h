#pragma once
// A nine-slice picture: the corners keep their size, the edges stretch along one
// axis and the centre along both, so the picture can take any content size.
// Cap insets are the centre rectangle in picture pixels (origin top left); zero
// insets mean the middle third of each side.
#include "engine/graphics/Texture2D.h"
#include "engine/scene/Node.h"

#include <array>
#include <string>

namespace engine {

class Scale9Sprite : public Node {
public:
    // An empty one (no picture).
    static Scale9Sprite* create();
    // Null when the picture cannot be loaded.
    static Scale9Sprite* create(const std::string& file, const Rect& capInsets = Rect());
    bool initWithFile(const std::string& file, const Rect& capInsets);

    // The content size to stretch to (the original size until set).
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    Size getOriginalSize() const { return texture_ ? texture_->getContentSize() : Size(); }
    void setCapInsets(const Rect& insets);
    // The effective centre rectangle (after the zero-means-third rule).
    const Rect& getCapInsets() const { return insets_; }
    Texture2D* getTexture() const { return texture_.get(); }

    struct Slice {
        Rect source;  // texture pixels, origin top left
        Rect dest;    // content space, origin bottom left
    };
    // The nine slices, row by row from the top left, for the current content size.
    std::array<Slice, 9> getSlices() const;

    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;
    const char* getDescriptionKind() const override { return "Scale9Sprite"; }
    std::string getDescriptionDetail() const override;

    Scale9Sprite() = default;

private:
    RefPtr<Texture2D> texture_;
    std::string pictureName_;
    Rect insets_;
};

}  // namespace engine
