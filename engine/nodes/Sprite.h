#pragma once
// A picture node: a texture, the rectangle of it shown, flips, colour and
// opacity. Its content size is the shown rectangle's (untrimmed) size.
//
// create(file) follows the create convention: a picture that cannot be loaded
// gives null. An existing sprite whose picture is changed to one that cannot
// be loaded keeps no texture and has content size zero.
#include "engine/graphics/SpriteFrame.h"
#include "engine/graphics/Texture2D.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Node.h"
#include "engine/scene/Renderer.h"

#include <string>
#include <vector>

namespace engine {

class Sprite : public Node {
public:
    // An empty sprite: no picture, content size zero.
    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // A frame of the SpriteFrameCache; null when no frame has the name.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithFile(const std::string& file, const Rect& rect);
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // Shows the whole picture of the file. False, with no texture and content size
    // zero, when it cannot be loaded.
    bool setTexture(const std::string& file);
    // Shows the whole texture (null: nothing).
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }
    // The part of the texture shown, in texture pixels (origin top left); the content
    // size becomes untrimmedSize, or the rectangle's size when that is zero.
    void setTextureRect(const Rect& rect, bool rotated = false, const Size& untrimmedSize = Size());
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rotated_; }
    void setSpriteFrame(SpriteFrame* frame);
    // A frame of the SpriteFrameCache, else the whole picture of a file of that name.
    bool setSpriteFrame(const std::string& name);
    // The frame shown now (null without a texture).
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;

    void setFlippedX(bool on) { flippedX_ = on; }
    void setFlippedY(bool on) { flippedY_ = on; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }
    // Additive blending (glows, flashes).
    void setBlendAdditive(bool on) { additive_ = on; }
    bool isBlendAdditive() const { return additive_; }

    // The name the picture was asked for (file or frame name), else the texture's key.
    const std::string& getPictureName() const { return pictureName_; }

    void setAnimationFrame(Ref* frame) override;
    Ref* getAnimationFrame() const override;
    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;
    // The picture's quad through a transform (bottom left, bottom right, top left,
    // top right), with the displayed colour and opacity. False without a texture.
    bool makePictureQuad(Vertex out[4], const AffineTransform& transform) const;
    // Texture coordinates (0..1) of a point of the content (origin bottom left).
    Vec2 textureCoordAt(const Vec2& contentPoint) const;
    const char* getDescriptionKind() const override { return "Sprite"; }
    std::string getDescriptionDetail() const override;

    Sprite() = default;

private:
    void clearPicture();
    RefPtr<Texture2D> texture_;
    mutable RefPtr<SpriteFrame> frame_;  // the frame shown, made on demand
    Rect rect_;
    std::string pictureName_;
    bool rotated_ = false;
    bool flippedX_ = false;
    bool flippedY_ = false;
    bool additive_ = false;
};

// A frame animation of named pictures (sprite-frame names or picture files), each
// shown for `delay` seconds, `loops` times. Pictures that cannot be found are
// left out (and logged).
Animation* createAnimationWithPictures(const std::vector<std::string>& names, float delay, unsigned loops = 1);

}  // namespace engine
