// The lobby's match state machine over the real core module and the stand-in
// match server: one table of transitions, then the friend retry, the
// recorded opponent's timings and the animations.
#include <cstdint>
#include <functional>

#include "src/lobby/KxMatchFriendLayer.h"
#include "src/lobby/KxPerpareConnectVideoLayer.h"
#include "src/screens/KxAppCommentLayer.h"
#include "src/screens/KxClausePromptLayer.h"
#include "src/screens/KxMobileLoginScene.h"
#include "tests/src/lobby/match/LobbyMatchFixture.h"

namespace lobbytest {
namespace {

// Moves the lobby between idle, searching and matched by button presses, injected events and
// elapsed frames, then compares its status, button faces and outgoing traffic. A live match is
// status 2, while a recorded opponent that has been found leaves the status at 0 and is told apart
// by isBotMatch(). The situations below need a lobby that is already shown, and server scripts or
// recorded offers have to be in place before the press that uses them. Requests are read after
// settle(), so that a missing one means it was not sent.
class MatchStateTest : public LobbyTest {
public:
    // Situations a row starts from.
    void idle() {}
    // One handler serves three purposes by status: in idle it starts a search, during a search it
    // cancels it, and with an opponent it opens the disconnect box.
    void matching() { lobby->menuRandPressed(nullptr); }
    // Calls the lobby directly with a four-character code, leaving out the dialog.
    void friendMatching() { lobby->matchFirend("1234"); }
    void connected() {
        matching();
        connectTo("20");
    }
    // The offer comes before the press because the press decides between a live search and the
    // recording. With an offer present no search request goes out.
    void recordedSearch() {
        offerRecordedVideo();
        lobby->menuRandPressed(nullptr);
    }
    void recordedOpponent() {
        recordedSearch();
        // Ten seconds is the longest wait the lobby draws, so the opponent has been found whatever
        // the draw. Whether it is ready as well still depends on the draw, so rows using this
        // situation must not rely on that.
        seconds(10);
    }
    // Answers match requests with 503. The reply stays in force for later requests too, which the
    // friend retry test depends on.
    void failSearches() { match().script("POST", servers->match().matchPath(), standin::Script::reply(503, "down")); }
};

struct Row {
    const char* name;
    // A member pointer lets each row name its situation, and the loop applies it to the running
    // fixture.
    void (MatchStateTest::*from)();
    // The fixture and the lobby come in as arguments, so the lambdas in the table need no
    // captures.
    std::function<void(MatchStateTest&, KxMatchScene*)> event;
    // 0 is idle, 1 is searching and 2 is a live match.
    int status;
    // Already true while a recorded search is still running, not only once the opponent is found.
    bool bot;
    // The toggle's selected index: 0 in idle, 2 during a search and 1 with a live or recorded
    // opponent.
    int randomFace;
    // 1 with a live or recorded opponent, when a press offers to block instead of opening the
    // friend dialog.
    int friendFace;
    // Also true after a failed or cancelled search, when a practice duel can be started, but false
    // once an opponent has left.
    bool startEnabled;
    // Further checks of the row, after the event.
    std::function<void(MatchStateTest&, KxMatchScene*)> check;
};

TEST_F(MatchStateTest, TransitionTable) {
    using T = MatchStateTest;
    auto press = [](T&, KxMatchScene* l) { l->menuRandPressed(nullptr); };
    // Answer 0 confirms the box and 1 cancels it. With an opponent present this press opens the
    // disconnect box, so there is something to answer.
    auto confirm = [](T& t, KxMatchScene* l) {
        l->menuRandPressed(nullptr);
        t.answerBox(0);
    };
    // The same steps on the friend button, which asks about blocking when there is an opponent.
    auto block = [](T& t, KxMatchScene* l) {
        l->menuFRandPressed(nullptr);
        t.answerBox(0);
    };
    // The closing rows, from the late success on, deliver results that do not belong to the
    // current situation, such as a module failure while connected or a recorded video's end during
    // a live search. Each of them must leave the lobby as it was.
    const Row rows[] = {
        {"terms not accepted", &T::idle,
         [](T& t, KxMatchScene* l) {
             KxClearData::instance()->setIsAgreeClause(false);
             l->menuRandPressed(nullptr);
         },
         0, false, 0, 0, false,
         [](T& t, KxMatchScene*) {
             // The terms prompt opens in place of the search, so the server sees no request.
             EXPECT_NE(t.child<KxClausePromptLayer>(), nullptr);
             EXPECT_TRUE(t.servers->match().searches().empty());
         }},
        {"no power, not female", &T::idle,
         [](T&, KxMatchScene* l) {
             KxClearData::instance()->setPower(0);
             l->menuRandPressed(nullptr);
         },
         0, false, 0, 0, false, [](T& t, KxMatchScene*) { EXPECT_NE(t.messageBox(), nullptr); }},
        {"no power, female", &T::idle,
         [](T&, KxMatchScene* l) {
             KxUser self;
             self.userId = "30";
             // In this row sex 1 lifts the power check: the search starts with a power of 0, and
             // the check finds it still 0 instead of a negative number.
             self.sex = 1;
             KxClearData::instance()->setUserSelf(self);
             KxClearData::instance()->setPower(0);
             l->menuRandPressed(nullptr);
         },
         1, false, 2, 0, false, [](T& t, KxMatchScene*) { EXPECT_EQ(KxClearData::instance()->getPower(), 0); }},
        {"random search", &T::idle, press, 1, false, 2, 0, false,
         [](T& t, KxMatchScene* l) {
             t.settle();
             ASSERT_EQ(t.servers->match().searches().size(), 1u);
             // A random search sends an empty word, whereas a friend search carries the code
             // there.
             EXPECT_EQ(t.servers->match().searches()[0].word, "");
             EXPECT_FALSE(Peek::canQuit(l));
             EXPECT_NE(l->getChildByTag(KxMatchScene::kMatchCaptionTag), nullptr);
         }},
        {"recorded video offered", &T::idle,
         [](T& t, KxMatchScene* l) {
             t.offerRecordedVideo();
             l->menuRandPressed(nullptr);
         },
         1, true, 2, 0, false,
         [](T& t, KxMatchScene* l) {
             t.settle();
             EXPECT_TRUE(t.servers->match().searches().empty());
             // The recorded opponent is only scheduled at this point. Nothing has been found yet,
             // so the lobby still looks like one that is searching.
             EXPECT_TRUE(l->isBotFoundPending());
         }},
        {"friend dialog", &T::idle, [](T&, KxMatchScene* l) { l->menuFRandPressed(nullptr); }, 0, false, 0, 0, false,
         [](T& t, KxMatchScene* l) {
             EXPECT_NE(t.child<KxMatchFriendLayer>(), nullptr);
             EXPECT_TRUE(Peek::busy(l));
         }},
        {"friend code 1234", &T::idle, [](T&, KxMatchScene* l) { l->matchFirend("1234"); }, 1, false, 2, 0, false,
         [](T& t, KxMatchScene* l) {
             t.settle();
             ASSERT_EQ(t.servers->match().searches().size(), 1u);
             EXPECT_EQ(t.servers->match().searches()[0].word, "1234");
         }},
        {"friend code 123", &T::idle, [](T&, KxMatchScene* l) { l->matchFirend("123"); }, 0, false, 0, 0, false,
         [](T& t, KxMatchScene*) { EXPECT_TRUE(t.servers->match().searches().empty()); }},
        {"friend code 12345", &T::idle, [](T&, KxMatchScene* l) { l->matchFirend("12345"); }, 0, false, 0, 0, false,
         nullptr},
        {"cancel a search", &T::matching, press, 0, false, 0, 0, true,
         [](T& t, KxMatchScene* l) {
             EXPECT_TRUE(Peek::opponentPicture(l)->isVisible());
             EXPECT_TRUE(Peek::canQuit(l));
             EXPECT_EQ(l->getChildByTag(KxMatchScene::kMatchCaptionTag), nullptr);
         }},
        {"connected", &T::matching, [](T& t, KxMatchScene*) { t.connectTo("20"); }, 2, false, 1, 1, true,
         [](T& t, KxMatchScene* l) {
             // The comparison covers the order of the messages as well as their kinds.
             EXPECT_EQ(kinds(t.takeSent()), (std::vector<std::int64_t>{6, 9, 7}));
             EXPECT_EQ(KxClearData::instance()->getPower(), 4);
             // The match's length is measured from this value, which is why later tests lengthen a
             // match by moving the test clock.
             EXPECT_EQ(l->getMatchStartTime(), t.clock);
             EXPECT_TRUE(Peek::reportButton(l)->isVisible());
             EXPECT_NE(Peek::panel(l), nullptr);
             EXPECT_TRUE(t.bridge->has("setLisernPeerVideo 1"));
         }},
        {"random search fails", &T::idle,
         [](T& t, KxMatchScene* l) {
             // The script has to be set before the press, or the search could reach the server's
             // normal answer.
             t.failSearches();
             l->menuRandPressed(nullptr);
             t.settle();
         },
         0, false, 0, 0, true,
         [](T& t, KxMatchScene* l) {
             EXPECT_TRUE(Peek::opponentPicture(l)->isVisible());
             EXPECT_EQ(t.servers->match().searches().size(), 0u);  // refused by the script
             // Here searches() counts the request that was sent, while the server's own list above
             // holds only searches it took in.
             EXPECT_EQ(t.searches().size(), 1u);
         }},
        {"friend search fails and goes on", &T::friendMatching,
         [](T& t, KxMatchScene*) {
             t.failSearches();
             t.settle();
             // A little over the retry delay. The first settle() delivers the failure, this wait
             // lets the retry fall due, and the second settle() completes it, which makes two
             // requests.
             t.seconds(2.1);
             t.settle();
         },
         1, false, 2, 0, false,
         [](T& t, KxMatchScene* l) {
             EXPECT_EQ(t.searches().size(), 2u);
             EXPECT_EQ(l->getFriendCode(), "1234");
         }},
        {"cancel a recorded search", &T::recordedSearch, press, 0, false, 0, 0, true,
         [](T& t, KxMatchScene* l) {
             // Cancelling has to remove the scheduled find as well, or the recording would start
             // playing in an idle lobby.
             EXPECT_FALSE(l->isBotFoundPending());
             EXPECT_TRUE(t.servers->match().searches().empty());
             EXPECT_FALSE(t.bridge->has("playBotVideo"));
         }},
        {"recorded opponent found", &T::recordedSearch, [](T& t, KxMatchScene*) { t.seconds(10); }, 0, true, 1, 1, true,
         [](T& t, KxMatchScene* l) {
             EXPECT_TRUE(t.bridge->has("playBotVideo http://videos.test/rec.mp4"));
             EXPECT_EQ(KxClearData::instance()->getPeerMask(), 2);
             // A recorded opponent has no user to report, so the button that a live match shows
             // stays hidden.
             EXPECT_FALSE(Peek::reportButton(l)->isVisible());
             EXPECT_EQ(KxUserAddressData::getInstance()->getPeerAddress().userName, "Rec");
         }},
        {"disconnect confirmed", &T::connected, confirm, 0, false, 0, 0, false,
         [](T& t, KxMatchScene*) {
             EXPECT_TRUE(t.bridge->has("gameHangup 20"));
             // Hanging up on the bridge is not enough: the module must forget the peer too, or it
             // would still count as connected.
             EXPECT_FALSE(t.module->hasPeer());
         }},
        {"disconnect cancelled", &T::connected,
         [](T& t, KxMatchScene* l) {
             l->menuRandPressed(nullptr);
             t.answerBox(1);
         },
         2, false, 1, 1, true, nullptr},
        {"block confirmed", &T::connected, block, 0, false, 0, 0, false,
         [](T& t, KxMatchScene*) {
             t.settle();
             const auto blocks = t.game().requests("POST", "/api/user/conversation/add");
             ASSERT_EQ(blocks.size(), 1u);
             EXPECT_EQ(blocks[0].param("entity_id"), "20");
             EXPECT_FALSE(t.module->hasPeer());
         }},
        {"opponent hangs up", &T::connected, [](T& t, KxMatchScene*) { t.event(GameCallOver); }, 0, false, 0, 0, false,
         [](T& t, KxMatchScene* l) {
             EXPECT_TRUE(Peek::disconnectTip(l)->isVisible());
             // The tip stays for three seconds, and the extra tenth steps past its end.
             t.seconds(3.1);
             EXPECT_FALSE(Peek::disconnectTip(l)->isVisible());
         }},
        {"report", &T::connected, [](T&, KxMatchScene* l) { l->reportLayerQuit(0, "rude"); }, 0, false, 0, 0, false,
         [](T& t, KxMatchScene*) {
             EXPECT_EQ(kinds(t.takeSent()).back(), 5);
             t.settle();
             const auto reports = t.game().requests("GET", "/api/game/report_offence");
             ASSERT_EQ(reports.size(), 1u);
             // The report names the opponent of the match that it ends, so the id must still be
             // known when the request is built.
             EXPECT_EQ(reports[0].param("uid"), "20");
             EXPECT_EQ(reports[0].param("desc"), "rude");
         }},
        {"report cancelled", &T::connected, [](T&, KxMatchScene* l) { l->reportLayerQuit(-1, ""); }, 2, false, 1, 1,
         true, nullptr},
        {"recorded: disconnect", &T::recordedOpponent, confirm, 0, false, 0, 0, false,
         [](T& t, KxMatchScene*) {
             EXPECT_TRUE(t.bridge->has("stopBotVideo"));
             // No call exists with a recorded opponent, so only the video is stopped.
             EXPECT_FALSE(t.bridge->has("gameHangup"));
         }},
        {"recorded: block", &T::recordedOpponent, block, 0, false, 0, 0, false,
         [](T& t, KxMatchScene*) {
             // Settling first gives a block request time to arrive, so the empty list below means
             // something.
             t.settle();
             EXPECT_TRUE(t.game().requests("POST", "/api/user/conversation/add").empty());
             EXPECT_TRUE(t.bridge->has("stopBotVideo"));
         }},
        {"recorded video ends", &T::recordedOpponent, [](T& t, KxMatchScene*) { t.event(BotVideoDidEnd); }, 0, false, 0,
         0, false, [](T& t, KxMatchScene* l) { EXPECT_TRUE(Peek::disconnectTip(l)->isVisible()); }},
        {"late success in idle", &T::idle, [](T&, KxMatchScene* l) { l->onMatchUserResult(0, ""); }, 0, false, 0, 0,
         false, nullptr},
        {"late failure while connected", &T::connected, [](T&, KxMatchScene* l) { l->onMatchUserResult(1, ""); }, 2,
         false, 1, 1, true, nullptr},
        {"module result during a recorded search", &T::recordedSearch,
         [](T&, KxMatchScene* l) { l->onMatchUserResult(1, ""); }, 1, true, 2, 0, false,
         [](T&, KxMatchScene* l) { EXPECT_NE(l->getChildByTag(KxMatchScene::kMatchCaptionTag), nullptr); }},
        {"recorded video end while matching live", &T::matching, [](T& t, KxMatchScene*) { t.event(BotVideoDidEnd); },
         1, false, 2, 0, false, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        showLobby();
        ASSERT_NE(lobby, nullptr);
        (this->*row.from)();
        // Drops what the starting situation itself sent, so that the checks see only the traffic
        // caused by the row's event.
        bridge->take();
        takeSent();
        row.event(*this, lobby);
        // The shared columns are compared before the row's own check, because some checks let time
        // pass and the lobby may move on.
        EXPECT_EQ(Peek::status(lobby), row.status);
        EXPECT_EQ(lobby->isBotMatch(), row.bot);
        EXPECT_EQ(static_cast<int>(Peek::random(lobby)->getSelectedIndex()), row.randomFace);
        EXPECT_EQ(static_cast<int>(Peek::friendButton(lobby)->getSelectedIndex()), row.friendFace);
        EXPECT_EQ(Peek::start(lobby)->isEnabled(), row.startEnabled);
        if (row.check) row.check(*this, lobby);
        // The next row starts from a fresh lobby and module.
        TearDown();
        SetUp();
    }
}

TEST_F(MatchStateTest, AKickInEachSituationLogsOutAndShowsTheKickTip) {
    void (MatchStateTest::*situations[])() = {&MatchStateTest::idle, &MatchStateTest::matching,
                                              &MatchStateTest::connected, &MatchStateTest::recordedOpponent};
    for (auto from : situations) {
        showLobby();
        (this->*from)();
        // Read before the kick, which ends the call. A hang-up is expected exactly when there was
        // a live peer.
        const bool live = module->hasPeer();
        bridge->take();
        event(MessageServerKick);
        EXPECT_EQ(bridge->has("gameHangup"), live);
        EXPECT_TRUE(bridge->has("mediaRelease"));
        // The new scene takes over on the next frame, so the running scene is read after it.
        frames(1);
        engine::Scene* scene = engine::Director::instance().getRunningScene();
        ASSERT_NE(scene, nullptr);
        bool login = false, box = false;
        for (engine::Node* c : scene->getChildren()) {
            login |= dynamic_cast<KxMobileLoginScene*>(c) != nullptr;
            // The tip has to be a child of the new scene, since one left on the lobby would vanish
            // with it.
            box |= dynamic_cast<KxMessageBox*>(c) != nullptr;
        }
        EXPECT_TRUE(login);
        EXPECT_TRUE(box);
        TearDown();
        SetUp();
    }
}

TEST_F(MatchStateTest, FriendRetriesAreSpacedAndStopAtCancel) {
    showLobby();
    failSearches();
    lobby->matchFirend("4321");
    // 600 frames are ten simulated seconds. Waiting for the HTTP client before each frame keeps
    // real network time from stretching the gaps between attempts.
    for (int i = 0; i < 600; ++i) {
        engine::HttpClient::shared().waitUntilIdle(std::chrono::seconds(20));
        frames(1);
    }
    const std::size_t inTenSeconds = searches().size();
    // With about two seconds between attempts they fall near 0, 2, 4, 6 and 8 seconds, which makes
    // five. A sixth may just fit in at the end.
    EXPECT_LE(inTenSeconds, 6u);
    EXPECT_GE(inTenSeconds, 5u);
    for (const auto& s : searches()) EXPECT_EQ(s.param("word"), "4321");
    lobby->menuRandPressed(nullptr);  // cancel
    EXPECT_EQ(Peek::status(lobby), 0);
    EXPECT_EQ(lobby->getFriendCode(), "");
    // Five more seconds cover at least two retry periods, so a retry that survived the cancel
    // would raise the count.
    for (int i = 0; i < 300; ++i) {
        engine::HttpClient::shared().waitUntilIdle(std::chrono::seconds(20));
        frames(1);
    }
    EXPECT_EQ(searches().size(), inTenSeconds);
}

TEST_F(MatchStateTest, ARecordedOpponentAppearsAfterThreeToTenSecondsAndIsReadyOneToThreeLater) {
    // Several fixed seeds give different waits while each run stays repeatable.
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(seed);
        showLobby();
        // Seeding after the lobby is built keeps any numbers drawn during construction from
        // shifting the draws under test.
        engine::Random::instance().seed(seed);
        offerRecordedVideo();
        lobby->menuRandPressed(nullptr);
        int found = 0;
        // A found recorded opponent takes the status from 1 to 0 and ends the loop. The limit of
        // 11 seconds ends it when nothing is found.
        while (Peek::status(lobby) == 1 && found < 60 * 11) {
            frames(1);
            ++found;
        }
        EXPECT_EQ(found % 60, 0) << found;  // whole seconds
        EXPECT_GE(found, 3 * 60);
        EXPECT_LE(found, 10 * 60);
        EXPECT_TRUE(lobby->isBotMatch());
        int ready = 0;
        // The limit lies one second above the longest allowed wait, so an opponent that never
        // becomes ready fails the range check instead of hanging the test.
        while (!lobby->isPeerReady() && ready < 60 * 4) {
            frames(1);
            ++ready;
        }
        EXPECT_EQ(ready % 30, 0) << ready;  // half seconds
        EXPECT_GE(ready, 60);
        EXPECT_LE(ready, 3 * 60);
        EXPECT_TRUE(Peek::peerBadge(lobby)->isVisible());
        TearDown();
        SetUp();
    }
}

// The configuration's mask (outside input) shows as mask + 1 among the four
// masks, whatever its value (the largest one once overflowed, under UBSan).
TEST_F(MatchStateTest, ARecordedOpponentsConfiguredMaskIsOneOfTheFour) {
    // The result wraps within 0 to 3 for negative values too. For example, 3 gives 4, which wraps
    // to 0, and -1 gives 0. INT32_MAX leaves 3 when divided by 4 and so also gives 0, while
    // INT32_MIN is a multiple of 4 and gives 1.
    struct Case {
        std::int32_t configured;
        int shown;
    } cases[] = {{0, 1}, {2, 3}, {3, 0}, {-1, 0}, {INT32_MAX, 0}, {INT32_MIN, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configured);
        showLobby();
        offerRecordedVideo();
        // Set after the offer, which supplies videos[0], and before the press that starts the
        // recorded search.
        KxAdsConfig::getInstance()->getBotConfig().videos[0].mask = c.configured;
        lobby->menuRandPressed(nullptr);
        seconds(10);
        ASSERT_TRUE(lobby->isBotMatch());
        EXPECT_EQ(KxClearData::instance()->getPeerMask(), c.shown);
        TearDown();
        SetUp();
    }
}

TEST_F(MatchStateTest, ALongMatchIsCountedUpToTheInterstitialFrequency) {
    // The first two rows fix the limit: 30 seconds do not count and 31 do. In the third the
    // counter already equals the frequency of 5 and stays there. In the last a frequency of 0
    // leaves the counter at 0, and the long match brings up the rating prompt.
    struct Case {
        int seconds;
        int timesBefore;
        int frequency;
        int timesAfter;
        bool prompt;
    } cases[] = {
        {30, 0, 5, 0, false},
        {31, 0, 5, 1, false},
        {31, 5, 5, 5, false},
        {180, 0, 0, 0, true},  // counted but no interstitial: the rating prompt
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        showLobby();
        KxAdsConfig::getInstance()->getInterstitialConfig().frequent = c.frequency;
        KxClearData::instance()->setMatchTimes(c.timesBefore);
        connected();
        // Only the clock moves. The length is the clock minus the stored start time, so no frames
        // need to run.
        clock += c.seconds;
        lobby->menuRandPressed(nullptr);
        answerBox(0);
        EXPECT_EQ(KxClearData::instance()->getMatchTimes(), c.timesAfter);
        EXPECT_EQ(child<KxAppCommentLayer>() != nullptr, c.prompt);
        TearDown();
        SetUp();
    }
}

TEST_F(MatchStateTest, ALobbyBuiltConnectedCountsItsDisconnectAsALongMatch) {
    KxUser peer;
    peer.userId = "20";
    // The peer is set before the lobby is built, so the lobby starts out connected without having
    // seen the match begin.
    module->testSetPeer(peer);
    KxAdsConfig::getInstance()->getInterstitialConfig().frequent = 3;
    showLobby();
    ASSERT_EQ(Peek::status(lobby), 2);
    // With a start time of 0 the length comes out as the whole clock value, far beyond 30 seconds.
    // That is why the disconnect below counts and the rating prompt appears.
    EXPECT_EQ(lobby->getMatchStartTime(), 0);
    lobby->menuRandPressed(nullptr);
    answerBox(0);
    EXPECT_EQ(Peek::status(lobby), 0);
    EXPECT_EQ(KxClearData::instance()->getMatchTimes(), 1);
    EXPECT_NE(child<KxAppCommentLayer>(), nullptr);  // no interstitial was shown
}

TEST_F(MatchStateTest, DotsStepEveryHalfSecondAndStopWithTheFirstFrame) {
    showLobby();
    matching();
    // The two sets of dots take turns: a search shows the first, the connection swaps it for the
    // second, and the opponent's first video data clears that along with the panel.
    ASSERT_EQ(Peek::matchDots(lobby), 3u);
    connectTo("20");
    EXPECT_EQ(Peek::matchDots(lobby), 0u);
    ASSERT_EQ(Peek::videoWaitDots(lobby), 3u);
    ASSERT_NE(Peek::panel(lobby), nullptr);
    event(PeerVideoDataComing);
    EXPECT_EQ(Peek::videoWaitDots(lobby), 0u);
    EXPECT_EQ(Peek::panel(lobby), nullptr);
}

TEST_F(MatchStateTest, ABlockAnsweredAfterTheOpponentLeftBlocksTheOpponentOfTheBox) {
    showLobby();
    connected();
    lobby->menuFRandPressed(nullptr);
    // From here the lobby has no opponent, so the block below can only use the id kept from when
    // the box was opened.
    event(GameCallOver);  // the opponent leaves while the box is open
    EXPECT_EQ(Peek::status(lobby), 0);
    answerBox(0);
    settle();
    const auto blocks = game().requests("POST", "/api/user/conversation/add");
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].param("entity_id"), "20");
    EXPECT_EQ(Peek::status(lobby), 0);
}

