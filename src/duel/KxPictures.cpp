#include "src/duel/KxPictures.h"

#include "engine/graphics/SpriteFrame.h"
#include "engine/nodes/ParticleSystem.h"

#include <cstdio>

namespace {
// Stands for a frame whose picture is missing: shows nothing, keeps the timing.
class MissingFrame : public engine::Ref {
public:
    MissingFrame() = default;
};
}  // namespace

engine::Sprite* kxPicture(const std::string& file) {
    if (engine::Sprite* s = engine::Sprite::create(file)) return s;
    return engine::Sprite::create();
}

engine::Animation* kxAnimation(const std::vector<std::string>& names, float delay) {
    engine::Animation* animation = engine::Animation::create({}, delay, 1);
    for (const auto& name : names) {
        // The frame cache is asked first, then a file of that name. If both fail, a placeholder
        // takes the slot, so five names still give five frames and the same duration.
        engine::Ref* frame = engine::SpriteFrameCache::instance().getSpriteFrameByName(name);
        if (!frame) frame = engine::SpriteFrame::createWithFile(name);
        if (!frame) {
            auto* missing = new MissingFrame();
            missing->autorelease();
            frame = missing;
        }
        animation->addFrame(frame);
    }
    return animation;
}

// Both ends are included: "a%02d.png" with 1 and 3 gives a01, a02 and a03. The format must take
// exactly one int, and names are cut at 63 characters.
engine::Animation* kxAnimation(const char* format, int first, int last, float delay) {
    std::vector<std::string> names;
    char buf[64];
    for (int i = first; i <= last; ++i) {
        std::snprintf(buf, sizeof buf, format, i);
        names.emplace_back(buf);
    }
    return kxAnimation(names, delay);
}

engine::Node* kxFireBall() {
    engine::ParticleSun* sun = engine::ParticleSun::createWithTotalParticles(300);
    sun->setTexture("xhFire.png");
    return sun;
}

engine::Node* kxTrailFire() {
    engine::ParticleFire* fire = engine::ParticleFire::createWithTotalParticles(250);
    // Gravity along negative x draws the flames to the left.
    fire->setGravity(engine::Vec2(-500.f, 0.f));
    fire->setTexture("xhFire.png");
    return fire;
}
