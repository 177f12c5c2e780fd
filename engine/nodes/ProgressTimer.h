#pragma once
// Shows part of a sprite by a percentage: radial (a sweep around the midpoint,
// clockwise, or counter-clockwise when reversed) or bar (growing from the
// midpoint along the axes whose change rate is 1). Content size is the sprite's.
#include "engine/nodes/Sprite.h"
#include "engine/scene/Action.h"

namespace engine {

enum class ProgressTimerType { Radial, Bar };

class ProgressTimer : public Node {
public:
    // Null when sprite is null.
    static ProgressTimer* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }
    void setType(ProgressTimerType type) { type_ = type; }
    ProgressTimerType getType() const { return type_; }
    // Clamped to 0..100.
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    void setReverseDirection(bool on) { reverse_ = on; }
    bool isReverseDirection() const { return reverse_; }
    // Normalised point the sweep turns around / the bar grows from.
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    // Bar only: 1 on an axis lets the bar grow along it, 0 keeps it full there.
    void setBarChangeRate(const Vec2& rate) { barChangeRate_ = rate; }
    const Vec2& getBarChangeRate() const { return barChangeRate_; }

    // Bar: the part of the content shown (content space). Radial: the whole content.
    Rect getShownRect() const;
    // Radial: the sweep in degrees clockwise from 12 o'clock (negative when reversed).
    float getSweepDegrees() const;

    void setColor(const Color3B& color) override;
    void setOpacity(std::uint8_t opacity) override;
    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;
    const char* getDescriptionKind() const override { return "ProgressTimer"; }
    std::string getDescriptionDetail() const override;

    ProgressTimer() = default;

private:
    RefPtr<Sprite> sprite_;
    ProgressTimerType type_ = ProgressTimerType::Radial;
    float percentage_ = 0;
    bool reverse_ = false;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1.f, 1.f};
};

// Moves a progress timer's percentage from its current value (or `from`) to `to`.
class ProgressTo : public FiniteTimeAction {
public:
    static ProgressTo* create(float duration, float to);
    ProgressTo(Ticks d, float to) : FiniteTimeAction(d), to_(to) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ProgressTo* clone() const override;

protected:
    float to_;
    float from_ = 0;
};

class ProgressFromTo : public ProgressTo {
public:
    static ProgressFromTo* create(float duration, float from, float to);
    ProgressFromTo(Ticks d, float from, float to) : ProgressTo(d, to), start_(from) {}
    void startWithTarget(Node* target) override;
    ProgressFromTo* clone() const override;

private:
    float start_;
};

}  // namespace engine
