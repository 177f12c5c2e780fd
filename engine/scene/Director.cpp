/*
 * Runs the game one frame at a time and holds what a frame works on: the running scene, scheduler,
 * actions, input dispatcher and renderer. Scene changes and the end request are only recorded when
 * made; step applies them at the start of the next frame, so replaceScene never tears down the
 * scene that called it. The frame time is turned into ticks once, and the scheduler and the
 * actions receive that same value. Hooks run between the phases and may add or remove hooks, while
 * the screen functions map the design area to the frame and back.
 */
#include "engine/scene/Director.h"

#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace engine {

Director& Director::instance() {
    // Never destroyed: nodes released during static destruction still reach it.
    static Director* director = new Director();
    return *director;
}

Director::Director() : renderer_(std::make_unique<NullRenderer>()) {}

// ---------------------------------------------------------------- scenes

void Director::runWithScene(Scene* scene) {
    // A running scene is no obstacle: after the message the call goes on as an ordinary
    // replacement.
    if (running_) {
        log("Director::runWithScene: a scene runs already; replacing it");
    }
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    // Null is ignored, so it cannot withdraw a scene that is already pending.
    if (!scene) return;
    next_ = scene;
}

void Director::end() { pendingEnd_ = true; }

void Director::exitRunningScene() {
    // The local reference keeps the scene alive through all three callbacks, even if one of them
    // makes running_ let go of it.
    if (RefPtr<Scene> old = running_) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
}

void Director::applyPendingScene() {
    if (pendingEnd_) {
        pendingEnd_ = false;
        // The end wins over a pending scene, which is dropped without ever entering.
        next_ = nullptr;
        exitRunningScene();
        running_ = nullptr;
        ended_ = true;
        return;
    }
    if (!next_) return;
    RefPtr<Scene> incoming = next_;
    // Cleared before any callback runs, so a replaceScene made while the old scene exits or the
    // new one enters is kept for the next frame.
    next_ = nullptr;
    exitRunningScene();
    running_ = incoming;
    incoming->onEnter();
    // A replaceScene from onEnter only sets next_, so the finish call still follows; it is skipped
    // when onEnter has reset the director.
    if (running_ == incoming) incoming->onEnterTransitionDidFinish();
}

// ---------------------------------------------------------------- screen

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // Both sizes must stay above zero because getViewport and convertToDesign divide by values
    // derived from them.
    if (width <= 0 || height <= 0) return;
    design_ = Size(width, height);
    policy_ = policy;
}

void Director::setFrameSize(float width, float height) {
    if (width <= 0 || height <= 0) return;
    frame_ = Size(width, height);
}

Rect Director::getViewport() const {
    if (policy_ == ResolutionPolicy::ExactFit) return Rect(0, 0, frame_.width, frame_.height);
    // The smaller ratio makes the whole design fit. A 640 × 1136 design on a 1280 × 1136 frame
    // gives min(2, 1) = 1, so the viewport is 640 wide and starts at x = 320.
    float scale = std::min(frame_.width / design_.width, frame_.height / design_.height);
    float w = design_.width * scale;
    float h = design_.height * scale;
    return Rect((frame_.width - w) / 2, (frame_.height - h) / 2, w, h);
}

Size Director::getVisibleSize() const { return design_; }

Vec2 Director::getVisibleOrigin() const { return Vec2(); }

Vec2 Director::convertToDesign(const Vec2& screenPoint) const {
    Rect vp = getViewport();
    // Screen y grows downwards, so it is flipped before the viewport origin is taken off. With a
    // 640 × 1136 design on a 1280 × 1136 frame, pixel (640, 284) becomes (320, 852); a pixel in
    // the side bars falls outside the design range.
    float yUp = frame_.height - screenPoint.y;
    return Vec2((screenPoint.x - vp.origin.x) * design_.width / vp.size.width,
                (yUp - vp.origin.y) * design_.height / vp.size.height);
}

// ---------------------------------------------------------------- loop

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0) interval_ = seconds;
}

