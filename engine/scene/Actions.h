#pragma once
// The action kinds. Every create returns an autoreleased action; durations are
// seconds (rounded to engine ticks). Run one with node->runAction(action).
//
//   node->runAction(Sequence::create({Delay::create(5.0f),
//                                     Call::create([this] { onTimeout(); })}));
//
// An action instance runs in one place at a time (one node, or one container);
// use clone() for another copy.
//
// Moves, jumps and Bezier paths are additive: each step adds its own change
// of position to whatever the node's position is now, so a jump composes with
// a concurrent move. A move-to (and Bezier-to) ends exactly on its end point
// when nothing else moved the node meanwhile.
#include "engine/scene/Action.h"
#include "engine/scene/Geometry.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace engine {

// ---------------------------------------------------------------- instant

class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant() : FiniteTimeAction(0) {}
};

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
    Show* clone() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
    Hide* clone() const override;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    void update(float t) override;
    ToggleVisibility* clone() const override;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    explicit Place(const Vec2& p) : position_(p) {}
    void update(float t) override;
    Place* clone() const override;

private:
    Vec2 position_;
};

// Removes the target from its parent (with cleanup by default, which also stops
// the action that runs this one; the node stays alive until the step ends).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
    void update(float t) override;
    RemoveSelf* clone() const override;

private:
    bool cleanup_;
};

// Calls a function.
class Call : public ActionInstant {
public:
    static Call* create(std::function<void()> fn);
    explicit Call(std::function<void()> fn) : fn_(std::move(fn)) {}
    void update(float t) override;
    Call* clone() const override;

private:
    std::function<void()> fn_;
};

// Calls a function with the target node (and, through createWithData, bound data).
class CallWithNode : public ActionInstant {
public:
    static CallWithNode* create(std::function<void(Node*)> fn);
    template <class T>
    static CallWithNode* createWithData(std::function<void(Node*, const T&)> fn, T data) {
        return create([fn = std::move(fn), data = std::move(data)](Node* n) { fn(n, data); });
    }
    explicit CallWithNode(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
    void update(float t) override;
    CallWithNode* clone() const override;

private:
    std::function<void(Node*)> fn_;
};

// ---------------------------------------------------------------- interval

// Waits.
class Delay : public FiniteTimeAction {
public:
    static Delay* create(float seconds);
    static Delay* createTicks(Ticks ticks);
    explicit Delay(Ticks t) : FiniteTimeAction(t) {}
    void update(float t) override {}
    Delay* clone() const override;
};

// Runs its actions one after the other; an instant action at a boundary runs in the
// frame where the boundary is reached. Null entries are skipped.
class Sequence : public FiniteTimeAction {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* createWithList(const std::vector<FiniteTimeAction*>& actions);
    template <class... A>
    static Sequence* create(A*... actions) {
        return create({static_cast<FiniteTimeAction*>(actions)...});
    }
    explicit Sequence(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateTicks(Ticks elapsed) override;
    Sequence* clone() const override;
    std::size_t size() const { return parts_.size(); }

private:
    struct Part {
        RefPtr<FiniteTimeAction> action;
        Ticks start;
        std::uint8_t state;  // 0 waiting, 1 running, 2 finished
    };
    std::vector<Part> parts_;
};

// Runs its actions at the same time; lasts as long as the longest.
class Spawn : public FiniteTimeAction {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* createWithList(const std::vector<FiniteTimeAction*>& actions);
    template <class... A>
    static Spawn* create(A*... actions) {
        return create({static_cast<FiniteTimeAction*>(actions)...});
    }
    explicit Spawn(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateTicks(Ticks elapsed) override;
    Spawn* clone() const override;

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<std::uint8_t> state_;  // 1 running, 2 finished
};

// Runs an action `times` times in a row.
class Repeat : public FiniteTimeAction {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    Repeat(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateTicks(Ticks elapsed) override;
    Repeat* clone() const override;

private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned done_ = 0;
    bool innerRunning_ = false;
};

// Runs an action again and again; never done. An instant inner action runs once per frame.
class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    explicit RepeatForever(FiniteTimeAction* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(Ticks dt) override;
    bool isDone() const override { return false; }
    RepeatForever* clone() const override;
    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

private:
    RefPtr<FiniteTimeAction> inner_;
    Ticks elapsed_ = 0;
};

class MoveBy : public FiniteTimeAction {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    MoveBy(Ticks d, const Vec2& delta) : FiniteTimeAction(d), delta_(delta) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;

protected:
    // Moves the target to start + offset, carrying along any outside change of position.
    void applyOffset(const Vec2& offset);
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
    bool drifted_ = false;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    MoveTo(Ticks d, const Vec2& end) : MoveBy(d, Vec2()), end_(end) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override;

private:
    Vec2 end_;
};

// Jumps `jumps` times with the given height while moving by delta.
class JumpBy : public MoveBy {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, unsigned jumps);
    JumpBy(Ticks d, const Vec2& delta, float height, unsigned jumps)
        : MoveBy(d, delta), height_(height), jumps_(jumps) {}
    void update(float t) override;
    JumpBy* clone() const override;

protected:
    float height_;
    unsigned jumps_;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, unsigned jumps);
    JumpTo(Ticks d, const Vec2& end, float height, unsigned jumps)
        : JumpBy(d, Vec2(), height, jumps), end_(end) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpTo* clone() const override;

private:
    Vec2 end_;
};

struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

// Cubic Bezier path; the points are relative to the start position.
class BezierBy : public MoveBy {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    BezierBy(Ticks d, const BezierConfig& c) : MoveBy(d, c.endPosition), config_(c) {}
    void update(float t) override;
    BezierBy* clone() const override;

protected:
    BezierConfig config_;
};

// Cubic Bezier path through absolute control points to an absolute end point.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    BezierTo(Ticks d, const BezierConfig& c) : BezierBy(d, c), absolute_(c) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    BezierTo* clone() const override;

private:
    BezierConfig absolute_;
};

class ScaleTo : public FiniteTimeAction {
public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float sx, float sy);
    ScaleTo(Ticks d, float sx, float sy) : FiniteTimeAction(d), endX_(sx), endY_(sy) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;

protected:
    float endX_, endY_;
    float startX_ = 1.f, startY_ = 1.f;
};

