#include "src/data/KxLocalize.h"

#include <atomic>
#include <memory>

#include "engine/base/FileUtils.h"
#include "engine/data/PropertyList.h"
#include "engine/data/Value.h"

namespace {

// Written on the main thread only; the shell's region query reads it from its threads.
std::atomic<KxRegion> mRegion{kRegionUnset};
// The current region's table; none before the first region.
std::unique_ptr<engine::Value> mLocStringDic;

const std::string& emptyText() {
    static const std::string empty;
    return empty;
}

}  // namespace

const char* KxLocalize::tableFile(KxRegion region) {
    switch (region) {
    case kRegionChinese: return "stringCn.plist";
    case kRegionArabic: return "stringAr.plist";
    default: return "stringEn.plist";
    }
}

void KxLocalize::setRegion(KxRegion region) {
    if (region == kRegionUnset || region == mRegion.load(std::memory_order_relaxed)) return;
    mRegion.store(region, std::memory_order_relaxed);
    mLocStringDic.reset();
    auto& files = engine::FileUtils::instance();
    const std::string path = files.fullPathForFilename(tableFile(region));
    // readDictionary gives an empty object for a missing or unreadable file.
    mLocStringDic = std::make_unique<engine::Value>(
        path.empty() ? engine::Value::object() : engine::PropertyList::readDictionary(path));
}

KxRegion KxLocalize::getRegion() { return mRegion.load(std::memory_order_relaxed); }

const std::string& KxLocalize::locString(const std::string& key) {
    if (!mLocStringDic) return emptyText();
    const engine::Value* v = mLocStringDic->find(key);
    return v && v->isString() ? v->asString() : emptyText();
}

std::string KxLocalize::locPictureFile(const std::string& baseName) {
    switch (getRegion()) {
    case kRegionChinese: return baseName + "_cn.png";
    case kRegionArabic: return baseName + "_ar.png";
    default: return baseName + "_en.png";
    }
}

void KxLocalize::reset() {
    mRegion.store(kRegionUnset, std::memory_order_relaxed);
    mLocStringDic.reset();
}
