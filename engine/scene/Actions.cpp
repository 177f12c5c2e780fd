/*
 * Implements the concrete actions: instant changes, containers, moves, scaling, rotation, colour,
 * easing and frame animation. Factories that take seconds convert them to ticks, while clones of
 * timed actions copy the ticks, so a duration is not rounded twice. Starting an interpolating
 * action records the node's current value, and update derives the new state from that start and
 * the progress instead of adding up small changes. Containers start, update and stop their
 * children themselves, and look at target_ again after a child's update, because a callback in it
 * may have stopped the whole tree.
 */
#include "engine/scene/Actions.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

using detail::autoreleased;

namespace {
// Drops null entries and keeps the order. The container constructors call it twice, because the
// base class needs the duration before the body can fill the list of children.
std::vector<FiniteTimeAction*> nonNull(const std::vector<FiniteTimeAction*>& in) {
    std::vector<FiniteTimeAction*> out;
    for (auto* a : in) {
        if (a) out.push_back(a);
    }
    return out;
}

Ticks sumDurations(const std::vector<FiniteTimeAction*>& in) {
    Ticks t = 0;
    for (auto* a : in) t += a->getDurationTicks();
    return t;
}

Ticks maxDuration(const std::vector<FiniteTimeAction*>& in) {
    Ticks t = 0;
    for (auto* a : in) t = std::max(t, a->getDurationTicks());
    return t;
}

// Each clone is autoreleased; the new container takes its own references while it is constructed.
std::vector<FiniteTimeAction*> clones(const std::vector<RefPtr<FiniteTimeAction>>& in) {
    std::vector<FiniteTimeAction*> out;
    for (auto& a : in) out.push_back(a->clone());
    return out;
}

// Computed in float so that a falling value does not wrap: from 200 to 100 at t = 0.25 gives 175.
std::uint8_t lerpByte(std::uint8_t a, std::uint8_t b, float t) {
    float v = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// The delta may be negative or lead out of range, so the sum is clamped: 200 with a delta of 100
// ends at 255, not 44.
std::uint8_t addByte(std::uint8_t a, int delta, float t) {
    float v = static_cast<float>(a) + static_cast<float>(delta) * t;
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}
}  // namespace

// ---------------------------------------------------------------- instant

Show* Show::create() { return autoreleased<Show>(); }
void Show::update(float) { if (target_) target_->setVisible(true); }
Show* Show::clone() const { return create(); }

Hide* Hide::create() { return autoreleased<Hide>(); }
void Hide::update(float) { if (target_) target_->setVisible(false); }
Hide* Hide::clone() const { return create(); }

ToggleVisibility* ToggleVisibility::create() { return autoreleased<ToggleVisibility>(); }
// Unlike Show and Hide, a second call would undo the first. Sequence and Spawn call a finished
// child no more until they are started again.
void ToggleVisibility::update(float) { if (target_) target_->setVisible(!target_->isVisible()); }
ToggleVisibility* ToggleVisibility::clone() const { return create(); }

Place* Place::create(const Vec2& p) { return autoreleased<Place>(p); }
void Place::update(float) { if (target_) target_->setPosition(position_); }
Place* Place::clone() const { return create(position_); }

RemoveSelf* RemoveSelf::create(bool cleanup) { return autoreleased<RemoveSelf>(cleanup); }
void RemoveSelf::update(float) { if (target_) target_->removeFromParentAndCleanup(cleanup_); }
RemoveSelf* RemoveSelf::clone() const { return create(cleanup_); }

Call* Call::create(std::function<void()> fn) { return autoreleased<Call>(std::move(fn)); }
void Call::update(float) {
    // Calling an empty std::function throws, so an action without a function does nothing.
    if (fn_) fn_();
}
Call* Call::clone() const { return create(fn_); }

CallWithNode* CallWithNode::create(std::function<void(Node*)> fn) { return autoreleased<CallWithNode>(std::move(fn)); }
void CallWithNode::update(float) {
    if (fn_ && target_) fn_(target_);
}
CallWithNode* CallWithNode::clone() const { return create(fn_); }

// ---------------------------------------------------------------- delay and containers

Delay* Delay::create(float seconds) { return autoreleased<Delay>(secondsToTicks(seconds)); }
Delay* Delay::createTicks(Ticks ticks) { return autoreleased<Delay>(ticks); }
Delay* Delay::clone() const { return createTicks(duration_); }

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return createWithList(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::createWithList(const std::vector<FiniteTimeAction*>& actions) {
    return autoreleased<Sequence>(actions);
}

// Each part gets the tick at which it begins: durations 60, 0 and 30 give starts 0, 60 and 60 and
// a total of 90.
Sequence::Sequence(const std::vector<FiniteTimeAction*>& list) : FiniteTimeAction(sumDurations(nonNull(list))) {
    Ticks start = 0;
    for (auto* a : nonNull(list)) {
        parts_.push_back(Part{RefPtr<FiniteTimeAction>(a), start, 0});
        start += a->getDurationTicks();
    }
}

void Sequence::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // State 0 is waiting, 1 is started and 2 is finished. Resetting all parts lets a repeat run
    // the same sequence again.
    for (auto& p : parts_) p.state = 0;
}

void Sequence::stop() {
    for (auto& p : parts_) {
        // Only a started part is stopped. It is marked finished first, so a nested stop cannot
        // stop it twice.
        if (p.state == 1) {
            p.state = 2;
            p.action->stop();
        }
    }
    FiniteTimeAction::stop();
}

// A caller that works with progress, such as an easing wrapper, comes in here. The fraction is
// rounded back to whole ticks: 0.5 of 90 becomes 45.
void Sequence::update(float t) { updateTicks(std::llround(static_cast<double>(t) * static_cast<double>(duration_))); }

// Runs every part that is due, in order. With durations 60, 0 and 30, a jump from 50 to 70
// finishes the first part at its tick 60, runs the instant part, then starts the third and sets it
// to tick 10.
void Sequence::updateTicks(Ticks elapsed) {
    for (auto& p : parts_) {
        if (!target_) return;  // stopped by a part (a call that stopped its node's actions)
        if (p.state == 2) continue;
        // Starts never decrease, so once one part is not due, none after it is.
        if (elapsed < p.start) return;
        // Parts never change after construction, and the frame keeps this sequence
        // alive while it steps, so a part outlives its own call.
        FiniteTimeAction* child = p.action.get();
        Ticks d = child->getDurationTicks();
        if (p.state == 0) {
            p.state = 1;
            // Started only when its time comes, so the part reads the state the earlier parts left
            // on the node.
            child->startWithTarget(target_);
        }
        Ticks local = std::min(elapsed - p.start, d);
        child->updateTicks(local);
        // A null target means that stop already ran and dealt with this child; going on would stop
        // it a second time.
        if (!target_) return;
        if (local < d) return;
        p.state = 2;
        child->stop();
    }
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (auto& p : parts_) copies.push_back(p.action->clone());
    return createWithList(copies);
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return createWithList(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::createWithList(const std::vector<FiniteTimeAction*>& actions) { return autoreleased<Spawn>(actions); }

Spawn::Spawn(const std::vector<FiniteTimeAction*>& list) : FiniteTimeAction(maxDuration(nonNull(list))) {
    for (auto* a : nonNull(list)) actions_.emplace_back(a);
    // state_ runs parallel to actions_ and uses the same three values as in Sequence.
    state_.assign(actions_.size(), 0);
}

void Spawn::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        // All children start at once, so each reads the node as it was before any of them made a
        // change through update.
        state_[i] = 1;
        actions_[i]->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (state_[i] == 1) {
            state_[i] = 2;
            actions_[i]->stop();
        }
    }
    FiniteTimeAction::stop();
}

void Spawn::update(float t) { updateTicks(std::llround(static_cast<double>(t) * static_cast<double>(duration_))); }

// Each child is held to its own length: with durations 30 and 60 at tick 40, the first gets 30 and
// is stopped, and the second gets 40. A finished child is skipped from then on, so it does not
// overwrite later changes to the node.
void Spawn::updateTicks(Ticks elapsed) {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (!target_) return;
        if (state_[i] != 1) continue;
        FiniteTimeAction* child = actions_[i].get();
        Ticks d = child->getDurationTicks();
        Ticks local = std::min(elapsed, d);
        child->updateTicks(local);
        if (!target_) return;
        if (local >= d) {
            state_[i] = 2;
            child->stop();
        }
    }
}

