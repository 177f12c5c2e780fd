/*
 * Shows a whole texture, a rectangle of one, or a sprite frame. The picture setters end in
 * setTextureRect or clearPicture, which keep the rectangle, the rotation, the cached frame and the
 * content size in step. Drawing goes through makePictureQuad, which places the corners and asks
 * textureCoordAt for their texture positions. Lookups by name go to the sprite frame cache or the
 * texture cache, and pictureName_ records the result for descriptions.
 */
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"

#include "engine/base/Log.h"
#include "engine/graphics/TextureCache.h"
#include "engine/nodes/SceneDump.h"
#include "engine/scene/Renderer.h"

#include <cstdio>

namespace engine {

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }
Sprite* Sprite::create(const std::string& file) {
    return createAutoreleasedWith<Sprite>([&](Sprite* s) { return s->initWithFile(file); });
}
Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return createAutoreleasedWith<Sprite>([&](Sprite* s) { return s->initWithFile(file, rect); });
}
Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return createAutoreleasedWith<Sprite>([&](Sprite* s) { return s->initWithTexture(texture); });
}
Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return createAutoreleasedWith<Sprite>([&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}
Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createAutoreleasedWith<Sprite>([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}
Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(name);
    if (!frame) {
        log("Sprite: no frame named %s", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

bool Sprite::init() { return Node::init(); }

bool Sprite::initWithFile(const std::string& file) {
    if (!Node::init()) return false;
    return setTexture(file);
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    if (!Node::init()) return false;
    Texture2D* texture = TextureCache::instance().addImage(file);
    if (!texture) return false;
    texture_ = texture;
    pictureName_ = file;
    setTextureRect(rect);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture || !Node::init()) return false;
    setTexture(texture);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture || !Node::init()) return false;
    texture_ = texture;
    pictureName_ = texture->getKey();
    setTextureRect(rect, rotated);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !Node::init()) return false;
    setSpriteFrame(frame);
    return true;
}

// Resets all picture state together, so draw, getSpriteFrame and textureCoordAt see no texture and
// the content size is zero. Flips and the blend mode are kept.
void Sprite::clearPicture() {
    texture_.reset();
    frame_.reset();
    rect_ = Rect();
    rotated_ = false;
    pictureName_.clear();
    setContentSize(Size());
}

bool Sprite::setTexture(const std::string& file) {
    Texture2D* texture = TextureCache::instance().addImage(file);
    if (!texture) {
        clearPicture();
        return false;
    }
    setTexture(texture);
    // Set after the call above, which has just stored the texture's key as the name.
    pictureName_ = file;
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    if (!texture) {
        clearPicture();
        return;
    }
    texture_ = texture;
    pictureName_ = texture->getKey();
    setTextureRect(Rect(Vec2(), texture->getContentSize()));
}

// rect has the picture's upright size even when it is stored rotated. A 40 by 30 rect with an
// untrimmed size of 60 by 50 gives a 60 by 50 content; an empty untrimmed size falls back to the
// rect's own.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rotated_ = rotated;
    // The cached frame describes the previous rectangle, so getSpriteFrame has to build a new one.
    frame_.reset();
    setContentSize(untrimmedSize.width > 0 && untrimmedSize.height > 0 ? untrimmedSize : rect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        clearPicture();
        return;
    }
    // The frame may be the one frame_ holds, and setTextureRect drops that reference. Without this
    // extra one it could be destroyed before its name is read below.
    RefPtr<SpriteFrame> keep(frame);
    texture_ = frame->getTexture();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    // Only after setTextureRect, which clears frame_.
    frame_ = frame;
    pictureName_ = frame->getName();
}

bool Sprite::setSpriteFrame(const std::string& name) {
    if (SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(name)) {
        setSpriteFrame(frame);
        return true;
    }
    // With no such frame the name is tried as a picture file; if that fails too, the sprite is
    // left without a picture.
    return setTexture(name);
}

SpriteFrame* Sprite::getSpriteFrame() const {
    if (!texture_) return nullptr;
    if (!frame_) {
        // Built on first request and kept until the picture changes. The content size goes in as
        // the original size, so setting this frame again restores the same content size.
        frame_ = SpriteFrame::create(texture_.get(), rect_, rotated_, Vec2(), getContentSize());
        frame_->setName(pictureName_);
    }
    return frame_.get();
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    // Compares what is shown, not the pointer, so a different frame object with the same texture
    // and rectangle also matches.
    return frame && texture_.get() == frame->getTexture() && rect_ == frame->getRect();
}

