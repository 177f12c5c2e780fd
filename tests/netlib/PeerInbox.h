#pragma once
// The messages the network library delivered to a peer program, in order,
// taken one at a time with a deadline.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

#include "netlib/kxnetwork.h"

namespace peerinbox {

inline std::mutex gMutex;
inline std::condition_variable gArrived;
inline std::deque<std::string> gInbox;
inline GameListenerRecord gRecord;

inline void onMessage(const char* message) {
    {
        std::lock_guard<std::mutex> lock(gMutex);
        gInbox.emplace_back(message);
    }
    gArrived.notify_one();
}

// Registers the inbox as the library's listener.
inline void listen() {
    kx_set_game_data_arrived(&gRecord, onMessage);
    register_game_listener(get_agent_handle(), &gRecord);
}

// The oldest message not yet taken; nothing once the deadline passed.
inline std::optional<std::string> take(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(gMutex);
    if (!gArrived.wait_until(lock, deadline, [] { return !gInbox.empty(); })) return std::nullopt;
    std::string m = std::move(gInbox.front());
    gInbox.pop_front();
    return m;
}

}  // namespace peerinbox