Spawn* Spawn::clone() const { return createWithList(clones(actions_)); }

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) return nullptr;
    return autoreleased<Repeat>(action, times);
}

// The action must not be null, since its duration is read here; create checks that. With times at
// 0 the duration is 0, and the repeat is done after its first step without running the inner
// action.
Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : FiniteTimeAction(action->getDurationTicks() * static_cast<Ticks>(times)), inner_(action), times_(times) {}

void Repeat::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = 0;
    innerRunning_ = false;
    // The inner action is started only if a cycle will run, and innerRunning_ records whether it
    // still needs a stop.
    if (times_ > 0) {
        inner_->startWithTarget(target);
        innerRunning_ = true;
    }
}

void Repeat::stop() {
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    FiniteTimeAction::stop();
}

void Repeat::update(float t) { updateTicks(std::llround(static_cast<double>(t) * static_cast<double>(duration_))); }

// Finishes every cycle that has ended, then sets the current one. With an inner length of 10 and
// three repeats, elapsed 25 completes two cycles and leaves the third at tick 5.
void Repeat::updateTicks(Ticks elapsed) {
    const Ticks d = inner_->getDurationTicks();
    while (done_ < times_ && target_) {
        Ticks cycleEnd = d * static_cast<Ticks>(done_ + 1);
        // With an inner length of 0 this test never holds, so all remaining cycles run in a single
        // call.
        if (d > 0 && elapsed < cycleEnd) {
            inner_->updateTicks(elapsed - d * static_cast<Ticks>(done_));
            return;
        }
        inner_->updateTicks(d);
        if (!target_) return;
        // Cleared before the stop, so a nested stop of the repeat does not stop the inner action
        // again.
        innerRunning_ = false;
        inner_->stop();
        ++done_;
        if (done_ < times_) {
            // A restart reads the node afresh, so relative actions add up: a move by 10 repeated
            // three times ends 30 away.
            inner_->startWithTarget(target_);
            innerRunning_ = true;
        }
    }
}

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (!action) return nullptr;
    return autoreleased<RepeatForever>(action);
}

