/*
 * Ties a decoded image to its pixel size and cache key, and on destruction hands a nonzero
 * back-end name to the release function, if one is set.
 */
#include "engine/graphics/Texture2D.h"

namespace engine {

Texture2D::BackendRelease Texture2D::backendRelease_ = nullptr;

Texture2D::~Texture2D() {
    if (backendName_ != 0 && backendRelease_) backendRelease_(backendName_);
}

Texture2D* Texture2D::createWithImage(Image* image, const std::string& key) {
    if (!image || image->getWidth() <= 0 || image->getHeight() <= 0) return nullptr;
    auto* t = new Texture2D();
    t->image_ = image;
    t->key_ = key;
    t->width_ = image->getWidth();
    t->height_ = image->getHeight();
    t->autorelease();
    return t;
}

}  // namespace engine
