/*
 * Decodes PNG and JPEG data, or takes raw pixels, into one buffer of four bytes per pixel in RGBA
 * order, and encodes that buffer again. Loading a file leads to the in-memory loader, which picks
 * a decoder from the leading bytes. Decoders check the size in the header before allocating
 * pixels, and set the picture's fields only once decoding is complete. Failures in loading go
 * through fail(), which empties the picture and records the reason. PNG errors come back as return
 * values, whereas JPEG errors arrive by longjmp, which shapes the code around them.
 */
#include "engine/graphics/Image.h"

#include "engine/base/FileUtils.h"

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace engine {

namespace {

// The suffix must be given in lower case, since only the letters A to Z of s are folded.
// "PHOTO.JPG" matches ".jpg" on its last four bytes.
bool endsWithNoCase(const std::string& s, const char* suffix) {
    std::size_t n = std::strlen(suffix);
    if (s.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        char c = s[s.size() - n + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != suffix[i]) return false;
    }
    return true;
}

struct JpegError {
    // Must stay the first field: libjpeg holds a pointer to mgr, and jpegErrorExit casts it back
    // to the whole JpegError.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that this handler never return, and its default one ends the process. The
// message is formatted before the jump so that the code after setjmp can read it.
void jpegErrorExit(j_common_ptr info) {
    auto* err = reinterpret_cast<JpegError*>(info->err);
    info->err->format_message(info, err->message);
    std::longjmp(err->jump, 1);
}

// Replaces the default handler, which prints to stderr. Damage that libjpeg treats as a mere
// warning therefore passes silently and decoding goes on.
void jpegSilent(j_common_ptr, int) {}

// The sides are checked first, so the product is only formed for sides within kMaxSide.
bool sizeAllowed(unsigned long w, unsigned long h) {
    return w > 0 && h > 0 && w <= static_cast<unsigned long>(Image::kMaxSide) &&
           h <= static_cast<unsigned long>(Image::kMaxSide) && w * h <= static_cast<unsigned long>(Image::kMaxPixels);
}

}  // namespace

Image* Image::createWithFile(const std::string& path) {
    return createAutoreleasedWith<Image>([&](Image* i) { return i->initWithImageFile(path); });
}

Image::Image() = default;

// Returns false so that a caller can end with "return fail(...)". Clearing the fields keeps an
// earlier picture from showing through after a failed reload.
bool Image::fail(std::string why) {
    error_ = std::move(why);
    width_ = height_ = 0;
    pixels_.clear();
    format_ = Format::Unknown;
    return false;
}

bool Image::initWithImageFile(const std::string& path) {
    std::string full = FileUtils::instance().fullPathForFilename(path);
    if (full.empty()) return fail("no such file: " + path);
    auto bytes = FileUtils::instance().getFileData(full);
    if (!bytes) return fail("cannot read: " + full);
    if (!initWithImageData(bytes->data(), bytes->size())) {
        // The picture has already been reset by the failed call; only the path is put in front of
        // its message.
        error_ = full + ": " + error_;
        return false;
    }
    return true;
}

// Each length test comes before the bytes are read, so short data gives Unknown. The file name
// plays no part.
Image::Format Image::detectFormat(const void* bytes, std::size_t size) {
    auto* b = static_cast<const std::uint8_t*>(bytes);
    static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size >= 8 && std::memcmp(b, kPng, 8) == 0) return Format::Png;
    if (size >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return Format::Jpeg;
    return Format::Unknown;
}

bool Image::initWithImageData(const void* bytes, std::size_t size) {
    if (!bytes || size == 0) return fail("no data");
    auto* b = static_cast<const std::uint8_t*>(bytes);
    switch (detectFormat(bytes, size)) {
        case Format::Png: return decodePng(b, size);
        case Format::Jpeg: return decodeJpeg(b, size);
        case Format::Unknown: break;
    }
    return fail("not a PNG or JPEG picture");
}

bool Image::initWithRgba(const std::uint8_t* rgba, int width, int height) {
    // The signs are tested before the casts, because a negative int would turn into a huge
    // unsigned value.
    if (!rgba || width <= 0 || height <= 0 || !sizeAllowed(static_cast<unsigned>(width), static_cast<unsigned>(height)))
        return fail("bad pixel buffer");
    width_ = width;
    height_ = height;
    format_ = Format::Unknown;
    // The caller's buffer must hold width * height * 4 bytes, so 2 by 3 pixels need 24. They are
    // copied, and the cast makes the multiplication run in size_t.
    pixels_.assign(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
    error_.clear();
    return true;
}

Image* Image::createWithData(const void* bytes, std::size_t size) {
    return createAutoreleasedWith<Image>([&](Image* i) { return i->initWithImageData(bytes, size); });
}

Image* Image::createWithRgba(const std::uint8_t* rgba, int width, int height) {
    return createAutoreleasedWith<Image>([&](Image* i) { return i->initWithRgba(rgba, width, height); });
}

bool Image::decodePng(const std::uint8_t* bytes, std::size_t size) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes, size))
        return fail(std::string("PNG: ") + png.message);
    if (!sizeAllowed(png.width, png.height)) {
        png_image_free(&png);
        return fail("PNG: picture too large");
    }
    // Asking for RGBA makes libpng convert palette, grey and 16-bit pictures. It must be set
    // before PNG_IMAGE_SIZE, which works from the format: 3 by 2 pixels give 24 bytes.
    png.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> out(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, out.data(), 0, nullptr)) {
        // The message lives inside png, so it is copied before the structure is released.
        std::string why = png.message;
        png_image_free(&png);
        return fail("PNG: " + why);
    }
    width_ = static_cast<int>(png.width);
    height_ = static_cast<int>(png.height);
    pixels_ = std::move(out);
    format_ = Format::Png;
    error_.clear();
    return true;
}

