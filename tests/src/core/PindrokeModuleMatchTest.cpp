/*
 * Drives the module's random match from search to hang-up and checks what it asks of the shell
 * (`bridge`) and what it reports to its listener. `matchPlayer` makes a fresh sequence and sends a
 * request. A SystemMessage notice naming that sequence sets the opponent, and the user ids then
 * decide which side places the call. Game call events move the call state between 0 (no call), 1
 * (calling) and 2 (accepted), while time-outs end a search, a call set-up or a held call. The
 * paired tests at the end replace the hand-made notices with ones from a pairing server.
 */
#include <cctype>

#include "engine/base/Random.h"
#include "netlib/kxnetwork.h"
#include "netlib/kxnetwork_test.h"
#include "servers/MatchPairing.h"
#include "src/data/KxLocalUserData.h"
#include "tests/src/core/MatchFixture.h"

namespace {

using coretest::ModuleTest;
using Calls = std::vector<std::string>;

// The call type the tests treat as this game's own. An opponent's incoming call is accepted with
// this type or with 0, while types 4 and 5 are turned down.
constexpr int kAppId = 3100;

class MatchTest : public ModuleTest {
protected:
    // A search that the notice from this opponent answers.
    void matchWith(const std::string& opponent) {
        // The search must come first, because it makes the sequence that the notice has to quote.
        // The own id goes in as the "from" side, so the own sequence goes under from_seq.
        module->matchPlayer("");
        event(SystemMessage, notice(module->getUid(), opponent, module->getFromSeq(), "theirs"));
    }
    // Builds the text the bridge log is compared with, for example "gameCallup 10 3100" for a call
    // to user 10 with the default type.
    std::string call(const char* what, const std::string& id, int type = kAppId) {
        return std::string(what) + " " + id + " " + std::to_string(type);
    }
};

// Seeds the generator, takes an id, seeds it again with the same value and repeats the draws by
// hand. The two texts agree only if `get_uuid` makes the same 17 draws in the same order: one for
// each of 16 bytes and an extra one for byte 8.
TEST(SequenceId, HasTheFormatAndFollowsTheLrand48Stream) {
    for (std::uint64_t seed : {1u, 7u, 2024u}) {
        engine::Random::instance().seed(seed);
        const std::string id = PindrokeModule::get_uuid();
        // The same draws, in the same order, by hand.
        engine::Random::instance().seed(seed);
        std::string expected;
        for (int i = 0; i < 16; ++i) {
            // The remainder runs from 0 to 254, so a plain pair goes up to "fe" and is never "ff".
            // It also fits in two digits, which is all that `pair` can hold beside its terminator.
            long d = engine::lrand48() % 255;
            char pair[3];
            if (i == 6) {
                // Byte 6 gives the text's characters 12 and 13: a fixed 4 and one digit from the
                // draw. With `% 15` that digit stops at e; a draw of 254, for instance, leaves 14.
                std::snprintf(pair, sizeof pair, "4%x", static_cast<unsigned>(d % 15));
            } else if (i == 8) {
                // This second draw has to follow the one for `d`. Swapping them would give both
                // digits of the pair other values, although the number of draws stayed the same.
                char high = "89ab"[engine::lrand48() % 4];
                std::snprintf(pair, sizeof pair, "%c%x", high, static_cast<unsigned>(d % 15));
            } else {
                std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned>(d));
            }
            expected += pair;
        }
        EXPECT_EQ(id, expected);
        ASSERT_EQ(id.size(), 32u);
        // The digits have to be lower case, since sequences are compared as text.
        for (char c : id) EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(c)) && !std::isupper(c)) << id;
        EXPECT_EQ(id[12], '4');
        EXPECT_NE(std::string("89ab").find(id[16]), std::string::npos) << id;
        EXPECT_NE(id[13], 'f');
        EXPECT_NE(id[17], 'f');
    }
}

// A missing leading zero would shorten an id only when a small byte is drawn, which a few ids
// might not show. Two hundred ids give 3200 bytes to catch it.
TEST(SequenceId, AByteOfZeroAndTheLargestDrawKeepTwoDigits) {
    // Every plain pair is two digits, so the length never varies.
    engine::Random::instance().seed(99);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(PindrokeModule::get_uuid().size(), 32u);
}

