/*
 * Draws a sprite cut down to a percentage, and animates that percentage with two actions. The
 * setters only store state; draw builds the triangles afresh from it on each call, taking the
 * bar's rectangle from getShownRect and fanning the radial sweep itself. Texture coordinates,
 * colour and blend mode come from the held sprite, whose own draw is not called. The actions go
 * through setPercentage, so its clamping covers them too.
 */
#include "engine/nodes/ProgressTimer.h"

#include "engine/nodes/SceneDump.h"
#include "engine/scene/Renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>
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

// draw relies on this clamp: with the midpoint inside the content, the distances edgePoint
// measures to the sides are never negative.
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
    // For a 200 by 40 content at 25 percent, rate (1, 0) and midpoint (0.5, 0.5), fx is 0.25 and
    // fy is 1: a 50 by 40 bar at x = 75. Midpoint x = 0 would put it at x = 0.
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

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!sprite_ || !sprite_->getTexture() || percentage_ <= 0) return;
    const Size& size = getContentSize();
    const Color4B color(sprite_->getDisplayedColor(), static_cast<std::uint8_t>(
                                                          sprite_->getDisplayedOpacity() * getDisplayedOpacity() / 255));
    if (color.a == 0) return;
    std::vector<Vec2> points;  // content space
    std::vector<std::uint16_t> indices;
    if (type_ == ProgressTimerType::Bar) {
        Rect r = getShownRect();
        points = {{r.getMinX(), r.getMinY()}, {r.getMaxX(), r.getMinY()}, {r.getMinX(), r.getMaxY()},
                  {r.getMaxX(), r.getMaxY()}};
        indices = {0, 1, 2, 2, 1, 3};
    } else {
        // A fan around the midpoint from 12 o'clock, clockwise (counter-clockwise when
        // reversed), over the corners it passes, to where the sweep ends on the edge.
        const Vec2 m(midpoint_.x * size.width, midpoint_.y * size.height);
        const float sign = reverse_ ? -1.f : 1.f;
        const float sweep = 360.f * percentage_ / 100.f;
        // Angle of p seen from the midpoint, brought into 0..360 with 0 straight up. Passing x
        // before y to atan2 makes it grow clockwise; sign mirrors x for a reversed sweep.
        auto angleOf = [&](const Vec2& p) {
            float a = std::atan2(sign * (p.x - m.x), p.y - m.y) * 180.f / 3.14159265f;
            return a < 0 ? a + 360.f : a;
        };
        // Follows the ray at this angle to the nearest side it meets. Direction components within
        // 1e-6 of zero are left out, since dividing by them would give a huge or infinite
        // distance.
        auto edgePoint = [&](float degrees) {
            const float rad = degrees * 3.14159265f / 180.f;
            const Vec2 d(sign * std::sin(rad), std::cos(rad));
            float t = 1e30f;
            if (d.x > 1e-6f) t = std::min(t, (size.width - m.x) / d.x);
            if (d.x < -1e-6f) t = std::min(t, -m.x / d.x);
            if (d.y > 1e-6f) t = std::min(t, (size.height - m.y) / d.y);
            if (d.y < -1e-6f) t = std::min(t, -m.y / d.y);
            return Vec2(m.x + d.x * t, m.y + d.y * t);
        };
        std::vector<std::pair<float, Vec2>> corners;
        for (const Vec2& c : {Vec2(size.width, size.height), Vec2(size.width, 0), Vec2(0, 0), Vec2(0, size.height)}) {
            if (c == m) continue;
            float a = angleOf(c);
            // Corners at exactly 0 or at the sweep are left out because edgePoint supplies those
            // points. At 25 percent with a central midpoint on a square the sweep is 90, so only
            // the corner at 45 is kept.
            if (a > 0 && a < sweep) corners.emplace_back(a, c);
        }
        std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        points.push_back(m);
        points.push_back(edgePoint(0));
        for (const auto& c : corners) points.push_back(c.second);
        points.push_back(edgePoint(sweep));
        // Point 0 is the midpoint, and each triangle joins it to two neighbouring edge points. The
        // 25 percent case has four points, so two triangles.
        for (std::size_t k = 1; k + 1 < points.size(); ++k) {
            indices.push_back(0);
            indices.push_back(static_cast<std::uint16_t>(k));
            indices.push_back(static_cast<std::uint16_t>(k + 1));
        }
    }
    std::vector<Vertex> vertices(points.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
        Vec2 w = transform.apply(points[k]);
        Vec2 uv = sprite_->textureCoordAt(points[k]);
        vertices[k] = Vertex{w.x, w.y, color, uv.x, uv.y};
    }
    DrawState st;
    st.texture = sprite_->getTexture();
    st.blend = sprite_->isBlendAdditive() ? BlendMode::Additive : BlendMode::Normal;
    st.globalZ = getGlobalZOrder();
    renderer.drawTriangles(st, vertices.data(), vertices.size(), indices.data(), indices.size());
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
    // Read when the action starts, not when it is created, so it continues from wherever the timer
    // then stands. Targets of another kind are ignored.
    if (auto* p = dynamic_cast<ProgressTimer*>(target)) from_ = p->getPercentage();
}

void ProgressTo::update(float t) {
    if (auto* p = dynamic_cast<ProgressTimer*>(target_)) p->setPercentage(from_ + (to_ - from_) * t);
}

// duration_ is already in ticks and must not pass through secondsToTicks again.
ProgressTo* ProgressTo::clone() const { return detail::autoreleased<ProgressTo>(duration_, to_); }

ProgressFromTo* ProgressFromTo::create(float duration, float from, float to) {
    return detail::autoreleased<ProgressFromTo>(secondsToTicks(duration), from, to);
}

void ProgressFromTo::startWithTarget(Node* target) {
    ProgressTo::startWithTarget(target);
    // Must follow the base call, which overwrites from_ with the timer's current percentage.
    // start_ is kept apart so a restart or a clone still begins at the given value.
    from_ = start_;
}

ProgressFromTo* ProgressFromTo::clone() const {
    return detail::autoreleased<ProgressFromTo>(duration_, start_, to_);
}

}  // namespace engine
