#include "engine/nodes/ProgressTimer.h"

#include "engine/nodes/SceneDump.h"
#include "engine/scene/Renderer.h"

#include <algorithm>
#include <cstdio>

namespace engine {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return createAutoreleasedWith<ProgressTimer>([&](ProgressTimer* p) { return p->initWithSprite(sprite); });
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!sprite || !Node::init()) return false;
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float percentage) { percentage_ = std::clamp(percentage, 0.f, 100.f); }

void ProgressTimer::setMidpoint(const Vec2& m) {
    midpoint_ = Vec2(std::clamp(m.x, 0.f, 1.f), std::clamp(m.y, 0.f, 1.f));
}

Rect ProgressTimer::getShownRect() const {
    const Size& s = getContentSize();
    if (type_ == ProgressTimerType::Radial) return Rect(Vec2(), s);
    float k = percentage_ / 100.f;
    // Along an axis with rate r the shown share is 1 − r·(1 − k), growing out from the midpoint.
    float fx = 1.f - std::clamp(barChangeRate_.x, 0.f, 1.f) * (1.f - k);
    float fy = 1.f - std::clamp(barChangeRate_.y, 0.f, 1.f) * (1.f - k);
    float w = s.width * fx, h = s.height * fy;
    float x = (s.width - w) * midpoint_.x;
    float y = (s.height - h) * midpoint_.y;
    return Rect(x, y, w, h);
}

float ProgressTimer::getSweepDegrees() const {
    float d = 360.f * percentage_ / 100.f;
    return reverse_ ? -d : d;
}

void ProgressTimer::setColor(const Color3B& color) {
    Node::setColor(color);
    if (sprite_) sprite_->setColor(color);
}

void ProgressTimer::setOpacity(std::uint8_t opacity) {
    Node::setOpacity(opacity);
    if (sprite_) sprite_->setOpacity(opacity);
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform&) {
    if (sprite_ && sprite_->getTexture() && percentage_ > 0) renderer.noteDrawCall();
}

std::string ProgressTimer::getDescriptionDetail() const {
    char buf[128];
    std::snprintf(buf, sizeof buf, " type=%s percentage=%g%s", type_ == ProgressTimerType::Radial ? "radial" : "bar",
                  percentage_, reverse_ ? " reverse" : "");
    return "picture=" + dumpQuote(sprite_ ? sprite_->getPictureName() : std::string()) + buf;
}

ProgressTo* ProgressTo::create(float duration, float to) {
    return detail::autoreleased<ProgressTo>(secondsToTicks(duration), to);
}

void ProgressTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    if (auto* p = dynamic_cast<ProgressTimer*>(target)) from_ = p->getPercentage();
}

void ProgressTo::update(float t) {
    if (auto* p = dynamic_cast<ProgressTimer*>(target_)) p->setPercentage(from_ + (to_ - from_) * t);
}

ProgressTo* ProgressTo::clone() const { return detail::autoreleased<ProgressTo>(duration_, to_); }

ProgressFromTo* ProgressFromTo::create(float duration, float from, float to) {
    return detail::autoreleased<ProgressFromTo>(secondsToTicks(duration), from, to);
}

void ProgressFromTo::startWithTarget(Node* target) {
    ProgressTo::startWithTarget(target);
    from_ = start_;
}

ProgressFromTo* ProgressFromTo::clone() const {
    return detail::autoreleased<ProgressFromTo>(duration_, start_, to_);
}

}  // namespace engine