RepeatForever::RepeatForever(FiniteTimeAction* action) : inner_(action) {}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    // The target is set exactly while this action is started, so a repeated stop does not reach
    // the inner action.
    if (target_) inner_->stop();
    Action::stop();
}

// Has no end of its own. The ticks left over from a finished cycle carry into the next, so the
// timing does not slip: with length 10, elapsed 7 and a dt of 16, the sum 23 completes two cycles
// and leaves tick 3.
void RepeatForever::step(Ticks dt) {
    const Ticks d = inner_->getDurationTicks();
    if (d <= 0) {
        // An instant inner action runs once per frame.
        inner_->updateTicks(0);
        if (!target_) return;
        inner_->stop();
        inner_->startWithTarget(target_);
        return;
    }
    elapsed_ += std::max<Ticks>(dt, 0);
    while (elapsed_ >= d) {
        inner_->updateTicks(d);
        // If the inner action stopped this one, stop has already ended both and a restart would
        // have no target.
        if (!target_) return;
        inner_->stop();
        elapsed_ -= d;
        inner_->startWithTarget(target_);
    }
    // When a cycle ends exactly on this frame, this applies tick 0 of the next one, so an instant
    // part at the head of an inner sequence runs in the same frame.
    inner_->updateTicks(elapsed_);
}

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

// ---------------------------------------------------------------- moves

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return autoreleased<MoveBy>(secondsToTicks(duration), delta); }

void MoveBy::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // previous_ holds the position this action last knew or wrote, which is how applyOffset
    // notices changes made by others.
    start_ = previous_ = target->getPosition();
    drifted_ = false;
}

// Lets several moves share a node. If this action wrote 10 and something else moved the node to
// 15, the start shifts by 5, so the next offset of 20 puts it at 25 rather than back at 20.
void MoveBy::applyOffset(const Vec2& offset) {
    if (!target_) return;
    Vec2 current = target_->getPosition();
    if (current != previous_) {
        start_ += current - previous_;
        drifted_ = true;
    }
    Vec2 next = start_ + offset;
    target_->setPosition(next);
    previous_ = next;
}

void MoveBy::update(float t) { applyOffset(delta_ * t); }

