#pragma once
// A picture frame: a texture and the rectangle of it to show (texture pixels,
// origin top left), whether that rectangle is stored rotated, and the trimmed
// frame's offset and untrimmed size. Frames come from a whole picture or from a
// sprite sheet's property list through the SpriteFrameCache.
#include "engine/base/Ref.h"
#include "engine/graphics/Texture2D.h"
#include "engine/scene/Geometry.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class SpriteFrame : public Ref {
public:
    // Null when texture is null.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated = false,
                               const Vec2& offset = Vec2(), const Size& originalSize = Size());
    // The whole picture of a file; null when it cannot be loaded.
    static SpriteFrame* createWithFile(const std::string& path);

    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    // The untrimmed size (the rectangle's size when not trimmed).
    const Size& getOriginalSize() const { return originalSize_; }
    // Name in the cache or the file it came from.
    const std::string& getName() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    SpriteFrame() = default;

private:
    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    std::string name_;
};

class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();

    // Loads the frames of a sprite-sheet property list: a "frames" dictionary of
    // name → {"frame": "{{x,y},{w,h}}", "rotated": bool, "offset": "{x,y}",
    // "sourceSize": "{w,h}"} and "metadata" → "textureFileName" (beside the list;
    // the list's name with ".png" when missing). False when the list or its picture
    // cannot be read; frames already present keep their names.
    bool addSpriteFramesWithFile(const std::string& plistPath);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when no frame has the name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plistPath);
    void removeSpriteFrames();
    std::size_t frameCount() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;
    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    std::unordered_map<std::string, std::vector<std::string>> byFile_;
};

// Parses "{a,b}" into two numbers and "{{a,b},{c,d}}" into four; false on other text.
bool parseBracedPair(const std::string& text, float& a, float& b);
bool parseBracedRect(const std::string& text, Rect& rect);

}  // namespace engine
