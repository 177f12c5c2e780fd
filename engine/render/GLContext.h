#pragma once
// The process's one OpenGL ES 2.0 context: Mesa's surfaceless EGL platform, no
// window, drawing goes into framebuffer objects. Made on first use on the main
// thread and kept current there; the display is never terminated (the driver
// leaves leak reports behind after eglTerminate).
#include <string>

namespace engine::gl {

class Context {
public:
    // The context, made current on the calling thread; null when EGL or GLES2 is not
    // available here (the reason is logged and kept in lastError()).
    static Context* get();
    static const std::string& lastError();
    // True once a context exists in this process (nothing is made by asking).
    static bool exists();

    const std::string& rendererName() const { return renderer_; }

private:
    Context() = default;
    bool init();
    void* display_ = nullptr;
    void* context_ = nullptr;
    std::string renderer_;
};

// Logs and drops pending GL errors; true when there was none. `where` names the caller.
bool checkErrors(const char* where);

}  // namespace engine::gl
