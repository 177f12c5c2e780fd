/*
 * Loads armature descriptions from JSON into a shared table, and plays and draws them as nodes. A
 * node copies its description by name from the manager, so the file must be loaded before the node
 * is created. While the node is entered, its update feeds time to the animation, which counts
 * ticks and reports start, wrap and end through a callback. Drawing asks the animation for its
 * movement and frame and picks a picture from them. Callbacks may change the player or drop the
 * node, so state is settled before each one is called.
 */
#include "engine/nodes/Armature.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/data/Json.h"
#include "engine/graphics/TextureCache.h"
#include "engine/nodes/SceneDump.h"
#include "engine/scene/Renderer.h"

#include <algorithm>

namespace engine {

const MovementData* ArmatureData::findMovement(const std::string& movement) const {
    for (const auto& m : movements)
        if (m.name == movement) return &m;
    return nullptr;
}

ArmatureDataManager& ArmatureDataManager::instance() {
    static ArmatureDataManager manager;
    return manager;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& file) {
    std::string full = FileUtils::instance().fullPathForFilename(file);
    if (full.empty()) {
        log("armature: no such file %s", file.c_str());
        return false;
    }
    // The key is the resolved path, so two spellings that resolve to the same path count as one
    // loaded file.
    if (byFile_.count(full)) return true;
    auto text = FileUtils::instance().getFileData(full);
    if (!text || !addArmatureData(*text, full)) {
        log("armature: cannot read %s", full.c_str());
        return false;
    }
    return true;
}

bool ArmatureDataManager::addArmatureData(const std::string& text, const std::string& sourceKey) {
    Value root;
    if (!Json::parse(text, root) || !root.isObject() || !root["armatures"].isArray()) return false;
    std::int64_t rate = root.hasMember("frameRate") ? root["frameRate"].asInt() : 60;
    // A rate outside 1 to 1000 falls back to 60. This also keeps zero out of the division by the
    // rate in play().
    if (rate <= 0 || rate > 1000) rate = 60;
    // Armatures are gathered here first and the two tables are touched after parsing, so a refused
    // document leaves both unchanged.
    std::vector<ArmatureData> parsed;
    for (const Value& a : root["armatures"].asArray()) {
        ArmatureData d;
        d.name = a["name"].asString();
        if (d.name.empty()) continue;
        auto number = [](const Value& v) { return v.isInt() ? static_cast<float>(v.asInt()) : static_cast<float>(v.asDouble()); };
        d.size = Size(std::max(0.f, number(a["width"])), std::max(0.f, number(a["height"])));
        d.picture = a["picture"].asString();
        d.frameRate = static_cast<int>(rate);
        for (const Value& m : a["movements"].asArray()) {
            MovementData md;
            md.name = m["name"].asString();
            md.frames = static_cast<int>(std::clamp<std::int64_t>(m["frames"].asInt(), 0, 1'000'000));
            md.loop = m["loop"].asBool();
            md.blendFrames = static_cast<int>(std::clamp<std::int64_t>(m["blend"].asInt(), 0, 1'000'000));
            if (m["pictures"].isArray())
                for (const Value& p : m["pictures"].asArray())
                    if (p.isString() && !p.asString().empty()) md.pictures.push_back(p.asString());
            if (!md.name.empty()) d.movements.push_back(std::move(md));
        }
        parsed.push_back(std::move(d));
    }
    // The entry is made even when the document held no usable armature, so isFileLoaded() still
    // answers true for it.
    auto& names = byFile_[sourceKey];
    for (auto& d : parsed) {
        // The name must be copied before the next line moves d away.
        names.push_back(d.name);
        armatures_[d.name] = std::move(d);
    }
    return true;
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& file) {
    std::string full = FileUtils::instance().fullPathForFilename(file);
    // A file that no longer resolves is looked up by the name as given, which also finds texts
    // added directly under that key.
    auto it = byFile_.find(full.empty() ? file : full);
    if (it == byFile_.end()) return;
    for (const auto& n : it->second) armatures_.erase(n);
    byFile_.erase(it);
}

const ArmatureData* ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto it = armatures_.find(name);
    return it == armatures_.end() ? nullptr : &it->second;
}

