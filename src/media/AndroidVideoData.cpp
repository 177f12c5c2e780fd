/*
 * Keeps one malloc'ed frame buffer behind a mutex, where a null data pointer means an empty slot.
 * Storing copies the bytes in, and taking moves the buffer itself out to the caller without a
 * second copy.
 */
#include "src/media/AndroidVideoData.h"

#include <cstdlib>
#include <cstring>

AndroidVideoData::~AndroidVideoData() { std::free(data); }

bool AndroidVideoData::holdsI420Frame(std::int64_t size, std::int32_t width, std::int32_t height) {
    if (width < 1 || height < 1) return false;
    const std::int64_t pixels = static_cast<std::int64_t>(width) * height;
    // For 640 x 480 that is 307200 pixels and at least 460800 bytes; a larger buffer passes too.
    return size >= pixels * 3 / 2;
}

void AndroidVideoData::setVideoData(const void* bytes, std::int32_t newSize, std::int32_t newWidth,
                                    std::int32_t newHeight, std::int32_t newRotation, bool newFlag) {
    if (!bytes || !holdsI420Frame(newSize, newWidth, newHeight)) return;
    std::lock_guard<std::mutex> lock(mutex);
    // An untaken buffer of the same byte size is overwritten in place; any other size needs a new
    // allocation.
    if (data && size != newSize) {
        std::free(data);
        data = nullptr;
    }
    if (!data) {
        data = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(newSize)));
        // After a failed allocation the slot is empty, and size and the other fields keep their
        // earlier values.
        if (!data) return;
    }
    std::memcpy(data, bytes, static_cast<std::size_t>(newSize));
    size = newSize;
    width = newWidth;
    height = newHeight;
    rotation = newRotation;
    flag = newFlag;
}

bool AndroidVideoData::getVideoData(std::uint8_t*& buffer, std::int32_t& outWidth, std::int32_t& outHeight,
                                    std::int32_t& outRotation, bool& outFlag) {
    std::lock_guard<std::mutex> lock(mutex);
    if (!data) return false;
    buffer = data;
    outWidth = width;
    outHeight = height;
    outRotation = rotation;
    outFlag = flag;
    // The caller now owns the buffer, so the slot must forget it or a later store would write into
    // it. size stays, so lastSize still answers.
    data = nullptr;
    return true;
}

void AndroidVideoData::clearVideoData() {
    std::lock_guard<std::mutex> lock(mutex);
    std::free(data);
    data = nullptr;
}

std::int32_t AndroidVideoData::lastSize() const {
    std::lock_guard<std::mutex> lock(mutex);
    return size;
}

bool AndroidVideoData::hasFrame() const {
    std::lock_guard<std::mutex> lock(mutex);
    return data != nullptr;
}
