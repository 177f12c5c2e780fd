/*
 * Sets up EGL once per process and keeps the result in function-level statics: the context, the
 * error text and a flag that an attempt was made. Context::get() runs init() on the first call and
 * stores the object only if init() succeeded. The steps go display, initialise, API, config,
 * context, make current; the first that fails records the reason and stops. checkErrors() stands
 * apart and drains GL's error flags for its callers.
 */
#include "engine/render/GLContext.h"

#include "engine/base/Log.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <memory>

namespace engine::gl {

namespace {
std::string& errorText() {
    static std::string text;
    return text;
}
std::unique_ptr<Context>& holder() {
    static std::unique_ptr<Context> context;
    return context;
}
bool& tried() {
    static bool value = false;
    return value;
}
}  // namespace

Context* Context::get() {
    if (!tried()) {
        // Set before init() runs, so a failure is final: later calls return null at once, without
        // trying EGL or logging again.
        tried() = true;
        std::unique_ptr<Context> c(new Context());
        if (c->init()) {
            holder() = std::move(c);
        } else {
            log("gl: %s", errorText().c_str());
            // The context object is leaked on purpose when EGL got half way: the display
            // stays initialised, as it must.
            (void)c.release();
        }
    }
    return holder().get();
}

const std::string& Context::lastError() { return errorText(); }

bool Context::exists() { return holder() != nullptr; }

bool Context::init() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        errorText() = "eglGetPlatformDisplayEXT is missing";
        return false;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        errorText() = "no surfaceless EGL display";
        return false;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        errorText() = "eglInitialize failed";
        return false;
    }
    display_ = display;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        errorText() = "eglBindAPI(GLES) failed";
        return false;
    }
    // A configless context where the display offers it; else the first GLES2 config.
    EGLConfig config = nullptr;
    const EGLint attribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
    EGLint count = 0;
    // The first match is used; a failed call or no match leaves null, which asks for a context
    // without a config.
    if (eglChooseConfig(display, attribs, &config, 1, &count) != EGL_TRUE || count < 1) config = nullptr;
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) {
        errorText() = "eglCreateContext(GLES2) failed";
        return false;
    }
    context_ = context;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        errorText() = "eglMakeCurrent without a surface failed";
        return false;
    }
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString may give null, from which a std::string must not be built.
    renderer_ = name ? name : "";
    return true;
}

bool checkErrors(const char* where) {
    bool clean = true;
    // glGetError returns one flag per call; the bound ends the loop even if errors keep coming.
    for (int i = 0; i < 16; ++i) {
        GLenum e = glGetError();
        if (e == GL_NO_ERROR) break;
        log("gl: error 0x%x in %s", static_cast<unsigned>(e), where);
        clean = false;
    }
    return clean;
}

}  // namespace engine::gl