TEST_F(MatchStateTest, ADisconnectAnsweredAfterTheOpponentLeftDoesNothing) {
    showLobby();
    connected();
    lobby->menuRandPressed(nullptr);
    event(GameCallOver);
    // Clears the calls made when the opponent left, so anything recorded later comes from the
    // answer to the box.
    bridge->take();
    // Makes the match long enough for the rating prompt. Its absence then shows that the answer
    // was ignored, not that the match was too short.
    clock += 200;
    answerBox(0);
    EXPECT_TRUE(bridge->calls.empty());
    EXPECT_EQ(child<KxAppCommentLayer>(), nullptr);
}

TEST_F(MatchStateTest, TheRandomButtonHidesOnlyInIdle) {
    struct Case {
        bool on;
        // -1 excludes nobody, while 0 matches this lobby's own user and hides the button.
        int excludedGender;
        const char* excludedCountry;
        bool visible;
    } cases[] = {{true, -1, "", true}, {false, -1, "", false}, {true, 0, "", false}, {true, -1, "CN", false}};
    for (const Case& c : cases) {
        KxRandomBtnConfig& config = KxAdsConfig::getInstance()->getRandomBtnConfig();
        config.on = c.on;
        config.gender = c.excludedGender;
        config.countries = {c.excludedCountry};
        KxUserAddressData::getInstance()->getSelfAddress().country = "CN";
        showLobby();
        lobby->setRandomMenuIndex(0);
        EXPECT_EQ(Peek::random(lobby)->isVisible(), c.visible);
        // During a search the same button cancels, so it has to show even where the configuration
        // hides it in idle.
        lobby->setRandomMenuIndex(2);
        EXPECT_TRUE(Peek::random(lobby)->isVisible());
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace lobbytest