MoveBy* MoveBy::clone() const { return autoreleased<MoveBy>(duration_, delta_); }

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return autoreleased<MoveTo>(secondsToTicks(duration), position);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // The delta depends on where the node stands now, so it is worked out again on each start.
    delta_ = end_ - target->getPosition();
}

void MoveTo::update(float t) {
    MoveBy::update(t);
    // start_ plus delta_ can miss the goal by a rounding error, so the last update sets it
    // exactly. After a drift this is skipped, since it would wipe out the other movement.
    if (t >= 1.f && !drifted_ && target_) {
        target_->setPosition(end_);
        previous_ = end_;
    }
}

MoveTo* MoveTo::clone() const { return autoreleased<MoveTo>(duration_, end_); }

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, unsigned jumps) {
    return autoreleased<JumpBy>(secondsToTicks(duration), delta, height, jumps);
}

// The product frac * (1 - frac) peaks at 1/4, and the factor 4 raises that to the full height.
// With 2 jumps and a height of 40, t = 0.25 gives frac 0.5 and y = 40; at t = 1 frac is 0, so the
// node lands.
void JumpBy::update(float t) {
    float frac = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    float y = height_ * 4.f * frac * (1.f - frac);
    applyOffset(Vec2(delta_.x * t, delta_.y * t + y));
}

JumpBy* JumpBy::clone() const { return autoreleased<JumpBy>(duration_, delta_, height_, jumps_); }

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, unsigned jumps) {
    return autoreleased<JumpTo>(secondsToTicks(duration), position, height, jumps);
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Replaces the delta used by JumpBy, while end_ stays as given for clones and restarts.
    delta_ = end_ - target->getPosition();
}

void JumpTo::update(float t) {
    JumpBy::update(t);
    // Sets the exact goal on the last update, unless another movement has shifted the path.
    if (t >= 1.f && !drifted_ && target_) {
        target_->setPosition(end_);
        previous_ = end_;
    }
}

JumpTo* JumpTo::clone() const { return autoreleased<JumpTo>(duration_, end_, height_, jumps_); }

namespace {
// The four weights add up to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
float bezier(float a, float b, float c, float d, float t) {
    float u = 1.f - t;
    return u * u * u * a + 3.f * t * u * u * b + 3.f * t * t * u * c + t * t * t * d;
}
}  // namespace

BezierBy* BezierBy::create(float duration, const BezierConfig& c) { return autoreleased<BezierBy>(secondsToTicks(duration), c); }

void BezierBy::update(float t) {
    // The curve is an offset from the start position, so its first point is 0 on both axes.
    applyOffset(Vec2(bezier(0, config_.controlPoint1.x, config_.controlPoint2.x, config_.endPosition.x, t),
                     bezier(0, config_.controlPoint1.y, config_.controlPoint2.y, config_.endPosition.y, t)));
}

BezierBy* BezierBy::clone() const { return autoreleased<BezierBy>(duration_, config_); }

BezierTo* BezierTo::create(float duration, const BezierConfig& c) { return autoreleased<BezierTo>(secondsToTicks(duration), c); }

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    Vec2 p = target->getPosition();
    // config_ is rewritten relative to the present position on each start. absolute_ stays
    // untouched, so a restart or a clone from another place still heads for the same points.
    config_.controlPoint1 = absolute_.controlPoint1 - p;
    config_.controlPoint2 = absolute_.controlPoint2 - p;
    config_.endPosition = absolute_.endPosition - p;
}

void BezierTo::update(float t) {
    BezierBy::update(t);
    if (t >= 1.f && !drifted_ && target_) {
        target_->setPosition(absolute_.endPosition);
        previous_ = absolute_.endPosition;
    }
}

BezierTo* BezierTo::clone() const { return autoreleased<BezierTo>(duration_, absolute_); }

// ---------------------------------------------------------------- scale, rotate

ScaleTo* ScaleTo::create(float duration, float sx, float sy) { return autoreleased<ScaleTo>(secondsToTicks(duration), sx, sy); }

void ScaleTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    // The end values are written directly, free of interpolation rounding.
    if (t >= 1.f) {
        target_->setScale(endX_, endY_);
    } else {
        target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
    }
}

ScaleTo* ScaleTo::clone() const { return autoreleased<ScaleTo>(duration_, endX_, endY_); }

