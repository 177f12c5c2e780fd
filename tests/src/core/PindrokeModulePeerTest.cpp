/*
 * Checks the text channel between two matched players through the network library's test mode.
 * Outgoing texts are compared byte for byte with what the library was given, and incoming ones are
 * queued and handled one per frame. The ready handshake runs over the same channel: each side's
 * ready message sets a flag, both together give allReady, and a 20 s time-out reports a silent
 * peer.
 */
#include "tests/src/core/ModuleFixture.h"

namespace coretest {
namespace {

// Takes ints because values above 0x7F in a braced list of char would be a narrowing error where
// char is signed.
std::string bytes(std::initializer_list<int> list) {
    std::string out;
    for (int b : list) out.push_back(static_cast<char>(b));
    return out;
}

// Serves both ways: as the exact text `selfReady` must send, and as the peer's ready message when
// passed to `receive`.
const std::string kReadyBytes =
    bytes({0x7B, 0x0A, 0x09, 0x22, 0x74, 0x79, 0x70, 0x65, 0x22, 0x20, 0x3A, 0x20, 0x32, 0x33, 0x0A, 0x7D});

using PeerChannelTest = ModuleTest;

TEST_F(PeerChannelTest, EnvelopesHaveTheExactBytes) {
    module->selfReady();
    module->sendGameServerMsgToPeer("a");
    const auto sent = takeSent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], kReadyBytes);
    EXPECT_EQ(sent[1], bytes({0x7B, 0x0A, 0x09, 0x22, 0x6D, 0x73, 0x67, 0x22, 0x20, 0x3A, 0x20, 0x22, 0x61, 0x22, 0x2C,
                              0x0A, 0x09, 0x22, 0x74, 0x79, 0x70, 0x65, 0x22, 0x20, 0x3A, 0x20, 0x32, 0x36, 0x0A, 0x7D}));
    EXPECT_EQ(sent[1].size(), 30u);
}

// The message is itself JSON, so its quotes, tabs and line breaks are escaped once more inside the
// envelope. The emoji starts as six bytes, three for each surrogate half as in Java's modified
// UTF-8. It travels as four bytes of standard UTF-8 and is turned back into six for the listener.
TEST_F(PeerChannelTest, EscapedTextsAndEmojiComeBackAsTheySent) {
    const std::string javaSmile = bytes({0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80});
    const std::string message = "{\n\t\"cleartype\" : 7,\n\t\"name\" : \"a\\\"b" + javaSmile + "\"\n}";
    module->sendGameServerMsgToPeer(message);
    const auto sent = takeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("\\n\\t\\\"cleartype\\\""), std::string::npos);
    EXPECT_NE(sent[0].find(bytes({0xF0, 0x9F, 0x98, 0x80})), std::string::npos);
    EXPECT_EQ(sent[0].find(javaSmile), std::string::npos);

    receive(sent[0]);
    steps(1);
    ASSERT_EQ(listener.log.size(), 1u);
    EXPECT_EQ(listener.log[0], "peerMessage:" + message);
}

// One queued message is handled per frame, so a burst of three takes three frames and keeps its
// order.
TEST_F(PeerChannelTest, ThreeMessagesInOneFrameReachTheListenerOnThreeFrames) {
    for (const char* m : {"one", "two", "three"}) receive(PindrokeModule::peerGameEnvelope(m));
    EXPECT_EQ(module->pendingPeerMessages(), 3u);
    steps(1);
    EXPECT_EQ(listener.log, (std::vector<std::string>{"peerMessage:one"}));
    steps(1);
    EXPECT_EQ(listener.log.back(), "peerMessage:two");
    steps(1);
    EXPECT_EQ(listener.log, (std::vector<std::string>{"peerMessage:one", "peerMessage:two", "peerMessage:three"}));
    steps(2);
    EXPECT_EQ(listener.log.size(), 3u);
}

// The near misses must not pass as a ready message: "23" is a string, 23.0 is not an integer, and
// 4294967319 is 2^32 + 23, which would become 23 if cut to 32 bits.
TEST_F(PeerChannelTest, OtherEnvelopesAndBrokenTextsAreConsumedWithoutEffect) {
    const std::vector<std::string> texts = {
        "{\n\t\"type\" : 25\n}", "not json", "[23]", "{\"type\":\"23\"}", "{\"type\":23.0}", "",
        "{\"type\":26,\"msg\":5}", "{\"type\":4294967319}",
    };
    for (const auto& t : texts) receive(t);
    // One frame for each text, since even a broken one uses up its turn.
    steps(static_cast<int>(texts.size()));
    EXPECT_EQ(module->pendingPeerMessages(), 0u);
    // Only the game message with a number under "msg" reaches the listener, with the empty text.
    EXPECT_EQ(listener.log, (std::vector<std::string>{"peerMessage:"}));
    EXPECT_EQ(module->getReadyFlags(), 0);
}