bool ArmatureDataManager::isFileLoaded(const std::string& file) const {
    std::string full = FileUtils::instance().fullPathForFilename(file);
    return byFile_.count(full.empty() ? file : full) > 0;
}

void ArmatureDataManager::removeAll() {
    armatures_.clear();
    byFile_.clear();
}

// ---------------------------------------------------------------- animation

bool ArmatureAnimation::play(const std::string& movement, int durationTo, int loop) {
    const MovementData* m = owner_->getArmatureData().findMovement(movement);
    if (!m) {
        log("armature %s: no movement %s", owner_->getArmatureData().name.c_str(), movement.c_str());
        return false;
    }
    // Points into the owner's own data_, so removing the file from the manager does not leave it
    // dangling.
    current_ = m;
    const int rate = owner_->getArmatureData().frameRate;
    // Multiplying before dividing keeps the fraction: 30 frames at rate 60 give half of
    // kTicksPerSecond, where 30 / 60 alone would be 0.
    length_ = static_cast<Ticks>(m->frames) * kTicksPerSecond / rate;
    elapsed_ = 0;
    loop_ = loop < 0 ? m->loop : loop > 0;
    blend_ = durationTo < 0 ? m->blendFrames : durationTo;
    paused_ = false;
    complete_ = false;
    // Sent last, so a callback that calls stop() or play() has its changes stand. The result is
    // true even if the callback stopped the movement.
    notify(MovementEventType::Start, m->name);
    return true;
}

bool ArmatureAnimation::playWithIndex(int index, int durationTo, int loop) {
    const auto& ms = owner_->getArmatureData().movements;
    if (index < 0 || index >= static_cast<int>(ms.size())) return false;
    return play(ms[static_cast<std::size_t>(index)].name, durationTo, loop);
}

// Sends no event and leaves complete_ as it was, so an interrupted movement is not reported as
// finished.
void ArmatureAnimation::stop() {
    current_ = nullptr;
    elapsed_ = 0;
    paused_ = false;
}

const std::string& ArmatureAnimation::getCurrentMovementID() const {
    // A reference is returned, so the empty name needs storage that outlives the call.
    static const std::string none;
    return current_ ? current_->name : none;
}

int ArmatureAnimation::getCurrentFrameIndex() const {
    if (!current_ || current_->frames == 0) return 0;
    const int rate = owner_->getArmatureData().frameRate;
    // A quarter of a second at rate 60 gives frame 15. The limit on the next line keeps the index
    // inside the movement.
    auto frame = static_cast<int>(elapsed_ * rate / kTicksPerSecond);
    return std::min(frame, current_->frames - 1);
}

int ArmatureAnimation::getMovementCount() const {
    return static_cast<int>(owner_->getArmatureData().movements.size());
}

void ArmatureAnimation::notify(MovementEventType type, const std::string& movement) {
    if (!callback_) return;
    // This object is a member of the armature; if the callback drops the last other reference, the
    // node must survive until the call returns.
    RefPtr<Armature> keep(owner_);
    MovementCallback cb = callback_;  // the callback may replace itself
    cb(owner_, type, movement);
}

