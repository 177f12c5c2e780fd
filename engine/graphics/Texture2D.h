#pragma once
// A picture ready for drawing: its pixel size and the decoded pixels, which a
// drawing back end uploads. Textures come from the TextureCache.
#include "engine/base/Ref.h"
#include "engine/graphics/Image.h"
#include "engine/scene/Geometry.h"

#include <string>

namespace engine {

class Texture2D : public Ref {
public:
    // Autoreleased texture of the image (kept, not copied); null for a null image.
    static Texture2D* createWithImage(Image* image, const std::string& key);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // The picture's size; a picture's size is its pixel size.
    Size getContentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    // The cache key: the full path of a file, or the explicit key given.
    const std::string& getKey() const { return key_; }
    Image* getImage() const { return image_.get(); }
    // Alpha at a point of the picture in texture pixels (origin top left); 0 outside.
    std::uint8_t alphaAt(int x, int y) const { return image_ ? image_->alphaAt(x, y) : 0; }

    // Back-end slot (a GL texture name, for instance); 0 until uploaded.
    unsigned getBackendName() const { return backendName_; }
    void setBackendName(unsigned name) { backendName_ = name; }
    // Bumped when the image's pixels were changed in place; a back end uploads again
    // when the version it uploaded differs.
    void markPixelsChanged() { ++pixelsVersion_; }
    unsigned getPixelsVersion() const { return pixelsVersion_; }
    unsigned getUploadedVersion() const { return uploadedVersion_; }
    void setUploadedVersion(unsigned v) { uploadedVersion_ = v; }
    // The back end's release of a back-end name, run (on the main thread) when a
    // texture that has one is destroyed. Set by the back end that makes the names.
    using BackendRelease = void (*)(unsigned name);
    static void setBackendRelease(BackendRelease release) { backendRelease_ = release; }

    Texture2D() = default;
    ~Texture2D() override;

private:
    RefPtr<Image> image_;
    std::string key_;
    int width_ = 0;
    int height_ = 0;
    unsigned backendName_ = 0;
    unsigned pixelsVersion_ = 0;
    unsigned uploadedVersion_ = 0;
    static BackendRelease backendRelease_;
};

}  // namespace engine