// The rule that picks the caller is a text comparison, not a numeric one, and it is strict. Two
// different ids therefore give one caller and one waiter, and equal ids give no caller.
TEST(CallerRule, ComparesUserIdsByteByByte) {
    struct Case {
        const char* own;
        const char* peer;
        bool ownCalls;
    } cases[] = {
        {"9", "10", true},        // '9' beats '1'
        {"10", "100", false},     // the longer text wins over its prefix
        {"100", "10", true},
        {"10", "10", false},
        {"\x80", "z", true},      // bytes compare unsigned
        {"", "1", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PindrokeModule::isGreaterUserId(c.own, c.peer), c.ownCalls) << c.own << " vs " << c.peer;
    }
}

TEST_F(MatchTest, TheGreaterIdCallsAndTheSmallerWaits) {
    setSelf("9");
    matchWith("10");
    EXPECT_EQ(bridge->take(), Calls{call("gameCallup", "10")});
    EXPECT_EQ(module->getCallState(), 1);

    // The own id changes while the call to "10" is still in state 1, so the next search has a call
    // to clean up. "10" is a prefix of "100" and therefore the smaller id, which leaves this side
    // waiting.
    setSelf("10");
    matchWith("100");
    // The new search hung up the first opponent; this side places no call.
    EXPECT_EQ(bridge->take(), Calls{call("gameHangup", "10")});
    EXPECT_EQ(module->getPeer().userId, "100");
    EXPECT_EQ(module->getCallState(), 0);
}

