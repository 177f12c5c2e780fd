/*
 * Builds picture frames and keeps them by name for the whole process. A sheet's property list is
 * read, its picture goes through the TextureCache, and an entry whose name is free and whose
 * rectangle parses becomes a frame that holds a reference to that one shared texture. Two maps
 * work together: frames_ finds a frame by name, while byFile_ remembers which names a list added,
 * so that a sheet can be taken out again by its path.
 */
#include "engine/graphics/SpriteFrame.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/data/PropertyList.h"
#include "engine/graphics/TextureCache.h"

#include <cstdlib>

namespace engine {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    if (!texture) return nullptr;
    auto* f = new SpriteFrame();
    f->texture_ = texture;
    f->rect_ = rect;
    f->rotated_ = rotated;
    f->offset_ = offset;
    // A size with either side at zero counts as not given: for a 30 × 40 rectangle, 0 × 0 becomes
    // 30 × 40, while 32 × 48 is kept.
    f->originalSize_ = (originalSize.width > 0 && originalSize.height > 0) ? originalSize : rect.size;
    f->name_ = texture->getKey();
    f->autorelease();
    return f;
}

SpriteFrame* SpriteFrame::createWithFile(const std::string& path) {
    Texture2D* texture = TextureCache::instance().addImage(path);
    if (!texture) return nullptr;
    SpriteFrame* f = create(texture, Rect(Vec2(), texture->getContentSize()));
    // Replaces the texture's key, which create() put there, with the name the caller used.
    f->name_ = path;
    return f;
}

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache cache;
    return cache;
}

namespace {

// Numbers of a text such as "{{1,2},{3,4}}" in order.
std::vector<float> numbersOf(const std::string& text) {
    std::vector<float> out;
    const char* p = text.c_str();
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            float v = std::strtof(p, &end);
            // A lone sign or dot is no number; strtof then leaves end at p, and the whole text is
            // refused.
            if (end == p) return {};
            out.push_back(v);
            p = end;
        } else if (*p == '{' || *p == '}' || *p == ',' || *p == ' ') {
            ++p;
        } else {
            return {};
        }
    }
    return out;
}

std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    // Keeps the slash, so that a file name can be appended directly: "ui/a.plist" gives "ui/".
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

bool parseBracedPair(const std::string& text, float& a, float& b) {
    auto n = numbersOf(text);
    // The outputs are written only once the count matches, so a caller's defaults survive a text
    // that does not parse.
    if (n.size() != 2) return false;
    a = n[0];
    b = n[1];
    return true;
}

bool parseBracedRect(const std::string& text, Rect& rect) {
    auto n = numbersOf(text);
    if (n.size() != 4) return false;
    rect = Rect(n[0], n[1], n[2], n[3]);
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath) {
    std::string full = FileUtils::instance().fullPathForFilename(plistPath);
    if (full.empty()) {
        log("sprite frames: no such file %s", plistPath.c_str());
        return false;
    }
    PropertyList::Status status;
    Value root = PropertyList::readDictionary(full, &status);
    if (status != PropertyList::Status::Ok) {
        log("sprite frames: cannot read %s", full.c_str());
        return false;
    }
    std::string picture = root["metadata"]["textureFileName"].asString();
    if (picture.empty()) {
        picture = full;
        auto dot = picture.rfind('.');
        // The dot must come after the first character of the file name: "/ui/a.plist" (slash at 3,
        // dot at 5) becomes "/ui/a.png", but in "/ui/.plist" the dot at 4 is not above 4, so
        // ".png" is appended to the whole name.
        if (dot != std::string::npos && dot > picture.rfind('/') + 1) picture.resize(dot);
        picture += ".png";
    } else if (picture[0] != '/') {
        picture = folderOf(full) + picture;
    }
    Texture2D* texture = TextureCache::instance().addImage(picture);
    if (!texture) return false;
    auto& names = byFile_[full];
    for (const auto& member : root["frames"].asObject()) {
        // A name already present wins and is not added to names, so removing this list does not
        // take out a frame that another sheet brought first.
        if (frames_.count(member.key)) continue;
        const Value& v = member.value;
        Rect rect;
        if (!parseBracedRect(v["frame"].asString(), rect)) continue;
        Vec2 offset;
        parseBracedPair(v["offset"].asString(), offset.x, offset.y);
        Size source;
        parseBracedPair(v["sourceSize"].asString(), source.width, source.height);
        SpriteFrame* frame = SpriteFrame::create(texture, rect, v["rotated"].asBool(), offset, source);
        frame->setName(member.key);
        frames_[member.key] = frame;
        names.push_back(member.key);
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plistPath) {
    std::string full = FileUtils::instance().fullPathForFilename(plistPath);
    auto it = byFile_.find(full);
    if (it == byFile_.end()) return;
    for (const auto& n : it->second) frames_.erase(n);
    byFile_.erase(it);
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    byFile_.clear();
}

}  // namespace engine
