// The opponent of the exchange test: connects to KXNET_CONNECT, sends every
// message it receives back unchanged, in order, and ends on the quit message.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>

#include "netlib/kxnetwork.h"
#include "netlib/kxnetwork_test.h"

namespace {

constexpr const char* kQuit = "\x01quit";

std::mutex gMutex;
std::condition_variable gArrived;
std::deque<std::string> gInbox;

void onMessage(const char* message) {
    {
        std::lock_guard<std::mutex> lock(gMutex);
        gInbox.emplace_back(message);
    }
    gArrived.notify_one();
}

GameListenerRecord gRecord;

}  // namespace

int main() {
    kx_set_game_data_arrived(&gRecord, onMessage);
    register_game_listener(get_agent_handle(), &gRecord);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(4);
    while (true) {
        std::string message;
        {
            std::unique_lock<std::mutex> lock(gMutex);
            if (!gArrived.wait_until(lock, deadline, [] { return !gInbox.empty(); })) {
                std::fprintf(stderr, "echo peer: no message before the deadline\n");
                return 2;
            }
            message = std::move(gInbox.front());
            gInbox.pop_front();
        }
        if (message == kQuit) {
            kxnet_shutdown();  // no delivery may race with the static destructors
            return 0;
        }
        const int result = send_data_to_peer(get_agent_handle(), message.data(), static_cast<int>(message.size()));
        if (result != KX_SEND_OK) {
            std::fprintf(stderr, "echo peer: send failed with %d\n", result);
            return 3;
        }
    }
}
