// The opponent of the exchange test: connects to KXNET_CONNECT, sends every
// message it receives back unchanged, in order, and ends on the quit message.
#include <chrono>
#include <cstdio>
#include <string>

#include "netlib/kxnetwork.h"
#include "netlib/kxnetwork_test.h"
#include "tests/netlib/PeerInbox.h"

namespace {

constexpr const char* kQuit = "\x01quit";

}  // namespace

int main() {
    peerinbox::listen();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(4);
    while (true) {
        const auto message = peerinbox::take(deadline);
        if (!message) {
            std::fprintf(stderr, "echo peer: no message before the deadline\n");
            return 2;
        }
        if (*message == kQuit) {
            kxnet_shutdown();  // no delivery may race with the static destructors
            return 0;
        }
        const int result = send_data_to_peer(get_agent_handle(), message->data(), static_cast<int>(message->size()));
        if (result != KX_SEND_OK) {
            std::fprintf(stderr, "echo peer: send failed with %d\n", result);
            return 3;
        }
    }
}
