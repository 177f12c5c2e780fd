#include "engine/render/ScreenCapture.h"

#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/graphics/Image.h"
#include "engine/render/GLRenderer.h"
#include "engine/scene/Director.h"

#include <memory>

namespace engine {

bool readScreenPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    auto* gl = dynamic_cast<GLRenderer*>(&Director::instance().getRenderer());
    return gl && gl->readPixels(rgba, width, height);
}

bool writePixels(const std::string& path, const std::uint8_t* rgba, int width, int height) {
    auto image = RefPtr<Image>::adopt(new Image());
    if (!image->initWithRgba(rgba, width, height)) return false;
    return image->saveToFile(path);
}

void captureScreen(const std::string& path, CaptureCallback done) {
    auto hookId = std::make_shared<int>(0);
    *hookId = Director::instance().addFrameHook(FramePhase::End, [path, done = std::move(done), hookId]() {
        Director::instance().removeFrameHook(*hookId);
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        bool ok = readScreenPixels(rgba, w, h) && writePixels(path, rgba.data(), w, h);
        if (!ok) log("capture: no picture written to %s", path.c_str());
        MainThread& main = MainThread::instance();
        main.post([done, ok, path]() {
            if (done) done(ok, path);
        }, main.frame());
    });
}

}  // namespace engine
