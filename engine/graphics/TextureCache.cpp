/*
 * Loads pictures once and hands out the same texture for later requests. The map holds a reference
 * to each texture, so a returned pointer stays valid while its entry does; a caller that needs it
 * longer must hold its own. Loading calls set error_ when they return null and clear it when they
 * store a new texture; a hit leaves it as it was.
 */
#include "engine/graphics/TextureCache.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) {
        error_ = "empty picture name";
        return nullptr;
    }
    // Tried before the file lookup, so that explicit keys, which need not name a file, and full
    // paths are found directly.
    if (auto it = textures_.find(path); it != textures_.end()) return it->second.get();
    std::string full = FileUtils::instance().fullPathForFilename(path);
    if (full.empty()) {
        error_ = "no such picture: " + path;
        return nullptr;
    }
    // Different relative names can lead to one file; the full path is the stored key, so they
    // share a texture.
    if (auto it = textures_.find(full); it != textures_.end()) return it->second.get();
    RefPtr<Image> image = RefPtr<Image>::adopt(new Image());
    if (!image->initWithImageFile(full)) {
        error_ = image->getLastError();
        log("texture: %s", error_.c_str());
        return nullptr;
    }
    Texture2D* texture = Texture2D::createWithImage(image.get(), full);
    textures_[full] = texture;
    error_.clear();
    return texture;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    if (auto it = textures_.find(key); it != textures_.end()) return it->second.get();
    Texture2D* texture = Texture2D::createWithImage(image, key);
    if (!texture) {
        error_ = "no image for " + key;
        return nullptr;
    }
    textures_[key] = texture;
    error_.clear();
    return texture;
}

Texture2D* TextureCache::addImageData(const void* bytes, std::size_t size, const std::string& key) {
    // Checked before decoding, so that a known key costs no decode, even with other bytes.
    if (auto it = textures_.find(key); it != textures_.end()) return it->second.get();
    RefPtr<Image> image = RefPtr<Image>::adopt(new Image());
    if (!image->initWithImageData(bytes, size)) {
        error_ = key + ": " + image->getLastError();
        return nullptr;
    }
    return addImage(image.get(), key);
}

Texture2D* TextureCache::getTextureForKey(const std::string& keyOrPath) const {
    if (auto it = textures_.find(keyOrPath); it != textures_.end()) return it->second.get();
    std::string full = FileUtils::instance().fullPathForFilename(keyOrPath);
    if (full.empty()) return nullptr;
    auto it = textures_.find(full);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second.get() == texture) {
            // The erase ends the iterator's validity, hence the return at once. Other holders keep
            // the texture alive.
            textures_.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& keyOrPath) {
    if (textures_.erase(keyOrPath) > 0) return;
    std::string full = FileUtils::instance().fullPathForFilename(keyOrPath);
    if (!full.empty()) textures_.erase(full);
}

void TextureCache::removeAllTextures() { textures_.clear(); }

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the map's own reference.
        if (it->second->referenceCount() == 1)
            it = textures_.erase(it);
        else
            ++it;
    }
}

}  // namespace engine
