// One phone's network library in a call: joins the opponent through the
// message server's relay (as the shell would set the call), sends its
// messages, checks the opponent's arrive whole and in order, and ends when
// both sides have said goodbye. Usage: netlib_call_peer SERVER USER SESSION PEER COUNT
#include <cstdio>
#include <cstdlib>
#include <string>

#include "netlib/kxnetwork.h"
#include "netlib/kxnetwork_test.h"
#include "tests/netlib/PeerInbox.h"

namespace {

// Message i from one user to another; every tenth is large.
std::string message(const std::string& from, const std::string& to, int i) {
    std::string m = from + ">" + to + " #" + std::to_string(i);
    if (i % 10 == 9) m += std::string(200 * 1024, static_cast<char>('a' + i % 26));
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: netlib_call_peer SERVER USER SESSION PEER COUNT\n");
        return 2;
    }
    const std::string user = argv[2], peer = argv[4];
    const int count = std::atoi(argv[5]);
    peerinbox::listen();
    kxnet_set_call(argv[1], argv[2], argv[3], argv[4]);
    for (int i = 0; i <= count; ++i) {
        const std::string m = i < count ? message(user, peer, i) : user + " bye";
        const int r = send_data_to_peer(get_agent_handle(), m.data(), static_cast<int>(m.size()));
        if (r != KX_SEND_OK) {
            std::fprintf(stderr, "%s: send %d failed with %d\n", user.c_str(), i, r);
            return 3;
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    for (int i = 0; i <= count; ++i) {
        const auto taken = peerinbox::take(deadline);
        if (!taken) {
            std::fprintf(stderr, "%s: %d of %d messages before the deadline\n", user.c_str(), i, count);
            return 4;
        }
        const std::string& got = *taken;
        const std::string want = i < count ? message(peer, user, i) : peer + " bye";
        if (got != want) {
            std::fprintf(stderr, "%s: message %d is not the one sent (%zu bytes)\n", user.c_str(), i, got.size());
            return 5;
        }
    }
    std::printf("%s: %d messages from %s\n", user.c_str(), count, peer.c_str());
    // Everything of this side is on its way before the library stops.
    if (!kxnet_wait_sent(60000)) {
        std::fprintf(stderr, "%s: the queue did not empty\n", user.c_str());
        return 6;
    }
    kxnet_set_call(nullptr, nullptr, nullptr, nullptr);
    kxnet_shutdown();
    return 0;
}