ScaleBy* ScaleBy::create(float duration, float fx, float fy) { return autoreleased<ScaleBy>(secondsToTicks(duration), fx, fy); }

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // The end is computed from the scale at the start, so repeats multiply: a factor of 1.5 takes
    // 2 to 3, and then to 4.5.
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

ScaleBy* ScaleBy::clone() const { return autoreleased<ScaleBy>(duration_, factorX_, factorY_); }

RotateTo* RotateTo::create(float duration, float degrees) { return autoreleased<RotateTo>(secondsToTicks(duration), degrees); }

// Picks the shorter way round. From 350 to 10 the difference is -340, which becomes 20; from 10 to
// 350 it is 340, which becomes -20. A difference of exactly 180 keeps its sign.
void RotateTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = target->getRotation();
    float diff = std::fmod(end_ - start_, 360.f);
    if (diff > 180.f) diff -= 360.f;
    if (diff < -180.f) diff += 360.f;
    diff_ = diff;
}

void RotateTo::update(float t) {
    if (!target_) return;
    // The path may leave the usual range, as 350 plus 20 gives 370, so the last update writes the
    // requested angle, here 10.
    target_->setRotation(t >= 1.f ? end_ : start_ + diff_ * t);
}

RotateTo* RotateTo::clone() const { return autoreleased<RotateTo>(duration_, end_); }

RotateBy* RotateBy::create(float duration, float degrees) { return autoreleased<RotateBy>(secondsToTicks(duration), degrees); }

void RotateBy::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    // The angle is not reduced, so 720 makes two full turns.
    if (target_) target_->setRotation(start_ + angle_ * t);
}

RotateBy* RotateBy::clone() const { return autoreleased<RotateBy>(duration_, angle_); }

// ---------------------------------------------------------------- fades, blink, tint

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) { return autoreleased<FadeTo>(secondsToTicks(duration), opacity); }

void FadeTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerpByte(start_, end_, t));
}

FadeTo* FadeTo::clone() const { return autoreleased<FadeTo>(duration_, end_); }

FadeIn* FadeIn::create(float duration) { return autoreleased<FadeIn>(secondsToTicks(duration)); }
FadeIn* FadeIn::clone() const { return autoreleased<FadeIn>(duration_); }
FadeOut* FadeOut::create(float duration) { return autoreleased<FadeOut>(secondsToTicks(duration)); }
FadeOut* FadeOut::clone() const { return autoreleased<FadeOut>(duration_); }

Blink* Blink::create(float duration, unsigned times) { return autoreleased<Blink>(secondsToTicks(duration), times); }

void Blink::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

// Each blink is hidden in the first half of its slice and visible in the second. With 2 blinks a
// slice is 0.5, so t = 0.1 hides and t = 0.3 shows. At t = 1 the remainder is about 0 or just
// under a slice, so the final visibility is left to stop.
void Blink::update(float t) {
    if (!target_) return;
    float slice = 1.f / static_cast<float>(times_);
    float m = std::fmod(t, slice);
    target_->setVisible(m > slice / 2.f);
}

void Blink::stop() {
    // Must come before the base stop, which clears target_. It also restores the visibility when
    // the blink is cut short.
    if (target_) target_->setVisible(originalVisible_);
    FiniteTimeAction::stop();
}

Blink* Blink::clone() const { return autoreleased<Blink>(duration_, times_); }

TintTo* TintTo::create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return autoreleased<TintTo>(secondsToTicks(duration), Color3B(r, g, b));
}

void TintTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    target_->setColor({lerpByte(start_.r, end_.r, t), lerpByte(start_.g, end_.g, t), lerpByte(start_.b, end_.b, t)});
}

TintTo* TintTo::clone() const { return autoreleased<TintTo>(duration_, end_); }

TintBy* TintBy::create(float duration, int dr, int dg, int db) {
    return autoreleased<TintBy>(secondsToTicks(duration), dr, dg, db);
}

void TintBy::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = target->getColor();
}

void TintBy::update(float t) {
    if (!target_) return;
    // Each channel is computed from the start colour, so clamping does not build up: red 200 with
    // a delta of 100 is 250 halfway and 255 at the end.
    target_->setColor({addByte(start_.r, dr_, t), addByte(start_.g, dg_, t), addByte(start_.b, db_, t)});
}

TintBy* TintBy::clone() const { return autoreleased<TintBy>(duration_, dr_, dg_, db_); }