// The own sequence counts only on the side that carries the own id: from_seq when the user is
// "from", to_seq when the user is "to". In the third row the user is "from" but from_seq holds
// "other", so the notice is left alone even though to_seq holds the right value.
TEST_F(MatchTest, NoticesAreMatchedByFromAndByTo) {
    struct Case {
        const char* name;
        bool ownIsFrom;
        bool ownSeqOnOwnSide;
        const char* type;
        bool taken;
    } cases[] = {
        {"from with from_seq", true, true, "game_random_match", true},
        {"to with to_seq", false, true, "game_random_match", true},
        {"from but the sequence under to_seq", true, false, "game_random_match", false},
        {"to but the sequence under from_seq", false, false, "game_random_match", false},
        {"another message type", true, true, "game_friend_match", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        module->matchPlayer("");
        const std::string seq = module->getFromSeq();
        // `own` is the sequence placed beside the own id, whichever side of the notice that is.
        // `theirs` goes beside user 55.
        const std::string own = c.ownSeqOnOwnSide ? seq : "other";
        const std::string theirs = c.ownSeqOnOwnSide ? "other" : seq;
        const std::string text = c.ownIsFrom ? notice("10", "55", own, theirs, c.type)
                                             : notice("55", "10", theirs, own, c.type);
        event(SystemMessage, text);
        EXPECT_EQ(module->hasPeer(), c.taken);
        if (c.taken) {
            EXPECT_EQ(module->getPeer().userId, "55");
        }
        // Clears the opponent or the open search, so that one row's outcome can't carry over into
        // the next.
        module->cancelMatchPlayer();
    }
}

TEST_F(MatchTest, NoticesThatAreNotForThisSearchAreIgnored) {
    // No search under way.
    event(SystemMessage, notice("10", "55", "", "x"));
    EXPECT_FALSE(module->hasPeer());

    module->matchPlayer("");
    const std::string seq = module->getFromSeq();
    // The texts cover a wrong sequence, a right sequence between two other users, broken JSON, an
    // object without the needed fields and an array. None may set an opponent or end the search,
    // which the final notice then proves.
    for (const std::string& text :
         {notice("10", "55", "not-the-search", "x"), notice("31", "55", seq, seq), std::string("not json {"),
          std::string("{\"type\":\"game_random_match\"}"), std::string("[1,2]")}) {
        event(SystemMessage, text);
        EXPECT_FALSE(module->hasPeer()) << text;
    }
    // The search still runs and takes its own notice.
    event(SystemMessage, notice("10", "55", seq, "x"));
    EXPECT_TRUE(module->hasPeer());
    EXPECT_TRUE(listener.take().empty());
}

TEST_F(MatchTest, TheRequestCarriesTheOwnUserSequenceWordAndCondition) {
    EXPECT_EQ(PindrokeModule::matchCondition(1), "{\"sex\":0}");
    EXPECT_EQ(PindrokeModule::matchCondition(2), "{\"sex\":1}");
    EXPECT_EQ(PindrokeModule::matchCondition(3), "");

    // The stored setting is read when the search starts. The first request keeps the condition for
    // index 2 although index 3 is saved before the transfers settle.
    KxLocalUserData::saveMatchSetingIndex(2);
    module->matchPlayer("4821");
    const std::string firstSeq = module->getFromSeq();
    KxLocalUserData::saveMatchSetingIndex(3);
    module->matchPlayer("");
    const std::string secondSeq = module->getFromSeq();
    EXPECT_NE(secondSeq, firstSeq);
    settleRequests();
    // The two transfers may reach the server in either order.
    auto searches = matchServer.searches();
    ASSERT_EQ(searches.size(), 2u);
    if (searches[0].fromSeq != firstSeq) std::swap(searches[0], searches[1]);
    EXPECT_EQ(searches[0].from, "10");
    EXPECT_EQ(searches[0].fromSeq, firstSeq);
    EXPECT_EQ(searches[0].word, "4821");
    EXPECT_EQ(searches[0].condition, "{\"sex\":1}");
    EXPECT_EQ(searches[1].fromSeq, secondSeq);
    // Index 3 has an empty condition, and the request then leaves the field out instead of sending
    // it blank.
    EXPECT_FALSE(searches[1].hasCondition);
    // Starting a second search over the first is silent: the listener hears neither a cancel nor a
    // failure for the one replaced.
    EXPECT_TRUE(listener.take().empty());
}

TEST_F(MatchTest, ASearchEndsAfterThirtySecondsWithoutANotice) {
    module->matchPlayer("");
    seconds(29.5);
    EXPECT_TRUE(listener.heard.empty());
    seconds(1);
    EXPECT_EQ(listener.take(), Calls{"onMatchUserResult 1"});
    EXPECT_TRUE(module->getFromSeq().empty());
    // A time-out that repeated would report again within this minute. The cleared sequence also
    // means a late notice has nothing to match.
    seconds(60);
    EXPECT_TRUE(listener.heard.empty());
}

TEST_F(MatchTest, TheNoticeReplacesTheSearchTimeOutWithTheSetUpTimeOut) {
    setSelf("9");
    module->matchPlayer("");
    seconds(20);
    event(SystemMessage, notice("10", "9", "x", module->getFromSeq()));
    seconds(15);  // past the search's 30 s
    EXPECT_TRUE(listener.heard.empty());
    seconds(14.5);
    EXPECT_TRUE(listener.heard.empty());
    // Drops the earlier gameCallup from the log, so that the check below sees just what the
    // time-out caused.
    bridge->take();
    seconds(1);  // 30 s after the notice
    EXPECT_EQ(listener.take(), Calls{"onMatchUserResult 1"});
    // The calling side tells the shell to hang up, and may call again next time.
    EXPECT_EQ(bridge->take(), Calls{call("gameHangup", "10")});
    EXPECT_EQ(module->getCallState(), 0);
    EXPECT_FALSE(module->hasPeer());
    // A call state left at 1 would hold back this second gameCallup.
    matchWith("10");
    EXPECT_EQ(bridge->take(), Calls{call("gameCallup", "10")});
}

// Follows the calling side through states 1, 2 and back to 0. The listener hears
// onVideoCallStarting on the accept, result 0 once the video is connected, and onPeerQuit when the
// call ends.
TEST_F(MatchTest, AWholeCallFromSearchToHangUp) {
    setSelf("9");
    matchWith("10");
    EXPECT_EQ(bridge->take(), Calls{call("gameCallup", "10")});
    // A repeated notice asks the shell for no second call.
    event(SystemMessage, notice("9", "10", module->getFromSeq(), "x"));
    // The sequence stays valid after the first notice, so the repeat does match. What prevents a
    // second gameCallup is that this opponent's call is already under way.
    EXPECT_TRUE(bridge->take().empty());

    event(GameCallAccept);
    EXPECT_EQ(module->getCallState(), 2);
    EXPECT_EQ(listener.take(), Calls{"onVideoCallStarting"});
    event(GameCallAccept);  // only a calling side hears an accept
    EXPECT_TRUE(listener.heard.empty());

    event(GameCallSuccess);
    EXPECT_EQ(listener.take(), Calls{"onMatchUserResult 0"});
    EXPECT_TRUE(module->isVideoConnected());
    // Longer than either 30 s limit, so a search or set-up time-out still running would show up
    // here.
    seconds(40);  // no time-out is left
    EXPECT_TRUE(listener.heard.empty());

    event(GameCallOver);
    // The same GameCallOver event reports onMatchUserResult 1 when the video was never connected.
    // Here it was, so the listener hears that the peer quit.
    EXPECT_EQ(listener.take(), Calls{"onPeerQuit"});
    EXPECT_FALSE(module->hasPeer());
    EXPECT_TRUE(module->getFromSeq().empty());
    EXPECT_FALSE(module->isVideoConnected());
    EXPECT_EQ(module->getCallState(), 0);
}

// Disconnecting drops the opponent and the video flag and asks the shell to hang up, but leaves
// the sequence alone. GameCallOver, by contrast, clears the sequence too.
TEST_F(MatchTest, DisconnectingAConnectedPeerKeepsTheSequence) {
    setSelf("9");
    matchWith("10");
    event(GameCallSuccess);
    const std::string seq = module->getFromSeq();
    bridge->take();
    module->disconnectPeer();
    EXPECT_EQ(bridge->take(), Calls{call("gameHangup", "10")});
    EXPECT_FALSE(module->hasPeer());
    EXPECT_FALSE(module->isVideoConnected());
    EXPECT_EQ(module->getFromSeq(), seq);
}

TEST_F(MatchTest, ACallThatEndsBeforeTheVideoFailsTheMatch) {
    matchWith("5");  // "5" is greater than "10": the opponent calls
    event(GameCallIncoming, "5", kAppId);
    EXPECT_EQ(listener.take(), Calls{"onVideoCallStarting"});
    // A reject only returns the call state to 0. The match stays open, with its opponent, until
    // GameCallOver reports the failure.
    event(GameCallReject);
    EXPECT_EQ(module->getCallState(), 0);
    EXPECT_TRUE(listener.heard.empty());
    event(GameCallOver);
    EXPECT_EQ(listener.take(), Calls{"onMatchUserResult 1"});
    EXPECT_FALSE(module->hasPeer());
    // The failure has been reported once, and the set-up time-out must not report it a second
    // time.
    seconds(31);
    EXPECT_TRUE(listener.heard.empty());
}

// A recall doesn't follow the id rule: "10" is the smaller id here and would normally wait. State
// 1 is entered only when the shell answers true; after a refusal the state stays at 0.
TEST_F(MatchTest, RecallAsksTheShellAndCallsOnlyWhenItAgrees) {
    matchWith("5");
    module->gameRecall();
    EXPECT_EQ(bridge->take(), Calls{call("gameReCall", "5")});
    EXPECT_EQ(module->getCallState(), 1);
    event(GameCallReject);
    bridge->reCallAnswer = false;
    module->gameRecall();
    EXPECT_EQ(module->getCallState(), 0);
}

// With an opponent set, an incoming call is decided at once by caller and type. Both have to fit,
// and a rejected call leaves the state at 0, so the opponent's next call can still be accepted.
TEST_F(MatchTest, IncomingCallsWhileAnOpponentIsSet) {
    matchWith("5");
    event(GameCallIncoming, "77", kAppId);  // a stranger
    EXPECT_EQ(bridge->take(), Calls{call("rejectGameCall", "77")});
    event(GameCallIncoming, "5", 4);  // the opponent, another kind of call
    EXPECT_EQ(bridge->take(), Calls{call("rejectGameCall", "5", 4)});
    EXPECT_EQ(module->getCallState(), 0);
    event(GameCallIncoming, "5", 0);  // type 0 is this game's too
    EXPECT_EQ(bridge->take(), Calls{call("acceptGameCall", "5", 0)});
    EXPECT_EQ(module->getCallState(), 2);
    EXPECT_EQ(listener.take(), Calls{"onVideoCallStarting"});
}

// An opponent may ring before the notice arrives. The call is then held without an answer and
// taken as soon as the notice names its caller.
TEST_F(MatchTest, ACallHeldBeforeTheNoticeIsAcceptedWhenItComes) {
    module->matchPlayer("");
    event(GameCallIncoming, "5", kAppId);
    EXPECT_TRUE(bridge->calls.empty());
    seconds(2);
    event(SystemMessage, notice("5", "10", "x", module->getFromSeq()));
    EXPECT_EQ(bridge->take(), Calls{call("acceptGameCall", "5")});
    EXPECT_EQ(listener.take(), Calls{"onVideoCallStarting"});
    EXPECT_EQ(module->getCallState(), 2);
    // This runs to 12 s after the call came, well past the 5 s hold. A hold still running would
    // reject the caller who had just been accepted.
    seconds(10);  // the hold was stopped: no late rejection
    EXPECT_TRUE(bridge->calls.empty());
    EXPECT_EQ(module->getCallState(), 2);
}

// The notice names the held caller, but the type doesn't fit, so nothing happens at that moment.
// The hold runs on to its end: silent at 4.5 s, rejected by 5.1 s.
TEST_F(MatchTest, AHeldCallOfAnotherKindIsRejectedWhenTheHoldEnds) {
    module->matchPlayer("");
    event(GameCallIncoming, "5", 5);
    seconds(1);
    event(SystemMessage, notice("5", "10", "x", module->getFromSeq()));
    EXPECT_TRUE(bridge->calls.empty());
    seconds(3.5);
    EXPECT_TRUE(bridge->calls.empty());
    seconds(0.6);  // 5 s after the call came
    EXPECT_EQ(bridge->take(), Calls{call("rejectGameCall", "5", 5)});
    EXPECT_EQ(module->getCallState(), 0);
}

// A hold that ends with no opponent known sends nothing to the shell. Rejection at the end of a
// hold needs a notice to have set the opponent first, as in the test above.
TEST_F(MatchTest, AHeldCallWithoutANoticeIsForgottenSilently) {
    module->matchPlayer("");
    event(GameCallIncoming, "5", kAppId);
    seconds(5.5);
    EXPECT_TRUE(bridge->calls.empty());
    // The notice after the hold ended finds nothing to accept; the opponent calls anew.
    event(SystemMessage, notice("5", "10", "x", module->getFromSeq()));
    EXPECT_TRUE(bridge->calls.empty());
    EXPECT_TRUE(listener.heard.empty());
}

// One call is held at a time, and the newer one brings its own 5 s. The notice comes at 6 s, when
// the first hold would have ended at 5 s but the second lasts until 8 s. Had the first time-out
// survived, it would have ended the opponent's hold.
TEST_F(MatchTest, ASecondHeldCallReplacesTheFirstAndItsTimeOut) {
    module->matchPlayer("");
    event(GameCallIncoming, "77", kAppId);  // a stranger first
    seconds(3);
    event(GameCallIncoming, "5", kAppId);  // then the opponent
    seconds(3);                             // past the stranger's 5 s
    event(SystemMessage, notice("5", "10", "x", module->getFromSeq()));
    EXPECT_EQ(bridge->take(), Calls{call("acceptGameCall", "5")});
    EXPECT_EQ(module->getCallState(), 2);
}

// The holds would end at 5 s and 8 s, and the call is accepted at 4 s. Neither may fire
// afterwards, because a rejection would name the same caller "5".
TEST_F(MatchTest, TheSameCallerRingingTwiceIsNotRejectedAfterBeingAccepted) {
    module->matchPlayer("");
    event(GameCallIncoming, "5", kAppId);
    seconds(3);
    event(GameCallIncoming, "5", kAppId);
    seconds(1);
    event(SystemMessage, notice("5", "10", "x", module->getFromSeq()));
    EXPECT_EQ(bridge->take(), Calls{call("acceptGameCall", "5")});
    seconds(10);  // both holds are over
    EXPECT_TRUE(bridge->calls.empty());
    EXPECT_EQ(module->getCallState(), 2);
}

// The first call's hold is due at 5 s, after the second call from the same user was accepted at 1
// s. Accepting the newer call has to cancel that hold, or its rejection would go to the user now
// in the call.
TEST_F(MatchTest, AHeldCallOfAnotherKindDoesNotEndTheOpponentsAcceptedCall) {
    module->matchPlayer("");
    event(GameCallIncoming, "5", 5);
    seconds(1);
    event(SystemMessage, notice("5", "10", "x", module->getFromSeq()));
    EXPECT_TRUE(bridge->calls.empty());
    event(GameCallIncoming, "5", kAppId);  // the opponent calls again, of the game's kind
    EXPECT_EQ(bridge->take(), Calls{call("acceptGameCall", "5")});
    seconds(10);  // past the first call's hold
    EXPECT_TRUE(bridge->calls.empty());
    EXPECT_EQ(module->getCallState(), 2);
}

TEST_F(MatchTest, ACancelledSearchStillReportsItsRequestFailing) {
    standin::Script slowFailure = standin::Script::reply(500, "busy").once();
    // The long delay keeps the failure back until `releaseDelayed`, so that it can't arrive before
    // the cancel.
    slowFailure.delay = std::chrono::minutes(5);
    matchServer.http().script("POST", matchServer.matchPath(), slowFailure);
    module->matchPlayer("");
    // Cancelling before the request has reached the server would test a different path.
    ASSERT_TRUE(matchServer.http().waitForRequests(1, std::chrono::seconds(20)));
    module->cancelMatchPlayer();
    EXPECT_EQ(listener.take(), Calls{"onMatchCanceled"});
    EXPECT_TRUE(module->getFromSeq().empty());
    matchServer.http().releaseDelayed();
    settleRequests();
    // Cancelling clears the search but doesn't silence its request, so the listener hears a result
    // after onMatchCanceled. A caller must be ready for both, in this order.
    EXPECT_EQ(listener.take(), Calls{"onMatchUserResult 1"});
}

TEST_F(MatchTest, AFailedRequestEndsTheSearchOnce) {
    matchServer.http().script("POST", matchServer.matchPath(), standin::Script::reply(503).once());
    module->matchPlayer("");
    settleRequests();
    EXPECT_EQ(listener.take(), Calls{"onMatchUserResult 1"});
    seconds(31);  // its search time-out went with it
    EXPECT_TRUE(listener.heard.empty());
}

// Unlike a cancel, a new search does silence the request before it. The first failure must neither
// be reported nor end the second search.
TEST_F(MatchTest, TwoSearchesInARowHearOnlyTheSecondRequest) {
    standin::Script slowFailure = standin::Script::reply(500, "busy").once();
    slowFailure.delay = std::chrono::minutes(5);
    matchServer.http().script("POST", matchServer.matchPath(), slowFailure);
    module->matchPlayer("");
    const std::string firstSeq = module->getFromSeq();
    // The scripted failure serves one request. Waiting here makes sure the first search gets it
    // and the second gets the server's normal answer.
    ASSERT_TRUE(matchServer.http().waitForRequests(1, std::chrono::seconds(20)));
    module->matchPlayer("");
    ASSERT_TRUE(matchServer.http().waitForRequests(2, std::chrono::seconds(20)));
    matchServer.http().releaseDelayed();
    settleRequests();
    EXPECT_TRUE(listener.heard.empty());
    // Only the second search's notice is taken.
    event(SystemMessage, notice("10", "5", firstSeq, "x"));
    EXPECT_FALSE(module->hasPeer());
    event(SystemMessage, notice("10", "5", module->getFromSeq(), "x"));
    EXPECT_TRUE(module->hasPeer());
}

TEST_F(MatchTest, ANewSearchStopsTheReadyTimeOutOfTheLastMatch) {
    // The network library in test mode, so that the ready message is sent.
    struct TestLibrary {
        // The shutdown comes first so that test mode starts from a clean library state, and the
        // destructor undoes it however the test body is left.
        TestLibrary() {
            kxnet_shutdown();
            kxnet_test_mode(1);
            kxnet_test_set_connected(1);
        }
        ~TestLibrary() { kxnet_shutdown(); }
    } library;
    module->selfReady();
    EXPECT_EQ(listener.take(), Calls{"onSelfReady 0"});
    module->matchPlayer("");
    EXPECT_EQ(module->getReadyFlags(), 0);
    // Past the 20 s ready limit but short of the search's 30 s, so any report heard here could
    // come only from the last match.
    seconds(21);
    // The search times out later; the last match's ready time-out never reports.
    EXPECT_TRUE(listener.heard.empty());
}

// Runs a full match and a cancelled search with the listener removed. The module has to skip each
// report yet still do its own clean-up, as the missing opponent at the end shows.
TEST_F(MatchTest, NothingIsHeardWithoutAListener) {
    module->setGameServerLiserner(nullptr);
    matchWith("5");
    event(GameCallIncoming, "5", kAppId);
    event(GameCallSuccess);
    event(GameCallOver);
    module->matchPlayer("");
    module->cancelMatchPlayer();
    seconds(31);
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_FALSE(module->hasPeer());
}

}  // namespace