bool Director::step(double dt) {
    if (!animating_ || ended_) return false;
    // A callback that calls step from inside a frame is refused, since the phases share state that
    // a nested frame would advance halfway through.
    if (stepping_) {
        log("Director::step: a frame is already running");
        return false;
    }
    stepping_ = true;
    const Ticks ticks = secondsToTicks(dt);
    MainThread::instance().beginFrame();
    ++frames_;
    totalTicks_ += ticks;
    // Converted back from ticks, so getDeltaTime agrees with the time the scheduler and actions
    // were given.
    dt_ = static_cast<float>(ticksToSeconds(ticks));
    scheduler_.setCurrentFrame(frames_);

    applyPendingScene();
    // The frame that applies the end skips every phase, yet it is counted, drains the pool and
    // returns true; the next step returns false.
    if (!ended_) {
        runHooks(FramePhase::Start);
        scheduler_.update(ticks, frames_);
        actions_.update(ticks, frames_);
        dispatcher_.dispatchQueued();
        runHooks(FramePhase::AfterInput);
        MainThread::instance().drain();
        runHooks(FramePhase::BeforeDraw);
        Size design = design_;
        renderer_->beginFrame(design, getViewport());
        if (RefPtr<Scene> scene = running_) scene->visit(*renderer_, AffineTransform::identity(), false);
        renderer_->endFrame();
        if (displayStats_ && frames_ % 60 == 0) {
            const RenderStats& st = renderer_->stats();
            log("frame stats: frame %llu, %.3f s, %llu nodes, %llu draw calls", static_cast<unsigned long long>(frames_),
                ticksToSeconds(totalTicks_), static_cast<unsigned long long>(st.nodesVisited),
                static_cast<unsigned long long>(st.drawCalls));
        }
        runHooks(FramePhase::End);
    }
    // Objects autoreleased during the frame last until here, after drawing and the End hooks.
    AutoreleasePool::instance().drain();
    stepping_ = false;
    return true;
}

int Director::addFrameHook(FramePhase phase, std::function<void()> hook) {
    int id = nextHookId_++;
    hooks_.push_back(Hook{id, phase, std::move(hook)});
    return id;
}

void Director::removeFrameHook(int id) {
    for (auto& h : hooks_) {
        if (h.id == id) h.dead = true;
    }
    // While hooks run, entries are only marked dead, because erasing would shift the indexes
    // runHooks is walking; it erases them itself when done.
    if (hooksRunning_ == 0) {
        hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [](const Hook& h) { return h.dead; }), hooks_.end());
    }
}

void Director::runHooks(FramePhase phase) {
    ++hooksRunning_;
    // The count is taken first, so hooks appended by a hook lie beyond this pass.
    const std::size_t n = hooks_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (hooks_[i].dead || hooks_[i].phase != phase) continue;
        auto fn = hooks_[i].fn;  // the vector may grow while it runs
        fn();
    }
    --hooksRunning_;
    if (hooksRunning_ == 0) {
        hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [](const Hook& h) { return h.dead; }), hooks_.end());
    }
}

std::unique_ptr<Renderer> Director::setRenderer(std::unique_ptr<Renderer> renderer) {
    std::unique_ptr<Renderer> old = std::move(renderer_);
    // renderer_ is never left null, as step and getRenderer dereference it without a check.
    renderer_ = renderer ? std::move(renderer) : std::make_unique<NullRenderer>();
    return old;
}

void Director::reset() {
    next_ = nullptr;
    pendingEnd_ = false;
    // The scene exits while actions, schedules and listeners still exist, so its callbacks can
    // take down their own; whatever remains is removed afterwards. The frame count, total ticks
    // and renderer are left as they are.
    exitRunningScene();
    running_ = nullptr;
    actions_.removeAllActions();
    scheduler_.unscheduleAll();
    dispatcher_.clearInput();
    dispatcher_.removeAllListeners();
    hooks_.clear();
    ended_ = false;
    animating_ = true;
    displayStats_ = false;
    design_ = Size(640, 1136);
    frame_ = Size(640, 1136);
    policy_ = ResolutionPolicy::ShowAll;
    interval_ = 1.0 / 60.0;
    AutoreleasePool::instance().drain();
}

}  // namespace engine
