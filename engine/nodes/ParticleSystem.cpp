#include "engine/nodes/ParticleSystem.h"

#include "engine/graphics/TextureCache.h"
#include "engine/nodes/SceneDump.h"
#include "engine/scene/Renderer.h"

#include <algorithm>
#include <cstdio>

namespace engine {

ParticleSystem* ParticleSystem::createWithTotalParticles(int total) {
    return createAutoreleasedWith<ParticleSystem>([&](ParticleSystem* p) { return p->initWithTotalParticles(total); });
}

bool ParticleSystem::initWithTotalParticles(int total) {
    if (total <= 0 || !Node::init()) return false;
    total_ = total;
    ages_.reserve(static_cast<std::size_t>(std::min(total, 4096)));
    return true;
}

bool ParticleSystem::setTexture(const std::string& file) {
    Texture2D* t = TextureCache::instance().addImage(file);
    if (!t) return false;
    texture_ = t;
    return true;
}

void ParticleSystem::setTotalParticles(int total) {
    total_ = std::max(1, total);
    if (static_cast<int>(ages_.size()) > total_) ages_.resize(static_cast<std::size_t>(total_));
}

void ParticleSystem::stopSystem() { active_ = false; }

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCarry_ = 0;
    ages_.clear();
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
    const Ticks lifeTicks = std::max<Ticks>(1, secondsToTicks(life));
    for (Ticks& age : ages_) age += step;
    ages_.erase(std::remove_if(ages_.begin(), ages_.end(), [&](Ticks a) { return a >= lifeTicks; }), ages_.end());
    if (active_) {
        emitCarry_ += emissionRate * dt;
        while (emitCarry_ >= 1.0 && getParticleCount() < total_) {
            ages_.push_back(0);
            emitCarry_ -= 1.0;
        }
        if (getParticleCount() >= total_) emitCarry_ = 0;
        elapsed_ += step;
        if (duration >= 0 && elapsed_ >= secondsToTicks(duration)) active_ = false;
    }
    if (!active_ && ages_.empty() && autoRemove_ && getParent()) {
        RefPtr<Node> keep(this);
        removeFromParent();
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform&) {
    if (!ages_.empty()) renderer.noteDrawCall();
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

struct Preset {
    float duration, life, lifeVar, angle, angleVar, speed, speedVar, startSize, endSize;
    Vec2 gravity, posVar;
    Color4F start, end;
    bool additive;
    ParticleSystem::PositionType position;
};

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
    p.emissionRate = static_cast<float>(total) / (k.duration > 0 ? k.duration : k.life);
}

using PT = ParticleSystem::PositionType;
constexpr float kInf = ParticleSystem::kDurationInfinity;
const Preset kFire{kInf, 3.f, 0.25f, 90, 10, 60, 20, 54, -1, {0, 0}, {40, 20},
                   {0.76f, 0.25f, 0.12f, 1}, {0, 0, 0, 1}, true, PT::Relative};
const Preset kSun{kInf, 1.f, 0.5f, 90, 360, 20, 5, 30, -1, {0, 0}, {0, 0},
                  {0.76f, 0.25f, 0.12f, 1}, {0, 0, 0, 1}, true, PT::Relative};
const Preset kGalaxy{kInf, 4.f, 1.f, 90, 360, 60, 10, 37, -1, {0, 0}, {0, 0},
                     {0.12f, 0.25f, 0.76f, 1}, {0, 0, 0, 1}, true, PT::Relative};
const Preset kMeteor{kInf, 2.f, 1.f, 90, 360, 15, 5, 60, -1, {-200, 200}, {0, 0},
                     {0.2f, 0.4f, 0.7f, 1}, {0, 0, 0, 1}, true, PT::Relative};
const Preset kExplosion{0.1f, 5.f, 2.f, 90, 360, 70, 40, 15, -1, {0, 0}, {0, 0},
                        {0.7f, 0.1f, 0.2f, 1}, {0.5f, 0.5f, 0.5f, 0}, false, PT::Free};
const Preset kSmoke{kInf, 4.f, 1.f, 90, 5, 25, 10, 60, -1, {0, 0}, {20, 0},
                    {0.8f, 0.8f, 0.8f, 1}, {0, 0, 0, 1}, false, PT::Relative};
const Preset kFlower{kInf, 4.f, 1.f, 90, 360, 80, 10, 30, -1, {0, 0}, {0, 0},
                     {0.5f, 0.5f, 0.5f, 1}, {0, 0, 0, 1}, true, PT::Relative};

}  // namespace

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