// ---------------------------------------------------------------- easing

ActionEase::ActionEase(FiniteTimeAction* inner, float rate)
    : FiniteTimeAction(inner ? inner->getDurationTicks() : 0), inner_(inner), rate_(rate) {}

void ActionEase::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void ActionEase::stop() {
    // The target shows that the inner action was started, so a second stop does not pass on.
    if (inner_ && target_) inner_->stop();
    FiniteTimeAction::stop();
}

void ActionEase::update(float t) {
    // The inner action gets only the bent progress, not ticks. At the end it gets exactly 1,
    // whatever the curve yields, so that moves and rotations take their exact final step.
    if (inner_) inner_->update(t >= 1.f ? 1.f : ease(t));
}

EaseIn* EaseIn::create(FiniteTimeAction* a, float rate) { return a ? autoreleased<EaseIn>(a, rate) : nullptr; }
// A rate above 1 starts slowly: with rate 2, t = 0.5 gives 0.25.
float EaseIn::ease(float t) const { return std::pow(t, rate_); }
EaseIn* EaseIn::clone() const { return create(inner_->clone(), rate_); }

EaseOut* EaseOut::create(FiniteTimeAction* a, float rate) { return a ? autoreleased<EaseOut>(a, rate) : nullptr; }
// The inverse power starts fast instead: with rate 2, t = 0.25 gives 0.5.
float EaseOut::ease(float t) const { return std::pow(t, 1.f / rate_); }
EaseOut* EaseOut::clone() const { return create(inner_->clone(), rate_); }

EaseInOut* EaseInOut::create(FiniteTimeAction* a, float rate) { return a ? autoreleased<EaseInOut>(a, rate) : nullptr; }
// Two mirrored halves meet at 0.5. With rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
float EaseInOut::ease(float t) const {
    t *= 2.f;
    if (t < 1.f) return 0.5f * std::pow(t, rate_);
    return 1.f - 0.5f * std::pow(2.f - t, rate_);
}
EaseInOut* EaseInOut::clone() const { return create(inner_->clone(), rate_); }

// ---------------------------------------------------------------- frame animation

Animation* Animation::create(const std::vector<Ref*>& frames, float delayPerUnit, unsigned loops) {
    auto* a = autoreleased<Animation>();
    for (Ref* f : frames) {
        if (f) a->addFrame(f);
    }
    a->setDelayPerUnit(delayPerUnit);
    a->setLoops(loops);
    return a;
}

Animate* Animate::create(Animation* animation) { return animation ? autoreleased<Animate>(animation) : nullptr; }

Animate::Animate(Animation* animation) : FiniteTimeAction(animation->getDurationTicks()), animation_(animation) {}

void Animate::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    original_ = target->getAnimationFrame();
    // No valid index is -1, so the first update sets a frame even when it is frame 0.
    shown_ = -1;
}

void Animate::update(float t) { updateTicks(std::llround(static_cast<double>(t) * static_cast<double>(duration_))); }

// Counts frames across all loops and wraps with the remainder. With 4 frames, 2 loops and 5 ticks
// each, tick 22 gives index 4, which is frame 0 again; tick 40 would give 8 and is held at 7, the
// last frame.
void Animate::updateTicks(Ticks elapsed) {
    const auto& frames = animation_->getFrames();
    if (!target_ || frames.empty()) return;
    Ticks per = animation_->getDelayTicks();
    long total = static_cast<long>(frames.size() * animation_->getLoops());
    // Without a delay it goes straight to the last frame. A total of 0 gives index -1, which
    // equals the initial shown_, so nothing is set.
    long index = per > 0 ? static_cast<long>(elapsed / per) : total - 1;
    index = std::min(index, total - 1);
    if (index == shown_) return;
    shown_ = index;
    target_->setAnimationFrame(frames[static_cast<std::size_t>(index) % frames.size()].get());
}

void Animate::stop() {
    // The original frame is put back while target_ is still set; the reference to it is dropped
    // afterwards in either case.
    if (target_ && animation_->getRestoreOriginalFrame()) target_->setAnimationFrame(original_.get());
    original_ = nullptr;
    FiniteTimeAction::stop();
}

// The copy shares the same Animation object, but keeps its own progress and original frame.
Animate* Animate::clone() const { return create(animation_.get()); }

}  // namespace engine