bool Image::decodeJpeg(const std::uint8_t* bytes, std::size_t size) {
    // Everything that changes after setjmp lives behind a pointer set before it.
    struct State {
        jpeg_decompress_struct info;
        JpegError err;
        std::vector<std::uint8_t> out, row;
    };
    // make_unique zeroes the structure, so destroying it is valid even if the jump comes from
    // jpeg_create_decompress. The vectors are freed with the State on each way out.
    const auto st = std::make_unique<State>();
    jpeg_decompress_struct& info = st->info;
    // The error handlers must be in place before jpeg_create_decompress, which can itself report
    // an error.
    info.err = jpeg_std_error(&st->err.mgr);
    st->err.mgr.error_exit = jpegErrorExit;
    st->err.mgr.emit_message = jpegSilent;
    // setjmp returns 0 at first; a later libjpeg error comes back here with 1.
    if (setjmp(st->err.jump)) {
        jpeg_destroy_decompress(&st->info);
        return fail(std::string("JPEG: ") + st->err.message);
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // This has to stand between reading the header, which sets a default, and starting the
    // decompression. Grey pictures become RGB; a CMYK one, which libjpeg does not convert to RGB,
    // ends in the error branch.
    info.out_color_space = JCS_RGB;
    if (!sizeAllowed(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return fail("JPEG: picture too large");
    }
    jpeg_start_decompress(&info);
    const std::size_t w = info.output_width, h = info.output_height;
    st->out.resize(w * h * 4);
    st->row.resize(w * 3);
    while (info.output_scanline < info.output_height) {
        // Taken before the read, because jpeg_read_scanlines advances output_scanline.
        std::size_t y = info.output_scanline;
        JSAMPROW rows[1] = {st->row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        for (std::size_t x = 0; x < w; ++x) {
            // For a width of 4, pixel x=2 in row y=1 goes to byte (1 * 4 + 2) * 4 = 24 and comes
            // from byte 6 of the row.
            std::uint8_t* px = &st->out[(y * w + x) * 4];
            px[0] = st->row[x * 3];
            px[1] = st->row[x * 3 + 1];
            px[2] = st->row[x * 3 + 2];
            px[3] = 255;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    width_ = static_cast<int>(w);
    height_ = static_cast<int>(h);
    pixels_ = std::move(st->out);
    format_ = Format::Jpeg;
    error_.clear();
    return true;
}

std::uint8_t Image::alphaAt(int x, int y) const {
    // Points outside the picture read as transparent, as does any point of an empty picture, whose
    // width is 0.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4 + 3];
}

std::string Image::encodePng() const {
    if (pixels_.empty()) return {};
    return encodePngRows(pixels_.data(), width_, height_, false);
}

std::string Image::encodePngRows(const std::uint8_t* rgba, int width, int height, bool bottomUp) {
    if (!rgba || width <= 0 || height <= 0) return {};
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = PNG_FORMAT_RGBA;
    // One pass into a buffer of the largest size the picture can take.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
    std::string out(size, '\0');
    // With a negative stride libpng writes the last row in memory first. A 100-pixel-wide picture
    // gives -400, and rgba still points to the start of the buffer.
    const png_int_32 stride = (bottomUp ? -1 : 1) * static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(png));
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, rgba, stride, nullptr)) return {};
    // The call has changed size from the buffer's capacity to the bytes really written, so the
    // unused tail is cut off.
    out.resize(size);
    return out;
}

bool Image::saveToFile(const std::string& path) const {
    if (pixels_.empty()) return false;
    // Any other ending, or none, is saved as PNG.
    if (!endsWithNoCase(path, ".jpg") && !endsWithNoCase(path, ".jpeg")) {
        std::string bytes = encodePng();
        return !bytes.empty() && FileUtils::writeFileAtomic(path, bytes, 0644);
    }
    struct State {
        jpeg_compress_struct info;
        JpegError err;
        unsigned char* buffer = nullptr;
        unsigned long size = 0;
        std::vector<std::uint8_t> row;
        // jpeg_mem_dest allocates the buffer with malloc and jpeg_destroy_compress does not free
        // it, so this covers both the success and the error path.
        ~State() { std::free(buffer); }
    };
    const auto st = std::make_unique<State>();
    jpeg_compress_struct& info = st->info;
    info.err = jpeg_std_error(&st->err.mgr);
    st->err.mgr.error_exit = jpegErrorExit;
    st->err.mgr.emit_message = jpegSilent;
    st->row.resize(static_cast<std::size_t>(width_) * 3);
    if (setjmp(st->err.jump)) {
        jpeg_destroy_compress(&st->info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &st->buffer, &st->size);
    info.image_width = static_cast<JDIMENSION>(width_);
    info.image_height = static_cast<JDIMENSION>(height_);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Needs in_color_space to be set already, and sets a quality of its own, so jpeg_set_quality
    // must follow it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        const std::uint8_t* src = &pixels_[static_cast<std::size_t>(info.next_scanline) * width_ * 4];
        for (int x = 0; x < width_; ++x) {
            // Alpha is dropped without blending, so a transparent pixel is saved with its stored
            // colour.
            st->row[x * 3] = src[x * 4];
            st->row[x * 3 + 1] = src[x * 4 + 1];
            st->row[x * 3 + 2] = src[x * 4 + 2];
        }
        JSAMPROW rows[1] = {st->row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // Flushes the remaining output and settles buffer and size, which are valid to read only from
    // here on.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return FileUtils::writeFileAtomic(
        path, std::string_view(reinterpret_cast<char*>(st->buffer), st->size), 0644);
}

}  // namespace engine
