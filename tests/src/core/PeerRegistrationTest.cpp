// Peer messages that wait in the network library when the module registers:
// the library delivers them on its thread while the main thread is still in
// the module's initialisation. A process of its own, so that this module is
// the first to register.
#include <gtest/gtest.h>

#include "netlib/kxnetwork_test.h"
#include "tests/src/core/CoreFixture.h"

namespace {

class PeerRegistrationTest : public coretest::CoreFixture {};

TEST_F(PeerRegistrationTest, MessagesDeliveredDuringRegistrationAreAllQueued) {
    kxnet_test_mode(1);
    const char first[] = "one";
    const char second[] = "two";
    ASSERT_EQ(kxnet_test_inject(first, sizeof first), 0);
    ASSERT_EQ(kxnet_test_inject(second, sizeof second), 0);
    PindrokeModule* m = module();
    ASSERT_EQ(kxnet_test_wait_delivered(20000), 1);
    EXPECT_EQ(m->pendingPeerMessages(), 2u);
    step(2);
    EXPECT_EQ(m->pendingPeerMessages(), 0u);
}

}  // namespace