// Without a listener the queue still drains, and a ready message sets no flag. Nothing is kept for
// a listener that is set later.
TEST_F(PeerChannelTest, WithNoListenerMessagesAreTakenAndDropped) {
    module->setGameServerLiserner(nullptr);
    receive(PindrokeModule::peerGameEnvelope("lost"));
    receive(kReadyBytes);
    steps(2);
    EXPECT_EQ(module->pendingPeerMessages(), 0u);
    EXPECT_EQ(module->getReadyFlags(), 0);
    module->setGameServerLiserner(&listener);
    steps(1);
    EXPECT_TRUE(listener.log.empty());
}

TEST_F(PeerChannelTest, PeerReadyThreeSecondsLaterCompletesTheHandshake) {
    module->selfReady();
    EXPECT_EQ(listener.log, (std::vector<std::string>{"selfReady:0"}));
    EXPECT_EQ(module->getReadyFlags(), 0x01);
    seconds(3);
    receive(kReadyBytes);
    steps(1);
    EXPECT_EQ(listener.log, (std::vector<std::string>{"selfReady:0", "peerReady:0", "allReady"}));
    EXPECT_EQ(module->getReadyFlags(), 0);
    // 28 s after the own ready message, so completing the handshake must have stopped the 20 s
    // time-out.
    seconds(25);
    EXPECT_EQ(listener.log.size(), 3u);
}

// The time-out reports selfReady:1 but keeps the own flag, which is why a peer that is ready at
// 20.1 s still completes the handshake.
TEST_F(PeerChannelTest, NoPeerReadyTimesOutAndALatePeerReadyStillCompletes) {
    module->selfReady();
    seconds(19.9);
    EXPECT_EQ(listener.log.size(), 1u);
    seconds(0.2);
    EXPECT_EQ(listener.log, (std::vector<std::string>{"selfReady:0", "selfReady:1"}));
    receive(kReadyBytes);
    steps(1);
    EXPECT_EQ(listener.log, (std::vector<std::string>{"selfReady:0", "selfReady:1", "peerReady:0", "allReady"}));
}

// In this order `selfReady` itself completes the handshake, with no further frame, and leaves no
// time-out running.
TEST_F(PeerChannelTest, PeerReadyFirstThenOwnReadyCompletesAtOnce) {
    receive(kReadyBytes);
    steps(1);
    module->selfReady();
    EXPECT_EQ(listener.log, (std::vector<std::string>{"peerReady:0", "selfReady:0", "allReady"}));
    seconds(21);
    EXPECT_EQ(listener.log.size(), 3u);
}

TEST_F(PeerChannelTest, ARepeatedReadyReplacesTheEarlierTimeOut) {
    module->selfReady();
    seconds(10);
    module->selfReady();
    EXPECT_EQ(takeSent(), (std::vector<std::string>{kReadyBytes, kReadyBytes}));
    seconds(15);  // 25 s after the first
    EXPECT_EQ(listener.log, (std::vector<std::string>{"selfReady:0", "selfReady:0"}));
    // 20.1 s after the second message. A single selfReady:1 shows that the first time-out was
    // replaced and not added to.
    seconds(5.1);
    EXPECT_EQ(listener.log, (std::vector<std::string>{"selfReady:0", "selfReady:0", "selfReady:1"}));
}

TEST_F(PeerChannelTest, StopReadyTimerCancelsTheTimeOut) {
    module->selfReady();
    module->stopReadyTimer();
    module->stopReadyTimer();
    seconds(21);
    EXPECT_EQ(listener.log, (std::vector<std::string>{"selfReady:0"}));
}

// Without a listener the message goes out but no flag is set. Without a connection nothing goes
// out, and the listener hears neither success nor failure.
TEST_F(PeerChannelTest, ReadyWithoutListenerOrRefusedSetsNothing) {
    module->setGameServerLiserner(nullptr);
    module->selfReady();
    EXPECT_EQ(takeSent(), (std::vector<std::string>{kReadyBytes}));
    EXPECT_EQ(module->getReadyFlags(), 0);

    module->setGameServerLiserner(&listener);
    kxnet_test_set_connected(0);
    module->selfReady();
    module->sendGameServerMsgToPeer("lost");
    EXPECT_TRUE(takeSent().empty());
    EXPECT_EQ(module->getReadyFlags(), 0);
    // Long enough for a time-out from either `selfReady` call to show itself, had one been
    // started.
    seconds(21);
    EXPECT_TRUE(listener.log.empty());
}

}  // namespace
}  // namespace coretest
