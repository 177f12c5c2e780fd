#include "host/ScreenPictures.h"

#include "engine/base/FileUtils.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <typeinfo>

namespace phone {

namespace {

std::string className(const engine::Node* node) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(*node).name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : typeid(*node).name();
    std::free(name);
    // Keep file names plain.
    for (char& c : out)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) c = '_';
    return out;
}

// A scene is named after its main layer (the first child), which tells the screens apart.
std::string sceneName(engine::Node* scene) {
    const auto& children = scene->getChildren();
    return children.empty() ? className(scene) : className(children.front());
}

}  // namespace

ScreenPictures::ScreenPictures(std::string dir) : dir_(std::move(dir)) {
    if (!dir_.empty() && dir_.back() != '/') dir_ += '/';
    engine::FileUtils::createDirectories(dir_, 0755);
}

ScreenPictures::~ScreenPictures() {
    if (hook_) engine::Director::instance().removeFrameHook(hook_);
}

void ScreenPictures::start() {
    hook_ = engine::Director::instance().addFrameHook(engine::FramePhase::End, [this] { afterFrame(); });
}

std::set<const engine::Node*> ScreenPictures::layersOf(engine::Scene* scene) const {
    std::set<const engine::Node*> out;
    if (!scene) return out;
    // Dialogs are layers on the scene or on its main layer.
    for (engine::Node* child : scene->getChildren()) {
        if (dynamic_cast<engine::Layer*>(child)) out.insert(child);
        for (engine::Node* grandchild : child->getChildren())
            if (dynamic_cast<engine::Layer*>(grandchild)) out.insert(grandchild);
    }
    return out;
}

void ScreenPictures::afterFrame() {
    engine::Director& d = engine::Director::instance();
    const std::uint64_t frame = d.getTotalFrames();
    engine::Scene* scene = d.getRunningScene();
    if (scene != scene_.get()) {
        scene_ = scene;
        layers_ = layersOf(scene);
        if (scene) due_.push_back({frame + kSettleFrames, sceneName(scene)});
    } else if (scene) {
        std::set<const engine::Node*> now = layersOf(scene);
        for (const engine::Node* layer : now)
            if (!layers_.count(layer)) due_.push_back({frame + kSettleFrames, "dialog-" + className(layer)});
        layers_ = std::move(now);
    }
    // A scene about to be replaced is pictured now, as this frame drew it.
    const bool leaving = d.getNextScene() != nullptr;
    for (std::size_t i = 0; i < due_.size();) {
        if (leaving || due_[i].frame <= frame) {
            write(due_[i].what);
            due_.erase(due_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void ScreenPictures::write(const std::string& what) {
    if (!engine::Director::instance().getRenderer().drawsPixels()) return;
    char name[64];
    std::snprintf(name, sizeof name, "%03zu-", written_ + 1);
    const std::string path = dir_ + name + what + ".png";
    if (engine::writeScreen(path)) {
        ++written_;
        std::printf("screen picture: %s\n", path.c_str());
    }
}

void ScreenPictures::finish() {
    if (hook_) engine::Director::instance().removeFrameHook(hook_);
    hook_ = 0;
    for (const Due& due : due_) write(due.what);
    due_.clear();
    write("final");
    scene_.reset();
}

bool chooseRenderer(const std::string& name, bool picturesWanted, std::string& error) {
    const bool gl = name == "gles2" || (name.empty() && picturesWanted);
    if (!gl) return true;
    auto renderer = engine::GLRenderer::create();
    if (!renderer) {
        error = "the GLES2 back end did not start (is Mesa's EGL installed?)";
        return false;
    }
    engine::Director::instance().setRenderer(std::move(renderer));
    return true;
}

}  // namespace phone
