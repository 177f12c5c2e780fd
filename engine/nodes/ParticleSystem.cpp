/*
 * Emits, moves and draws particles from parameters that callers or the presets at the end set.
 * While the node is entered, each update ages and moves the live particles, drops the expired ones
 * and then emits new ones; drawing derives size and colour from each age. The arrays ages_ and
 * particles_ run in parallel, so an index means the same particle in both and they must grow and
 * shrink together. Random spread comes from a generator whose state belongs to the system.
 */
#include "engine/nodes/ParticleSystem.h"

#include "engine/graphics/TextureCache.h"
#include "engine/nodes/SceneDump.h"
#include "engine/scene/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

ParticleSystem* ParticleSystem::createWithTotalParticles(int total) {
    return createAutoreleasedWith<ParticleSystem>([&](ParticleSystem* p) { return p->initWithTotalParticles(total); });
}

bool ParticleSystem::initWithTotalParticles(int total) {
    if (total <= 0 || !Node::init()) return false;
    total_ = total;
    // The cap keeps a very large total from claiming memory up front; the array still grows past
    // 4096 when needed.
    ages_.reserve(static_cast<std::size_t>(std::min(total, 4096)));
    return true;
}

bool ParticleSystem::setTexture(const std::string& file) {
    Texture2D* t = TextureCache::instance().addImage(file);
    // A failed load leaves the previous picture in place.
    if (!t) return false;
    texture_ = t;
    return true;
}

void ParticleSystem::setTotalParticles(int total) {
    total_ = std::max(1, total);
    if (static_cast<int>(ages_.size()) > total_) {
        // New particles are appended and update() keeps their order, so cutting the tail drops the
        // youngest. The emission rate is not recomputed here.
        ages_.resize(static_cast<std::size_t>(total_));
        particles_.resize(static_cast<std::size_t>(total_));
    }
}

// Ends emission only; live particles play out their time, after which update() may remove the
// node.
void ParticleSystem::stopSystem() { active_ = false; }

// Clears particles and timing but not motionState_, so a restarted system continues the random
// sequence instead of repeating it.
void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCarry_ = 0;
    ages_.clear();
    particles_.clear();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::update(float dt) {
    const Ticks step = secondsToTicks(dt);
    // At least one tick, so a zero life still gives a valid limit. It is read on each update, so
    // changing life affects particles already in flight.
    const Ticks lifeTicks = std::max<Ticks>(1, secondsToTicks(life));
    // Survivors are packed to the front in place. kept never exceeds i, so no unread entry is
    // overwritten.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < ages_.size(); ++i) {
        Ticks age = ages_[i] + step;
        if (age >= lifeTicks) continue;
        Particle p = particles_[i];
        // Velocity changes first and the new value moves the particle: from rest, gravity -10 and
        // dt 0.1 give velocity -1 and a move of -0.1.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ages_[kept] = age;
        particles_[kept] = p;
        ++kept;
    }
    ages_.resize(kept);
    particles_.resize(kept);
    if (active_) {
        // Fractions of a particle carry over between updates: rate 20 and dt 0.125 add 2.5, so 2
        // are emitted and 0.5 waits; the next update has 3.0 and emits 3.
        emitCarry_ += emissionRate * dt;
        while (emitCarry_ >= 1.0 && getParticleCount() < total_) {
            emitOne();
            emitCarry_ -= 1.0;
        }
        // Credit is dropped at the limit; otherwise it would pile up and burst out as soon as
        // particles expired.
        if (getParticleCount() >= total_) emitCarry_ = 0;
        elapsed_ += step;
        // A negative duration never ends. The check follows emission, so the step that reaches the
        // end still emits its share.
        if (duration >= 0 && elapsed_ >= secondsToTicks(duration)) active_ = false;
    }
    if (!active_ && ages_.empty() && autoRemove_ && getParent()) {
        // Removal may drop the last reference to this node while its own method is still running.
        RefPtr<Node> keep(this);
        removeFromParent();
    }
}

// Returns a value from -1 up to but not including 1. The state must not be zero, since the shifts
// would keep it zero and each result would be -1.
float ParticleSystem::motionRandom() {
    // xorshift64*: small, fast, and apart from the game's random source.
    std::uint64_t x = motionState_;
    x ^= x >> 12;
    x ^= x << 25;
    x ^= x >> 27;
    motionState_ = x;
    std::uint64_t r = x * 0x2545F4914F6CDD1DULL;
    // The top 24 bits are kept, divided by 2^23 to reach 0 to 2, then lowered by 1: 0 gives -1 and
    // 2^23 gives 0.
    return static_cast<float>(r >> 40) / static_cast<float>(1u << 23) - 1.f;
}

