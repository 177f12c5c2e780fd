#pragma once
// The process's textures, keyed by the full path of their file or by an explicit
// key. A picture that cannot be found or decoded is not cached: the call returns
// null and getLastError() says why, so a later call may succeed once the file
// exists. Main thread only.
#include "engine/base/Ref.h"
#include "engine/graphics/Texture2D.h"

#include <cstddef>
#include <string>
#include <unordered_map>

namespace engine {

class TextureCache {
public:
    static TextureCache& instance();

    // The texture of a picture file (resolved through FileUtils); null on failure.
    Texture2D* addImage(const std::string& path);
    // The texture of a decoded image under an explicit key. An existing entry of the
    // key is returned unchanged. Null when image is null.
    Texture2D* addImage(Image* image, const std::string& key);
    // Decodes bytes (PNG or JPEG) under the key; null when they do not decode.
    Texture2D* addImageData(const void* bytes, std::size_t size, const std::string& key);
    // The cached texture of a key or a file name; null when not cached (never loads).
    Texture2D* getTextureForKey(const std::string& keyOrPath) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& keyOrPath);
    void removeAllTextures();
    // Drops textures that nothing but the cache holds.
    void removeUnusedTextures();
    std::size_t textureCount() const { return textures_.size(); }
    const std::string& getLastError() const { return error_; }

private:
    TextureCache() = default;
    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
    std::string error_;
};

}  // namespace engine
