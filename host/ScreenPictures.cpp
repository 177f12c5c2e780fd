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

std::string className(engine::Node* node) {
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

namespace {

// Whether an action runs on the node or below it (an opening animation).
bool animating(engine::Node* node) {
    if (node->getNumberOfRunningActions() > 0) return true;
    for (engine::Node* child : node->getChildren())
        if (animating(child)) return true;
    return false;
}

// Layers below a dialog that take keys or touches themselves: dialogs over it
// (a message box over the shop, a record detail over its list).
void addInnerDialogs(engine::Node* node, std::set<engine::Node*>& out) {
    for (engine::Node* child : node->getChildren()) {
        auto* layer = dynamic_cast<engine::Layer*>(child);
        if (layer && (layer->isKeyboardEnabled() || layer->isTouchEnabled())) out.insert(child);
        addInnerDialogs(child, out);
    }
}

}  // namespace

std::set<engine::Node*> ScreenPictures::layersOf(engine::Scene* scene) const {
    std::set<engine::Node*> out;
    if (!scene) return out;
    // Dialogs are layers on the scene or on its main layer, and the dialogs within them.
    auto add = [&out](engine::Node* node) {
        if (!dynamic_cast<engine::Layer*>(node)) return;
        out.insert(node);
        addInnerDialogs(node, out);
    };
    const auto& children = scene->getChildren();
    for (std::size_t i = 0; i < children.size(); ++i) {
        engine::Node* child = children[i];
        if (i == 0) {
            if (dynamic_cast<engine::Layer*>(child)) out.insert(child);
        } else {
            add(child);
        }
        for (engine::Node* grandchild : child->getChildren()) add(grandchild);
    }
    return out;
}

void ScreenPictures::afterFrame() {
    engine::Director& d = engine::Director::instance();
    const std::uint64_t frame = d.getTotalFrames();
    engine::Scene* scene = d.getRunningScene();
    std::set<engine::Node*> now = layersOf(scene);
    if (scene != scene_.get()) {
        scene_ = scene;
        if (scene) due_.push_back({frame, nullptr, sceneName(scene), {}, 0, 0});
    } else if (scene) {
        for (engine::Node* layer : now)
            if (!layers_.count(layer)) due_.push_back({frame, layer, "dialog-" + className(layer), {}, 0, 0});
    }
    layers_ = std::move(now);
    // A scene about to be replaced is pictured now, as this frame drew it.
    const bool leaving = d.getNextScene() != nullptr;
    for (std::size_t i = 0; i < due_.size();) {
        Due& due = due_[i];
        const std::uint64_t age = frame - due.since;
        const bool gone = due.dialog && !layers_.count(due.dialog);
        // Only a dialog still in the scene is read.
        const bool settling =
            !leaving && !gone &&
            (age < kSettleFrames || (age < kMaxSettleFrames && due.dialog && animating(due.dialog)));
        if (settling) {
            // Kept as this frame shows it, in case it goes before it has opened.
            if (due.dialog) engine::readScreenPixels(due.early, due.width, due.height);
            ++i;
            continue;
        }
        if (gone && !due.early.empty()) {
            writePixels(due.what, due.early, due.width, due.height);
        } else {
            write(due.what);
        }
        due_.erase(due_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void ScreenPictures::write(const std::string& what) {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    if (engine::readScreenPixels(rgba, width, height)) writePixels(what, rgba, width, height);
}

void ScreenPictures::writePixels(const std::string& what, const std::vector<std::uint8_t>& rgba, int width,
                                 int height) {
    char name[64];
    std::snprintf(name, sizeof name, "%03zu-", written_ + 1);
    const std::string path = dir_ + name + what + ".png";
    if (engine::writePixels(path, rgba.data(), width, height)) {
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
