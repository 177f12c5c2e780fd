#pragma once
// Decoded pictures: RGBA, 8 bits a channel, rows from the top. PNG (libpng) and
// JPEG (libjpeg) are read from files or bytes; a failure is reported (false or
// null) with a reason in getLastError(), never by a crash.
#include "engine/base/Ref.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Image : public Ref {
public:
    enum class Format { Unknown, Png, Jpeg };
    // Pictures larger than this on either side, or with more pixels in all, are
    // refused before any pixel memory is taken (a header may claim any size).
    static constexpr int kMaxSide = 8192;
    static constexpr long kMaxPixels = 4096L * 4096L;

    // Autoreleased image, or null when the file or the bytes cannot be decoded.
    static Image* createWithFile(const std::string& path);
    static Image* createWithData(const void* bytes, std::size_t size);
    // A copy of w × h RGBA pixels (w * h * 4 bytes, rows from the top).
    static Image* createWithRgba(const std::uint8_t* rgba, int width, int height);

    Image();
    // A relative path is resolved through FileUtils' search paths.
    bool initWithImageFile(const std::string& path);
    bool initWithImageData(const void* bytes, std::size_t size);
    bool initWithRgba(const std::uint8_t* rgba, int width, int height);

    static Format detectFormat(const void* bytes, std::size_t size);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    Format getFileFormat() const { return format_; }
    const std::vector<std::uint8_t>& getData() const { return pixels_; }
    // The pixels for changing in place (a texture of the image must then be marked changed).
    std::vector<std::uint8_t>& getMutableData() { return pixels_; }
    // Alpha of the pixel (x from the left, y from the top); 0 outside.
    std::uint8_t alphaAt(int x, int y) const;
    const std::string& getLastError() const { return error_; }

    // Writes a PNG, or a JPEG when the name ends in ".jpg" / ".jpeg" (any case).
    bool saveToFile(const std::string& path) const;
    // The PNG bytes of the picture; empty on failure.
    std::string encodePng() const;
    // The PNG bytes of width × height RGBA pixels, rows from the top (or from the
    // bottom, as GL reads them); empty on failure.
    static std::string encodePngRows(const std::uint8_t* rgba, int width, int height, bool bottomUp);

private:
    bool decodePng(const std::uint8_t* bytes, std::size_t size);
    bool decodeJpeg(const std::uint8_t* bytes, std::size_t size);
    bool fail(std::string why);

    int width_ = 0;
    int height_ = 0;
    Format format_ = Format::Unknown;
    std::vector<std::uint8_t> pixels_;
    std::string error_;
};

}  // namespace engine
