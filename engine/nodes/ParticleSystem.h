#pragma once
// Particle emitters with the presets the game uses. Each particle lives exactly
// `life` seconds, and the emitter emits `emissionRate` particles a second up to
// the total, for `duration` seconds (kDurationInfinity: forever). Particles move
// (angle, speed, gravity, position spread) and fade from the start to the end
// colour and size; their draws come from the emitter's own generator, never the
// game's random source, so drawing effects changes no seeded run. Free particles
// stay where they were emitted in the scene; relative and grouped ones move with
// the emitter. Without a texture a soft round dot is drawn. Runs only while entered.
#include "engine/graphics/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/Renderer.h"

#include <cstdint>

#include <string>
#include <vector>

namespace engine {

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
};

class ParticleSystem : public Node {
public:
    static constexpr float kDurationInfinity = -1.f;
    enum class PositionType { Free, Relative, Grouped };

    static ParticleSystem* createWithTotalParticles(int total);
    virtual bool initWithTotalParticles(int total);

    void setTexture(Texture2D* texture) { texture_ = texture; }
    // From the texture cache; false (texture unchanged) when it cannot be loaded.
    bool setTexture(const std::string& file);
    Texture2D* getTexture() const { return texture_.get(); }

    int getTotalParticles() const { return total_; }
    void setTotalParticles(int total);
    int getParticleCount() const { return static_cast<int>(ages_.size()); }
    bool isActive() const { return active_; }
    void stopSystem();
    void resetSystem();
    bool isFull() const { return getParticleCount() >= total_; }
    // Removes itself from its parent once it stopped and its last particle died.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }

    float duration = kDurationInfinity;
    float emissionRate = 0;  // particles a second
    float life = 1;
    float lifeVar = 0;
    float angle = 90, angleVar = 0;
    float speed = 0, speedVar = 0;
    float startSize = 16, startSizeVar = 0, endSize = -1;  // −1: same as the start
    Vec2 gravity;
    Vec2 posVar;
    Color4F startColor, startColorVar, endColor, endColorVar;
    bool blendAdditive = false;
    PositionType positionType = PositionType::Free;

    void setGravity(const Vec2& g) { gravity = g; }
    const Vec2& getGravity() const { return gravity; }
    void setEmissionRate(float r) { emissionRate = r; }
    void setDuration(float d) { duration = d; }
    void setLife(float l) { life = l; }
    void setPosVar(const Vec2& v) { posVar = v; }
    // Restarts the emitter's own generator.
    void setMotionSeed(std::uint64_t seed) { motionState_ = seed * 2 + 1; }
    struct Particle {
        Vec2 position;  // scene space (free) or emitter space
        Vec2 velocity;
        Color4F start, end;
        float startSize = 0, endSize = 0;
    };
    const std::vector<Particle>& getParticles() const { return particles_; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;
    const char* getDescriptionKind() const override { return kind_; }
    std::string getDescriptionDetail() const override;

    ParticleSystem() = default;

protected:
    const char* kind_ = "ParticleSystem";

private:
    RefPtr<Texture2D> texture_;
    float motionRandom();  // −1..1 from the emitter's generator
    void emitOne();
    std::vector<Ticks> ages_;
    std::vector<Particle> particles_;
    std::vector<Vertex> quads_;
    std::uint64_t motionState_ = 0x2545F4914F6CDD1DULL;
    Ticks elapsed_ = 0;
    double emitCarry_ = 0;
    int total_ = 0;
    bool active_ = true;
    bool autoRemove_ = false;
};

// Presets. Each sets the kind's rates, life, colours and motion; the emission
// rate is total / life (total / duration for a burst), so the emitter stays full.
#define TD_PARTICLE_PRESET(Name)                                               \
    class Name : public ParticleSystem {                                       \
    public:                                                                    \
        static constexpr int kDefaultTotal = 250;                              \
        static Name* create() { return createWithTotalParticles(kDefaultTotal); } \
        static Name* createWithTotalParticles(int total);                      \
        bool initWithTotalParticles(int total) override;                       \
    };
TD_PARTICLE_PRESET(ParticleFire)
TD_PARTICLE_PRESET(ParticleSun)
TD_PARTICLE_PRESET(ParticleGalaxy)
TD_PARTICLE_PRESET(ParticleMeteor)
TD_PARTICLE_PRESET(ParticleExplosion)
TD_PARTICLE_PRESET(ParticleSmoke)
TD_PARTICLE_PRESET(ParticleFlower)
#undef TD_PARTICLE_PRESET

}  // namespace engine
