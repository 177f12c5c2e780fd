/*
 * Cuts a texture into a three by three grid around the cap insets and draws it stretched to the
 * content size. setCapInsets stores a centre rectangle that fits the picture, getSlices pairs each
 * source cell with its place in the content, and draw turns the pairs into quads. Nothing is
 * cached, so a new content size shows at the next draw.
 */
#include "engine/nodes/Scale9Sprite.h"

#include "engine/graphics/TextureCache.h"
#include "engine/nodes/SceneDump.h"
#include "engine/scene/Renderer.h"

#include <algorithm>
#include <cstdio>

namespace engine {

Scale9Sprite* Scale9Sprite::create() { return createAutoreleased<Scale9Sprite>(); }

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    return createAutoreleasedWith<Scale9Sprite>([&](Scale9Sprite* s) { return s->initWithFile(file, capInsets); });
}

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& capInsets) {
    if (!Node::init()) return false;
    Texture2D* texture = TextureCache::instance().addImage(file);
    if (!texture) return false;
    texture_ = texture;
    pictureName_ = file;
    // Needs texture_ already set: the insets are measured against the original size, which is zero
    // without a texture.
    setCapInsets(capInsets);
    setContentSize(texture->getContentSize());
    return true;
}

void Scale9Sprite::setCapInsets(const Rect& insets) {
    Size o = getOriginalSize();
    if (insets.size.width <= 0 || insets.size.height <= 0) {
        insets_ = Rect(o.width / 3, o.height / 3, o.width / 3, o.height / 3);
        return;
    }
    // The rectangle is kept inside the picture. On a 90 pixel wide one, x = 80 with width 30 is
    // stored as width 10.
    float x = std::clamp(insets.origin.x, 0.f, o.width);
    float y = std::clamp(insets.origin.y, 0.f, o.height);
    insets_ = Rect(x, y, std::min(insets.size.width, o.width - x), std::min(insets.size.height, o.height - y));
}

std::array<Scale9Sprite::Slice, 9> Scale9Sprite::getSlices() const {
    Size o = getOriginalSize();
    Size c = getContentSize();
    const float sx[4] = {0, insets_.getMinX(), insets_.getMaxX(), o.width};
    const float sy[4] = {0, insets_.getMinY(), insets_.getMaxY(), o.height};  // from the top
    const float left = sx[1], right = o.width - sx[2], top = sy[1], bottom = o.height - sy[2];
    // Corners shrink evenly when the content is smaller than both caps.
    float kx = left + right > c.width && left + right > 0 ? c.width / (left + right) : 1.f;
    // A 90 by 90 picture with default insets has 30 pixel caps. In a 200 by 40 content kx stays 1
    // but ky is 40 / 60, so the top and bottom rows become 20 high and the middle row has no
    // height left. The second test keeps zero caps from being a divisor.
    float ky = top + bottom > c.height && top + bottom > 0 ? c.height / (top + bottom) : 1.f;
    const float dx[4] = {0, left * kx, c.width - right * kx, c.width};
    const float dyTop[4] = {c.height, c.height - top * ky, bottom * ky, 0};  // edges from the top down
    std::array<Slice, 9> out;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            Slice& s = out[row * 3 + col];
            s.source = Rect(sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]);
            s.dest = Rect(dx[col], dyTop[row + 1], dx[col + 1] - dx[col], dyTop[row] - dyTop[row + 1]);
        }
    return out;
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!texture_ || getDisplayedOpacity() == 0) return;
    const float tw = static_cast<float>(texture_->getPixelsWide());
    const float th = static_cast<float>(texture_->getPixelsHigh());
    const Color4B color(getDisplayedColor(), getDisplayedOpacity());
    Vertex quads[9 * 4];
    std::size_t n = 0;
    for (const Slice& s : getSlices()) {
        // Slices without area, such as a cap of zero width, are skipped; n counts only the quads
        // written, so they stay packed at the front of the array.
        if (s.dest.size.width <= 0 || s.dest.size.height <= 0 || s.source.size.width <= 0 ||
            s.source.size.height <= 0)
            continue;
        Rect uv(s.source.origin.x / tw, s.source.origin.y / th, s.source.size.width / tw, s.source.size.height / th);
        makeQuad(&quads[n * 4], transform, s.dest, color, uv);
        ++n;
    }
    DrawState st;
    st.texture = texture_.get();
    st.globalZ = getGlobalZOrder();
    renderer.drawQuads(st, quads, n);
}

std::string Scale9Sprite::getDescriptionDetail() const {
    if (!texture_) return "picture=none";
    char buf[96];
    std::snprintf(buf, sizeof buf, " insets=(%g,%g,%g,%g)", insets_.origin.x, insets_.origin.y, insets_.size.width,
                  insets_.size.height);
    return "picture=" + dumpQuote(pictureName_) + buf;
}

}  // namespace engine
