/*
 * Sends a capture request to the replacement function if one is set, else to the engine; the
 * replacement is one static shared by both functions.
 */
#include "src/shop/KxScreenCapture.h"

#include <utility>

#include "engine/render/ScreenCapture.h"

namespace {

KxCaptureFunction& replacement() {
    static KxCaptureFunction capture;
    return capture;
}

}  // namespace

void kxCaptureScreen(const std::string& path, KxCaptureDone done) {
    if (replacement()) {
        replacement()(path, std::move(done));
    } else {
        engine::captureScreen(path, std::move(done));
    }
}

void kxSetScreenCapture(KxCaptureFunction capture) { replacement() = std::move(capture); }
