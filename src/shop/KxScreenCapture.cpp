#include "src/shop/KxScreenCapture.h"

#include <utility>

#include "engine/base/MainThread.h"

namespace {

KxCaptureFunction& replacement() {
    static KxCaptureFunction capture;
    return capture;
}

// Until the engine draws pixels here, a capture reports failure in a later frame.
void engineCapture(const std::string& path, KxCaptureDone done) {
    engine::MainThread& main = engine::MainThread::instance();
    main.post(
        [path, done = std::move(done)] {
            if (done) done(false, path);
        },
        main.frame());
}

}  // namespace

void kxCaptureScreen(const std::string& path, KxCaptureDone done) {
    if (replacement()) {
        replacement()(path, std::move(done));
    } else {
        engineCapture(path, std::move(done));
    }
}

void kxSetScreenCapture(KxCaptureFunction capture) { replacement() = std::move(capture); }