void ParticleSystem::emitOne() {
    Particle p;
    Vec2 local(posVar.x * motionRandom(), posVar.y * motionRandom());
    // A free particle is fixed in world space at birth, so moving the emitter later does not drag
    // it along; otherwise it stays in local space. draw() must make the matching choice of
    // transform.
    p.position = positionType == PositionType::Free ? getNodeToWorldTransform().apply(local) : local;
    // Degrees to radians: angle 90 points up, and a variance of 10 spreads directions between 80
    // and 100.
    const float a = (angle + angleVar * motionRandom()) * 3.14159265f / 180.f;
    const float v = speed + speedVar * motionRandom();
    p.velocity = Vec2(std::cos(a) * v, std::sin(a) * v);
    auto vary = [this](const Color4F& c, const Color4F& var) {
        // Each channel draws its own random number, so a variance can shift the hue and not just
        // the brightness.
        auto ch = [this](float base, float spread) { return std::clamp(base + spread * motionRandom(), 0.f, 1.f); };
        return Color4F{ch(c.r, var.r), ch(c.g, var.g), ch(c.b, var.b), ch(c.a, var.a)};
    };
    p.start = vary(startColor, startColorVar);
    p.end = vary(endColor, endColorVar);
    p.startSize = std::max(0.f, startSize + startSizeVar * motionRandom());
    // A negative end size means the particle keeps the size it was born with, variance included.
    p.endSize = endSize < 0 ? p.startSize : endSize;
    ages_.push_back(0);
    particles_.push_back(p);
}

