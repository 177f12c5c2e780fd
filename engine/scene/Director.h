#pragma once
// The director: runs scenes and the frame loop. Main thread only.
//
// A frame (step):
//   1. MainThread::beginFrame(); the pending end or scene change is applied
//      (old scene: exit-start, exit, cleanup; then new scene: enter, enter-finish)
//   2. FramePhase::Start hooks
//   3. scheduled per-frame updates, then timers
//   4. actions
//   5. queued input (touches, keys)
//   6. FramePhase::AfterInput hooks
//   7. main-thread tasks (MainThread::drain: HTTP completions and the like)
//   8. FramePhase::BeforeDraw hooks
//   9. visit and draw of the running scene
//  10. FramePhase::End hooks
//  11. the autorelease pool is drained
// While the animation is stopped (stopAnimation) or after end, step does nothing.
#include "engine/scene/Action.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Geometry.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Time.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Scene;

enum class ResolutionPolicy {
    ShowAll,   // the whole design area is shown, scaled uniformly, centred (bars at the sides)
    ExactFit,  // stretched to the frame
};

enum class FramePhase { Start, AfterInput, BeforeDraw, End };

class Director {
public:
    static Director& instance();

    // ---- scenes (retained while pending or running)
    // First scene; like replaceScene, it shows from the start of the next frame.
    void runWithScene(Scene* scene);
    // Deferred to the start of the next frame. A later call before then wins.
    void replaceScene(Scene* scene);
    // Deferred: at the start of the next frame the running scene exits and the
    // loop ends (isEnded); hosts stop stepping.
    void end();
    bool isEnded() const { return ended_; }
    Scene* getRunningScene() const { return running_.get(); }
    Scene* getNextScene() const { return next_.get(); }

    // ---- screen
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return design_; }
    // The size of the scene's space: the design resolution.
    Size getWinSize() const { return design_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // The frame (screen) size in pixels.
    void setFrameSize(float width, float height);
    Size getFrameSize() const { return frame_; }
    // What part of the design area is visible (all of it under ShowAll).
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Where the design area lands on the frame, in pixels (origin bottom left).
    Rect getViewport() const;
    // A frame pixel (origin top left, as screens report) to design coordinates.
    Vec2 convertToDesign(const Vec2& screenPoint) const;

    // ---- frame loop
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return interval_; }
    // With statistics on, every 60th frame logs a line "frame stats: ..." (frames,
    // game time, nodes visited and draw calls of that frame).
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // Runs one frame of dt seconds; false (and nothing happens) while stopped or ended.
    bool step(double dt);
    // One frame of the animation interval.
    bool step() { return step(interval_); }
    // Frames run so far, and the game time they covered.
    std::uint64_t getTotalFrames() const { return frames_; }
    Ticks getTotalTicks() const { return totalTicks_; }
    // dt of the frame being run (or the last one), seconds.
    float getDeltaTime() const { return dt_; }

    // ---- hooks: run at the given phase of every frame, in the order added. A hook
    // added while hooks run starts in the next frame. Returns an id for removal.
    int addFrameHook(FramePhase phase, std::function<void()> hook);
    void removeFrameHook(int id);

    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actions_; }
    EventDispatcher& getEventDispatcher() { return dispatcher_; }
    Renderer& getRenderer() { return *renderer_; }
    // Replaces the back end (null restores the null renderer); returns the old one.
    std::unique_ptr<Renderer> setRenderer(std::unique_ptr<Renderer> renderer);

    // Tests and hosts: drops every scene (running ones exit and clean up), schedule,
    // action, listener, hook and queued input; restarts the loop with the defaults
    // (design 640 × 1136 ShowAll, frame 640 × 1136, interval 1/60 s, stats off);
    // drains the autorelease pool.
    void reset();

private:
    Director();
    void applyPendingScene();
    // Exit-start, exit and cleanup of the running scene (it stays set).
    void exitRunningScene();
    void runHooks(FramePhase phase);
    struct Hook {
        int id;
        FramePhase phase;
        std::function<void()> fn;
        bool dead = false;
    };

    Scheduler scheduler_;
    ActionManager actions_;
    EventDispatcher dispatcher_;
    std::unique_ptr<Renderer> renderer_;
    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    bool pendingEnd_ = false;
    bool ended_ = false;
    bool animating_ = true;
    bool displayStats_ = false;
    bool stepping_ = false;
    Size design_{640, 1136};
    Size frame_{640, 1136};
    ResolutionPolicy policy_ = ResolutionPolicy::ShowAll;
    double interval_ = 1.0 / 60.0;
    std::uint64_t frames_ = 0;
    Ticks totalTicks_ = 0;
    float dt_ = 0.f;
    std::vector<Hook> hooks_;
    int nextHookId_ = 1;
    int hooksRunning_ = 0;
};

}  // namespace engine