void ArmatureAnimation::advance(float dt) {
    if (!current_ || paused_) return;
    // The speed scales elapsed time, not the length, so it can change in mid-movement without a
    // jump; 0 holds the current frame.
    elapsed_ += static_cast<Ticks>(static_cast<double>(secondsToTicks(dt)) * speed_);
    if (elapsed_ < length_) return;
    const MovementData* m = current_;
    std::string name = m->name;
    if (loop_) {
        // The time past the end carries over, so loops do not drift: length 100 and elapsed 250
        // leave 50. One event is sent however many lengths the step covered. A zero length would
        // make the remainder undefined, hence the test.
        elapsed_ = length_ > 0 ? elapsed_ % length_ : 0;
        notify(MovementEventType::LoopComplete, name);
        return;
    }
    elapsed_ = length_;
    // Cleared before the event, so a play() from the callback is not overwritten. From here on
    // getShownPicture() returns the armature's own picture.
    current_ = nullptr;
    complete_ = true;
    notify(MovementEventType::Complete, name);
}

// ---------------------------------------------------------------- node

Armature* Armature::create(const std::string& name) {
    return createAutoreleasedWith<Armature>([&](Armature* a) { return a->initWithName(name); });
}

bool Armature::initWithName(const std::string& name) {
    const ArmatureData* d = ArmatureDataManager::instance().getArmatureData(name);
    if (!d) {
        log("armature: no armature named %s", name.c_str());
        return false;
    }
    if (!Node::init()) return false;
    data_ = *d;
    setName(name);
    setContentSize(d->size);
    auto load = [&name](const std::string& file) {
        RefPtr<Texture2D> t(TextureCache::instance().addImage(file));
        if (!t) log("armature: no picture %s for %s", file.c_str(), name.c_str());
        return t;
    };
    if (!data_.picture.empty()) picture_ = load(data_.picture);
    for (const MovementData& m : data_.movements) {
        std::vector<RefPtr<Texture2D>> frames;
        // A picture that failed to load keeps its place as a null entry, so the others stay on
        // their frames.
        for (const std::string& file : m.pictures) frames.push_back(load(file));
        moviePictures_[m.name] = std::move(frames);
    }
    return true;
}

Texture2D* Armature::getShownPicture() const {
    const std::string& movement = animation_.getCurrentMovementID();
    if (!movement.empty()) {
        auto it = moviePictures_.find(movement);
        const MovementData* m = data_.findMovement(movement);
        if (it != moviePictures_.end() && !it->second.empty() && m && m->frames > 0) {
            // The movement's pictures spread evenly over its frames.
            const auto n = static_cast<long>(it->second.size());
            // With 2 pictures over 30 frames, frames 0 to 14 give k = 0 and frames 15 to 29 give k
            // = 1.
            const long k = std::clamp<long>(static_cast<long>(animation_.getCurrentFrameIndex()) * n / m->frames, 0, n - 1);
            // A null entry falls through to the armature's own picture.
            if (Texture2D* t = it->second[static_cast<std::size_t>(k)].get()) return t;
        }
    }
    return picture_.get();
}

void Armature::draw(Renderer& renderer, const AffineTransform& transform) {
    Texture2D* picture = getShownPicture();
    if (!picture || getDisplayedOpacity() == 0) return;
    const Size& s = getContentSize();
    Vertex q[4];
    // The quad takes the content size from the file, not the picture's size, so an armature
    // without width or height gets an empty quad.
    makeQuad(q, transform, Rect(0, 0, s.width, s.height), Color4B(getDisplayedColor(), getDisplayedOpacity()));
    DrawState st;
    st.texture = picture;
    st.globalZ = getGlobalZOrder();
    renderer.drawQuads(st, q, 1);
}

void Armature::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void Armature::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void Armature::update(float dt) {
    // A movement callback may remove this node; the reference keeps animation_ alive until
    // advance() has returned.
    RefPtr<Armature> keep(this);
    animation_.advance(dt);
}

std::string Armature::getDescriptionDetail() const {
    std::string out = "armature=" + dumpQuote(data_.name);
    if (!animation_.getCurrentMovementID().empty())
        out += " movement=" + dumpQuote(animation_.getCurrentMovementID()) +
               " frame=" + std::to_string(animation_.getCurrentFrameIndex());
    return out;
}

}  // namespace engine