namespace {

// The search travels to the stand-in match server, which pairs it with
// another player's; the notice comes back as the shell would hand it over.
class PairedMatchTest : public MatchTest {
protected:
    // The base set-up runs first because the match server belongs to it. From then on, searches
    // that reach the server go into `pairing`.
    void SetUp() override {
        MatchTest::SetUp();
        matchServer.setSearchListener([this](const standin::MatchSearch& s) { pairing.onSearch(s); });
    }
    // The listener captures this object, so it is removed before the base tears down and before
    // `pairing` is destroyed.
    void TearDown() override {
        matchServer.setSearchListener(nullptr);
        MatchTest::TearDown();
    }
    // Puts user 10's search straight into the pairing, without a request. That is also the
    // fixture's default own id, so the tests call `setSelf("9")` first to keep the two players
    // apart.
    void otherPlayerSearches(const std::string& word = "") {
        standin::MatchSearch other;
        other.from = "10";
        other.fromSeq = "their-seq";
        other.word = word;
        pairing.onSearch(other);
    }

    std::vector<std::string> othersNotices;
    // The first function delivers a notice: the other player's is stored, while the module's own
    // goes into the bridge's event queue. The second gives a user's sex as used in the conditions,
    // 1 for user 10 and 0 for others.
    standin::MatchPairing pairing{
        [this](const std::string& user, const std::string& notice) {
            if (user != module->getUid()) {
                othersNotices.push_back(notice);
                return;
            }
            GameEvent e;
            e.type = SystemMessage;
            e.strArg1 = notice;
            bridge->addEvent(e);  // a server thread, as a shell thread would
        },
        [](const std::string& user) -> std::optional<int> { return user == "10" ? 1 : 0; }};
};

TEST_F(PairedMatchTest, TheServerPairsTheSearchAndTheGreaterIdCalls) {
    setSelf("9");
    otherPlayerSearches("4821");
    module->matchPlayer("4821");
    // The order matters: settling lets the server pair the search and queue the notice, and the
    // frame after it lets the module handle the event.
    settleRequests();
    frames(1);
    EXPECT_EQ(module->getPeer().userId, "10");
    EXPECT_EQ(bridge->take(), Calls{call("gameCallup", "10")});
    ASSERT_EQ(othersNotices.size(), 1u);
    EXPECT_NE(othersNotices[0].find(module->getFromSeq()), std::string::npos);
}

// Index 1 asks for {"sex":0}, while user 10 counts as 1, so no notice is sent. The module gives up
// after its 30 s, yet both searches are still waiting in the pairing.
TEST_F(PairedMatchTest, ASearchWhoseConditionNobodyMeetsTimesOut) {
    setSelf("9");
    KxLocalUserData::saveMatchSetingIndex(1);  // male partners only; the other player is female
    otherPlayerSearches();
    module->matchPlayer("");
    settleRequests();
    frames(1);
    EXPECT_FALSE(module->hasPeer());
    seconds(30);
    EXPECT_EQ(listener.take(), Calls{"onMatchUserResult 1"});
    EXPECT_EQ(pairing.waiting(), 2u);
}

}  // namespace