namespace {

// A soft round dot for emitters without a picture.
Texture2D* dotTexture() {
    // Built on first use and then shared by all systems without a picture.
    static RefPtr<Texture2D> dot;
    if (!dot) {
        constexpr int n = 32;
        std::vector<std::uint8_t> px(n * n * 4);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Maps pixel centres to -1 to 1, so x = 0 gives -0.96875 and x = 16 gives 0.03125.
                // Alpha falls with distance from the centre, reaching 0 before the corners.
                float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                float a = std::clamp(1.f - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
                std::uint8_t* p = &px[static_cast<std::size_t>(y * n + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<std::uint8_t>(a * 255);
            }
        dot = Texture2D::createWithImage(Image::createWithRgba(px.data(), n, n), "particle dot");
    }
    return dot.get();
}

// Adding 0.5 rounds to the nearest step: 0.5 becomes 128. The clamp comes first, so the result
// stays within a byte.
std::uint8_t channel(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

}  // namespace

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& transform) {
    if (particles_.empty()) return;
    // Uses the same one-tick minimum as update(); the second floor keeps the division below from
    // meeting zero.
    const float lifeSeconds = std::max(1e-6f, static_cast<float>(ticksToSeconds(std::max<Ticks>(1, secondsToTicks(life)))));
    const float opacity = getDisplayedOpacity() / 255.f;
    const bool free = positionType == PositionType::Free;
    quads_.resize(particles_.size() * 4);
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        const Particle& p = particles_[i];
        // Runs from 0 at birth towards 1 at the end. With a life of 4 seconds, age 1 gives 0.25,
        // and a size going from 60 to 20 is then 50.
        const float t = std::clamp(static_cast<float>(ticksToSeconds(ages_[i])) / lifeSeconds, 0.f, 1.f);
        const float size = p.startSize + (p.endSize - p.startSize) * t;
        const Color4B c(channel(p.start.r + (p.end.r - p.start.r) * t), channel(p.start.g + (p.end.g - p.start.g) * t),
                        channel(p.start.b + (p.end.b - p.start.b) * t),
                        channel((p.start.a + (p.end.a - p.start.a) * t) * opacity));
        const Rect r(p.position.x - size / 2, p.position.y - size / 2, size, size);
        // Free particles already hold world positions from emitOne(), so applying the node's
        // transform would move them twice.
        makeQuad(&quads_[i * 4], free ? AffineTransform::identity() : transform, r, c);
    }
    DrawState st;
    st.texture = texture_ ? texture_.get() : dotTexture();
    st.blend = blendAdditive ? BlendMode::Additive : BlendMode::Normal;
    st.globalZ = getGlobalZOrder();
    renderer.drawQuads(st, quads_.data(), particles_.size());
}

std::string ParticleSystem::getDescriptionDetail() const {
    char buf[160];
    std::snprintf(buf, sizeof buf, "total=%d count=%d active=%d gravity=(%g,%g)", total_, getParticleCount(),
                  active_ ? 1 : 0, gravity.x, gravity.y);
    std::string out = buf;
    if (texture_) out += " picture=" + dumpQuote(texture_->getKey());
    return out;
}

namespace {

// The presets below are filled by position, so reordering or inserting a field here changes what
// their numbers mean.
struct Preset {
    float duration, life, lifeVar, angle, angleVar, speed, speedVar, startSize, endSize;
    Vec2 gravity, posVar;
    Color4F start, end;
    bool additive;
    ParticleSystem::PositionType position;
};

// Copies the preset's fields and leaves the others, such as the colour variances and startSizeVar,
// as they were.
void apply(ParticleSystem& p, const Preset& k, int total) {
    p.duration = k.duration;
    p.life = k.life;
    p.lifeVar = k.lifeVar;
    p.angle = k.angle;
    p.angleVar = k.angleVar;
    p.speed = k.speed;
    p.speedVar = k.speedVar;
    p.startSize = k.startSize;
    p.endSize = k.endSize;
    p.gravity = k.gravity;
    p.posVar = k.posVar;
    p.startColor = k.start;
    p.endColor = k.end;
    p.blendAdditive = k.additive;
    p.positionType = k.position;
    // A timed preset emits the total within its duration, an endless one within one life. Fire
    // with 300 particles and life 3 emits 100 a second, so about 300 are alive at once; an
    // explosion with 100 emits 1000 a second for 0.1 seconds.
    p.emissionRate = static_cast<float>(total) / (k.duration > 0 ? k.duration : k.life);
}

using PT = ParticleSystem::PositionType;
constexpr float kInf = ParticleSystem::kDurationInfinity;
// With additive blending, the fade to black makes particles vanish although their end alpha is 1.
const Preset kFire{kInf, 3.f, 0.25f, 90, 10, 60, 20, 54, -1, {0, 0}, {40, 20},
                   {0.76f, 0.25f, 0.12f, 1}, {0, 0, 0, 1}, true, PT::Relative};
const Preset kSun{kInf, 1.f, 0.5f, 90, 360, 20, 5, 30, -1, {0, 0}, {0, 0},
                  {0.76f, 0.25f, 0.12f, 1}, {0, 0, 0, 1}, true, PT::Relative};
const Preset kGalaxy{kInf, 4.f, 1.f, 90, 360, 60, 10, 37, -1, {0, 0}, {0, 0},
                     {0.12f, 0.25f, 0.76f, 1}, {0, 0, 0, 1}, true, PT::Relative};
const Preset kMeteor{kInf, 2.f, 1.f, 90, 360, 15, 5, 60, -1, {-200, 200}, {0, 0},
                     {0.2f, 0.4f, 0.7f, 1}, {0, 0, 0, 1}, true, PT::Relative};
// A short burst whose fragments stay where they were born; blending is normal here, so they fade
// through an end alpha of 0.
const Preset kExplosion{0.1f, 5.f, 2.f, 90, 360, 70, 40, 15, -1, {0, 0}, {0, 0},
                        {0.7f, 0.1f, 0.2f, 1}, {0.5f, 0.5f, 0.5f, 0}, false, PT::Free};
const Preset kSmoke{kInf, 4.f, 1.f, 90, 5, 25, 10, 60, -1, {0, 0}, {20, 0},
                    {0.8f, 0.8f, 0.8f, 1}, {0, 0, 0, 1}, false, PT::Relative};
const Preset kFlower{kInf, 4.f, 1.f, 90, 360, 80, 10, 30, -1, {0, 0}, {0, 0},
                     {0.5f, 0.5f, 0.5f, 1}, {0, 0, 0, 1}, true, PT::Relative};

}  // namespace

// Defines both creation methods for one preset class. The base initialiser runs first and refuses
// a total of zero or less, which apply() would otherwise turn into a zero or negative rate. kind_
// receives the class name as text.
#define TD_PARTICLE_PRESET_IMPL(Name, preset)                                                     \
    Name* Name::createWithTotalParticles(int total) {                                             \
        return createAutoreleasedWith<Name>([&](Name* p) { return p->initWithTotalParticles(total); }); \
    }                                                                                             \
    bool Name::initWithTotalParticles(int total) {                                                \
        if (!ParticleSystem::initWithTotalParticles(total)) return false;                         \
        kind_ = #Name;                                                                            \
        apply(*this, preset, total);                                                              \
        return true;                                                                              \
    }
TD_PARTICLE_PRESET_IMPL(ParticleFire, kFire)
TD_PARTICLE_PRESET_IMPL(ParticleSun, kSun)
TD_PARTICLE_PRESET_IMPL(ParticleGalaxy, kGalaxy)
TD_PARTICLE_PRESET_IMPL(ParticleMeteor, kMeteor)
TD_PARTICLE_PRESET_IMPL(ParticleExplosion, kExplosion)
TD_PARTICLE_PRESET_IMPL(ParticleSmoke, kSmoke)
TD_PARTICLE_PRESET_IMPL(ParticleFlower, kFlower)
#undef TD_PARTICLE_PRESET_IMPL

}  // namespace engine