void Sprite::setAnimationFrame(Ref* frame) {
    // A null or an object of another type leaves the current picture as it is.
    if (auto* f = dynamic_cast<SpriteFrame*>(frame)) setSpriteFrame(f);
}

Ref* Sprite::getAnimationFrame() const { return getSpriteFrame(); }

Vec2 Sprite::textureCoordAt(const Vec2& p) const {
    if (!texture_) return {};
    const float tw = static_cast<float>(texture_->getPixelsWide());
    const float th = static_cast<float>(texture_->getPixelsHigh());
    // The shown rectangle is centred in the content (trimmed frames).
    const Size& cs = getContentSize();
    // fx and fy are the point's share of the shown rectangle, from its bottom left. With rect (10,
    // 20, 40, 30) in a 60 by 50 content, the margins are 10, so p = (20, 17.5) gives 0.25 for
    // both.
    float fx = rect_.size.width > 0 ? (p.x - (cs.width - rect_.size.width) / 2) / rect_.size.width : 0;
    float fy = rect_.size.height > 0 ? (p.y - (cs.height - rect_.size.height) / 2) / rect_.size.height : 0;
    if (flippedX_) fx = 1 - fx;
    if (flippedY_) fy = 1 - fy;
    float px, py;
    // Flips are already applied, so they act on the upright picture. The example point lands on
    // texture pixel (17.5, 30) when rotated and on (20, 42.5) when not; the upright case turns y
    // over because rows count from the top.
    if (rotated_) {
        // Stored turned a quarter: the picture's x runs down the texture, its y to the right.
        px = rect_.origin.x + fy * rect_.size.height;
        py = rect_.origin.y + fx * rect_.size.width;
    } else {
        px = rect_.origin.x + fx * rect_.size.width;
        py = rect_.origin.y + (1 - fy) * rect_.size.height;
    }
    return {tw > 0 ? px / tw : 0, th > 0 ? py / th : 0};
}

bool Sprite::makePictureQuad(Vertex q[4], const AffineTransform& t) const {
    if (!texture_) return false;
    const Size& cs = getContentSize();
    // The quad covers only the shown rectangle, leaving trimmed margins empty. Corners run bottom
    // left, bottom right, top left, top right; a rotated frame changes only the texture
    // coordinates, not these positions.
    const float x0 = (cs.width - rect_.size.width) / 2, y0 = (cs.height - rect_.size.height) / 2;
    const float x1 = x0 + rect_.size.width, y1 = y0 + rect_.size.height;
    const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
    const Color3B c = getDisplayedColor();
    const Color4B color(c, getDisplayedOpacity());
    for (int k = 0; k < 4; ++k) {
        Vec2 w = t.apply(corners[k]);
        Vec2 uv = textureCoordAt(corners[k]);
        q[k].x = w.x;
        q[k].y = w.y;
        q[k].color = color;
        q[k].u = uv.x;
        q[k].v = uv.y;
    }
    return true;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!texture_ || getDisplayedOpacity() == 0) return;
    // Inside a batch the batch draws this sprite.
    if (dynamic_cast<SpriteBatchNode*>(getParent())) return;
    Vertex q[4];
    makePictureQuad(q, transform);
    DrawState st;
    st.texture = texture_.get();
    st.blend = additive_ ? BlendMode::Additive : BlendMode::Normal;
    st.globalZ = getGlobalZOrder();
    renderer.drawQuads(st, q, 1);
}

std::string Sprite::getDescriptionDetail() const {
    if (!texture_) return "picture=none";
    char rect[96];
    std::snprintf(rect, sizeof rect, " rect=(%g,%g,%g,%g)", rect_.origin.x, rect_.origin.y, rect_.size.width,
                  rect_.size.height);
    std::string out = "picture=" + dumpQuote(pictureName_) + rect;
    if (flippedX_) out += " flipX";
    if (flippedY_) out += " flipY";
    return out;
}

Animation* createAnimationWithPictures(const std::vector<std::string>& names, float delay, unsigned loops) {
    Animation* animation = Animation::create({}, delay, loops);
    for (const auto& name : names) {
        SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(name);
        // A sheet frame wins over a file of the same name. Names found in neither place are logged
        // and skipped, so the animation can have fewer frames than names, or none.
        if (!frame) frame = SpriteFrame::createWithFile(name);
        if (frame)
            animation->addFrame(frame);
        else
            log("animation: no picture %s", name.c_str());
    }
    return animation;
}

}  // namespace engine