// Multiplies the scale by the factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor) { return create(duration, factor, factor); }
    static ScaleBy* create(float duration, float fx, float fy);
    ScaleBy(Ticks d, float fx, float fy) : ScaleTo(d, fx, fy), factorX_(fx), factorY_(fy) {}
    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;

private:
    float factorX_, factorY_;
};

// Turns the shorter way to the angle and ends on it exactly.
class RotateTo : public FiniteTimeAction {
public:
    static RotateTo* create(float duration, float degrees);
    RotateTo(Ticks d, float degrees) : FiniteTimeAction(d), end_(degrees) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;

private:
    float end_;
    float start_ = 0.f;
    float diff_ = 0.f;
};

class RotateBy : public FiniteTimeAction {
public:
    static RotateBy* create(float duration, float degrees);
    RotateBy(Ticks d, float degrees) : FiniteTimeAction(d), angle_(degrees) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;

private:
    float angle_;
    float start_ = 0.f;
};

// Changes opacity from the current value to the given one.
class FadeTo : public FiniteTimeAction {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    FadeTo(Ticks d, std::uint8_t opacity) : FiniteTimeAction(d), end_(opacity) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;

private:
    std::uint8_t end_;
    std::uint8_t start_ = 255;
};

// To full opacity.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    explicit FadeIn(Ticks d) : FadeTo(d, 255) {}
    FadeIn* clone() const override;
};

// To zero opacity.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    explicit FadeOut(Ticks d) : FadeTo(d, 0) {}
    FadeOut* clone() const override;
};

// Toggles visibility `times` times; the visibility it found is restored when it stops.
class Blink : public FiniteTimeAction {
public:
    static Blink* create(float duration, unsigned times);
    Blink(Ticks d, unsigned times) : FiniteTimeAction(d), times_(times == 0 ? 1 : times) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Blink* clone() const override;

private:
    unsigned times_;
    bool originalVisible_ = true;
};

