/*
 * Watches the running scene frame by frame, prints what changed and presses buttons when asked to.
 * check() is the entry: it first sets scene_ from the scene's first child, then looks for message
 * boxes in the whole node tree, then handles the log-in scene, which relies on the scene_ just
 * set. Presses go through the event dispatcher as taps at a node's centre.
 */
#include "host/HeadlessScreens.h"

#include <cstdio>

#include "engine/jni/Jni.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "engine/ui/MenuItem.h"
#include "src/screens/KxMessageBox.h"
#include "src/screens/KxMobileLoginScene.h"

namespace host {

namespace {

constexpr int kPressAfterFrames = 30;

void line(const std::string& prefix, const std::string& text) {
    std::printf("%s%s\n", prefix.c_str(), text.c_str());
    std::fflush(stdout);
}

// Keeps a box with several lines of text on one line of output: a newline becomes a backslash and
// an n.
std::string oneLine(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}

void collectBoxes(engine::Node* node, std::vector<KxMessageBox*>& out) {
    for (engine::Node* child : node->getChildren()) {
        if (auto* box = dynamic_cast<KxMessageBox*>(child)) out.push_back(box);
        collectBoxes(child, out);
    }
}

void tapNode(engine::Node* node) {
    const engine::Size size = node->getContentSize();
    engine::Director::instance().getEventDispatcher().injectTap(
        node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
}

std::string describe(KxMessageBox* box) {
    std::string text =
        "message box \"" + oneLine(box->getContentLabel() ? box->getContentLabel()->getString() : "") + "\" with";
    for (engine::MenuItem* button : box->buttons()) {
        // Any tag other than kConfirmTag is printed as cancel.
        text += button->getTag() == KxMessageBox::kConfirmTag ? " [confirm " : " [cancel ";
        text += button->getName() + "]";
    }
    return text;
}

}  // namespace

ScreenWatch::ScreenWatch(const std::string& pressBox, bool pressProvider)
    : pressBox_(pressBox), pressProvider_(pressProvider) {}

void ScreenWatch::check(const std::string& prefix) {
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    if (!scene) return;
    engine::Node* top = scene->getChildrenCount() ? scene->getChildren()[0] : nullptr;
    // The layer's address marks a scene change, so a new layer of the same kind is printed again
    // and gets its own provider press.
    if (top != sceneLayer_) {
        sceneLayer_ = top;
        scene_ = top ? top->getDescriptionKind() : "";
        providerDone_ = false;
        line(prefix, "scene " + scene_);
    }
    checkBoxes(prefix);
    checkLogInScene(prefix);
}

void ScreenWatch::checkBoxes(const std::string& prefix) {
    std::vector<KxMessageBox*> boxes;
    collectBoxes(engine::Director::instance().getRunningScene(), boxes);
    bool waitingShown = false;
    for (KxMessageBox* box : boxes) {
        waitingShown = waitingShown || box == waitingBox_;
        if (!seenBoxes_.insert(box).second) continue;
        ++boxesShown_;
        line(prefix, describe(box));
        if (pressBox_ == "none") {
            // Stays set for the rest of the watch, even when the box goes away.
            stuck_ = true;
        } else {
            waitingBox_ = box;
            waitingShown = true;
            waitFrames_ = 0;
        }
    }
    if (!waitingShown) {
        waitingBox_ = nullptr;
        return;
    }
    // A box first seen in this call already counts 1 here, so the press falls on the 30th call in
    // which it is shown.
    if (++waitFrames_ < kPressAfterFrames) return;
    for (KxMessageBox* box : boxes) {
        // waitingBox_ serves for comparison; the press uses the pointer collected in this frame.
        if (box != waitingBox_) continue;
        auto buttons = box->buttons();
        // A box with one button gets that button pressed even for "cancel"; a box without buttons
        // gets no tap.
        const std::size_t i = pressBox_ == "cancel" && buttons.size() > 1 ? 1 : 0;
        if (i < buttons.size()) {
            line(prefix, std::string("press ") + (i ? "cancel" : "confirm"));
            tapNode(buttons[i]);
        }
    }
    // Ends the wait after one press; seenBoxes_ keeps the box from being taken up again.
    waitingBox_ = nullptr;
}

void ScreenWatch::checkLogInScene(const std::string& prefix) {
    if (!pressProvider_ || providerDone_ || scene_ != "MobileLoginScene") return;
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    auto* login = dynamic_cast<KxMobileLoginScene*>(scene->getChildren()[0]);
    // A busy log-in scene is tried again in the next check, because providerDone_ is still false.
    if (!login || login->isBusy()) return;
    providerDone_ = true;
    const bool weChat = login->getWeChatItem()->isVisible();
    provider_ = weChat ? 10 : 13;
    line(prefix, "no stored user: social log-in with provider " + std::to_string(provider_));
    tapNode(weChat ? login->getWeChatItem() : login->getFacebookItem());
}

void waitForShell() {
    // The signature (J)Z takes a Java long, hence the 64-bit cast; the result is ignored, so the
    // frames go on either way.
    engine::Jni::callStaticBoolean("tileduel/shell/Script", "waitIdle", "(J)Z", {static_cast<std::int64_t>(1000)});
}

bool processEndAsked() {
    if (!engine::Application::isProcessExitRequested()) return false;
    static bool said = false;
    if (!said) {
        said = true;
        std::printf("phone: the application asks to end the process (status %d)\n",
                    engine::Application::processExitStatus());
        std::fflush(stdout);
    }
    return true;
}

}  // namespace host
