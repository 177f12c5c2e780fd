/*
 * Passes the shell's callbacks on to the core module, on whatever thread they arrive. Calls that
 * need the module take a Hold of their own for as long as they work with it, and test the Hold,
 * and the bridge where they use it, before going on. Events and frames end in the bridge's queue
 * and mailboxes. Queries return by value, so no result points into the module once the Hold is
 * gone.
 */
#include "src/core/android/PindrokeNatives.h"

#include <cstdint>

#include "src/core/PindrokeModule.h"
#include "src/core/android/PindrokeInterfaceAndroid.h"
#include "src/data/KxLocalize.h"
#include "src/media/AndroidVideoData.h"

namespace {

bool videoData(bool self, const void* bytes, std::int64_t size, std::int32_t width, std::int32_t height,
               std::int32_t rotation, bool flag) {
    // The size is 64 bits wide here but the bridge takes 32, so larger values are refused before
    // the cast below. A 320 x 240 I420 picture takes 115200 bytes: 76800 for luma and 19200 for
    // each of the two chroma planes.
    if (!bytes || size > INT32_MAX || !AndroidVideoData::holdsI420Frame(size, width, height)) return false;
    PindrokeModule::Hold module;
    PindrokeInterfaceAndroid* bridge = module ? module->getInterface() : nullptr;
    if (!bridge) return false;
    const auto n = static_cast<std::int32_t>(size);
    if (self) {
        bridge->setSelfVideoData(bytes, n, width, height, rotation, flag);
    } else {
        bridge->setPeerVideoData(bytes, n, width, height, rotation, flag);
    }
    return true;
}

}  // namespace

bool PindrokeNatives::postEvent(const GameEvent& event) {
    PindrokeModule::Hold module;
    PindrokeInterfaceAndroid* bridge = module ? module->getInterface() : nullptr;
    if (!bridge) return false;
    // The true that follows means queued, not handled: the bridge's update hands the event on
    // later, on the main thread.
    bridge->addEvent(event);
    return true;
}

bool PindrokeNatives::postEvent(std::int32_t type, std::int32_t intArg1, std::string strArg1, std::int32_t intArg2) {
    GameEvent event;
    event.type = type;
    event.intArg1 = intArg1;
    event.intArg2 = intArg2;
    event.strArg1 = std::move(strArg1);
    return postEvent(event);
}

bool PindrokeNatives::peerVideoData(const void* bytes, std::int64_t size, std::int32_t width, std::int32_t height,
                                    std::int32_t rotation, bool flag) {
    return videoData(false, bytes, size, width, height, rotation, flag);
}

bool PindrokeNatives::selfVideoData(const void* bytes, std::int64_t size, std::int32_t width, std::int32_t height,
                                    std::int32_t rotation, bool flag) {
    return videoData(true, bytes, size, width, height, rotation, flag);
}

void PindrokeNatives::clearVideoData(bool self) {
    PindrokeModule::Hold module;
    if (PindrokeInterfaceAndroid* bridge = module ? module->getInterface() : nullptr) bridge->clearVideoData(self);
}

std::int32_t PindrokeNatives::language() { return KxLocalize::getRegion(); }

std::string PindrokeNatives::selfNickName() {
    PindrokeModule::Hold module;
    return module ? module->getSelfNickName() : std::string();
}

bool PindrokeNatives::inMatchScene() {
    PindrokeModule::Hold module;
    return module && module->inMatchScene.load();
}

std::string PindrokeNatives::adsPriorityOrder(std::int32_t adType) {
    PindrokeModule::Hold module;
    return module ? module->getAdsPriorityOrder(adType) : std::string();
}

std::string PindrokeNatives::userCountryCode() {
    PindrokeModule::Hold module;
    return module ? module->getCountryCode() : std::string();
}