class TintTo : public FiniteTimeAction {
public:
    static TintTo* create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b);
    static TintTo* create(float duration, const Color3B& c) { return create(duration, c.r, c.g, c.b); }
    TintTo(Ticks d, const Color3B& c) : FiniteTimeAction(d), end_(c) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override;

private:
    Color3B end_;
    Color3B start_;
};

// Adds signed amounts to the colour channels (clamped to 0..255).
class TintBy : public FiniteTimeAction {
public:
    static TintBy* create(float duration, int dr, int dg, int db);
    TintBy(Ticks d, int dr, int dg, int db) : FiniteTimeAction(d), dr_(dr), dg_(dg), db_(db) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintBy* clone() const override;

private:
    int dr_, dg_, db_;
    Color3B start_;
};

// ---------------------------------------------------------------- easing

// Plays an inner action along a curve of its progress.
class ActionEase : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    FiniteTimeAction* getInnerAction() const { return inner_.get(); }
    // The eased progress.
    virtual float ease(float t) const = 0;

protected:
    ActionEase(FiniteTimeAction* inner, float rate);
    RefPtr<FiniteTimeAction> inner_;
    float rate_;
};

// t^rate
class EaseIn : public ActionEase {
public:
    static EaseIn* create(FiniteTimeAction* action, float rate);
    EaseIn(FiniteTimeAction* a, float rate) : ActionEase(a, rate) {}
    float ease(float t) const override;
    EaseIn* clone() const override;
};

// t^(1/rate)
class EaseOut : public ActionEase {
public:
    static EaseOut* create(FiniteTimeAction* action, float rate);
    EaseOut(FiniteTimeAction* a, float rate) : ActionEase(a, rate) {}
    float ease(float t) const override;
    EaseOut* clone() const override;
};

// Ease-in over the first half, ease-out over the second.
class EaseInOut : public ActionEase {
public:
    static EaseInOut* create(FiniteTimeAction* action, float rate);
    EaseInOut(FiniteTimeAction* a, float rate) : ActionEase(a, rate) {}
    float ease(float t) const override;
    EaseInOut* clone() const override;
};

// ---------------------------------------------------------------- frame animation

// An ordered list of frames shown for delayPerUnit seconds each, `loops` times.
// A frame is any object; the target node shows it through Node::setAnimationFrame
// (sprites take picture frames there).
class Animation : public Ref {
public:
    static Animation* create(const std::vector<Ref*>& frames, float delayPerUnit, unsigned loops = 1);
    static Animation* create() { return create({}, 0.f, 1); }
    void addFrame(Ref* frame) { frames_.emplace_back(frame); }
    const std::vector<RefPtr<Ref>>& getFrames() const { return frames_; }
    void setDelayPerUnit(float seconds) { delay_ = secondsToTicks(seconds); }
    float getDelayPerUnit() const { return static_cast<float>(ticksToSeconds(delay_)); }
    Ticks getDelayTicks() const { return delay_; }
    void setLoops(unsigned loops) { loops_ = loops == 0 ? 1 : loops; }
    unsigned getLoops() const { return loops_; }
    // When set, the frame shown before the animation comes back when it stops.
    void setRestoreOriginalFrame(bool on) { restoreOriginal_ = on; }
    bool getRestoreOriginalFrame() const { return restoreOriginal_; }
    Ticks getDurationTicks() const {
        return delay_ * static_cast<Ticks>(frames_.size()) * static_cast<Ticks>(loops_);
    }

private:
    std::vector<RefPtr<Ref>> frames_;
    Ticks delay_ = 0;
    unsigned loops_ = 1;
    bool restoreOriginal_ = false;
};

// Plays an Animation on its target: frame i shows at i × delayPerUnit exactly.
class Animate : public FiniteTimeAction {
public:
    static Animate* create(Animation* animation);
    explicit Animate(Animation* animation);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void updateTicks(Ticks elapsed) override;
    void stop() override;
    Animate* clone() const override;
    Animation* getAnimation() const { return animation_.get(); }

private:
    RefPtr<Animation> animation_;
    RefPtr<Ref> original_;
    long shown_ = -1;
};

}  // namespace engine
