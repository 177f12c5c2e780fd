#pragma once
// What the exported native callbacks do, without the Java types: post an
// event, store or clear a video frame, or answer a direct query. Any thread.
//
// None of them creates the core module: before it exists an event or a frame
// is dropped and a query that needs it answers its empty value.
#include <cstdint>
#include <string>

#include "src/core/GameEvent.h"

class PindrokeNatives {
public:
    // Posts the event to the bridge's queue; false when it was dropped.
    static bool postEvent(const GameEvent& event);
    static bool postEvent(std::int32_t type, std::int32_t intArg1 = 0, std::string strArg1 = {},
                          std::int32_t intArg2 = 0);

    // A frame of size bytes for the opponent's (peer) or the own mailbox. A
    // frame that does not hold a whole I420 picture of width x height is
    // dropped here, before an armed first-frame event is posted.
    static bool peerVideoData(const void* bytes, std::int64_t size, std::int32_t width, std::int32_t height,
                              std::int32_t rotation, bool flag);
    static bool selfVideoData(const void* bytes, std::int64_t size, std::int32_t width, std::int32_t height,
                              std::int32_t rotation, bool flag);
    static void clearVideoData(bool self);

    // The text region, -1 while none is set (needs no module).
    static std::int32_t language();
    static std::string selfNickName();
    static bool inMatchScene();
    static std::string adsPriorityOrder(std::int32_t adType);
    static std::string userCountryCode();
};
