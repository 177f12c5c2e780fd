/*
 * Turns the last drawn frame into an image file or a raw pixel buffer. The two screen readers cast
 * the director's renderer to GLRenderer and fail when it is another kind. A capture runs as a
 * one-shot hook at the end of a frame, writes the file there and then posts the result to the main
 * thread.
 */
#include "engine/render/ScreenCapture.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/graphics/Image.h"
#include "engine/render/GLRenderer.h"
#include "engine/scene/Director.h"

#include <cctype>
#include <cstring>
#include <memory>

namespace engine {

bool readScreenPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    auto* gl = dynamic_cast<GLRenderer*>(&Director::instance().getRenderer());
    return gl && gl->readPixels(rgba, width, height);
}

namespace {

// The last dot of the whole path counts, so "shots.jpg/a" yields "jpg/a" and is not a JPEG.
bool isJpegName(const std::string& path) {
    auto dot = path.find_last_of('.');
    if (dot == std::string::npos) return false;
    std::string ext = path.substr(dot + 1);
    // tolower is undefined for negative values, hence the cast.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == "jpg" || ext == "jpeg";
}

}  // namespace

bool writePixels(const std::string& path, const std::uint8_t* rgba, int width, int height, bool bottomUp) {
    if (!rgba || width <= 0 || height <= 0) return false;
    if (!isJpegName(path)) {
        std::string png = Image::encodePngRows(rgba, width, height, bottomUp);
        return !png.empty() && FileUtils::writeFileAtomic(path, png, 0644);
    }
    auto image = RefPtr<Image>::adopt(new Image());
    // This route needs rows from the top, so they are copied in reverse: with height 3, row 0
    // comes from source row 2.
    if (bottomUp) {
        const std::size_t row = static_cast<std::size_t>(width) * 4;
        std::vector<std::uint8_t> flipped(row * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y)
            std::memcpy(&flipped[static_cast<std::size_t>(y) * row], rgba + static_cast<std::size_t>(height - 1 - y) * row, row);
        if (!image->initWithRgba(flipped.data(), width, height)) return false;
    } else if (!image->initWithRgba(rgba, width, height)) {
        return false;
    }
    return image->saveToFile(path);
}

bool writeScreen(const std::string& path) {
    auto* gl = dynamic_cast<GLRenderer*>(&Director::instance().getRenderer());
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    // Both bottomUp flags must agree, or the picture comes out upside down.
    return gl && gl->readPixels(rgba, w, h, true) && writePixels(path, rgba.data(), w, h, true);
}

void captureScreen(const std::string& path, CaptureCallback done) {
    // The id exists only after addFrameHook returns, so the lambda reads it through shared
    // storage.
    auto hookId = std::make_shared<int>(0);
    *hookId = Director::instance().addFrameHook(FramePhase::End, [path, done = std::move(done), hookId]() {
        Director::instance().removeFrameHook(*hookId);
        const bool ok = writeScreen(path);
        if (!ok) log("capture: no picture written to %s", path.c_str());
        MainThread& main = MainThread::instance();
        main.post([done, ok, path]() {
            if (done) done(ok, path);
        }, main.frame());
    });
}

}  // namespace engine
