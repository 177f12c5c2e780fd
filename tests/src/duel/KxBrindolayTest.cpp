// The duel controller in the whole duel scene: the result exchange with a fake
// peer, the simulated opponent, the warning near the goal and a replayed duel.
#include <cstdint>
#include <functional>
#include <tuple>

#include "src/duel/KxSimPlayer.h"
#include "tests/src/duel/DuelFixture.h"

namespace duel_test {
namespace {

// ---------------------------------------------------------------- result exchange

struct ExchangeCase {
    // Also becomes the name of the test, so it must be unique and made of letters and digits.
    const char* name;
    // Given in the table as plain numbers, -1 practice, 0 recorded and 1 live, because the
    // constants of DuelTest are protected and out of reach at namespace scope.
    int kind;
    bool peerAtStart;
    // Plays from the start of play to the moment both results are known.
    std::function<void(class ResultExchangeTest&)> play;
    // Seen from the own side: 2 is a win, 1 a tie and 0 a loss.
    int result;
    // Kind 11 reports the own hearts and 12 carries a result, either a claim or an answer. The
    // order is compared too.
    std::vector<int> sent;  // "cleartype" of every duel message sent during play
};

// Googletest finds this by its name in the namespace of the type and prints the case name instead
// of the bytes of the struct.
void PrintTo(const ExchangeCase& c, std::ostream* os) { *os << c.name; }

// The plays in the table are lambdas outside the class, so the fixture's protected helpers are
// made public here with using declarations.
class ResultExchangeTest : public DuelTest, public ::testing::WithParamInterface<ExchangeCase> {
public:
    void reachGoal() { game->selfHeartsAdd(250); }
    // The state after an own claim: the own result is already set to a win but may still change to
    // a tie, and -1 says that the peer's result is not known yet.
    void expectWaiting() {
        EXPECT_TRUE(game->isWaitingPeerResult());
        EXPECT_EQ(game->getGameResult(), 2);
        EXPECT_EQ(game->getPeerResult(), -1);
    }
    using DuelTest::peerAnswers;
    using DuelTest::peerClaims;
    using DuelTest::peerLeaves;
    using DuelTest::peerSends;
    using DuelTest::steps;
    KxBrindolay* controller() { return game; }
    std::vector<engine::Value> played;
};

const ExchangeCase kExchangeCases[] = {
    {"ClaimAnswered",
     1,
     true,
     [](ResultExchangeTest& t) {
         // A claim sends win 0 and an answer win 2, because the number tells the receiver its own
         // result: "you lost" or "you won".
         t.reachGoal();
         t.expectWaiting();
         t.steps(180);
         t.peerAnswers();
     },
     2,
     {11, 12}},
    {"ClaimUnansweredWinsAfterExactly600Frames",
     1,
     true,
     [](ResultExchangeTest& t) {
         t.reachGoal();
         // The wait lasts 600 frames, ten seconds. One frame before its end nothing may be
         // decided.
         t.steps(599);
         t.expectWaiting();
         t.steps(1);
         EXPECT_FALSE(t.controller()->isWaitingPeerResult());
     },
     2,
     {11, 12}},
    {"BothClaimsLostBothWinAndALateClaimIsIgnored",
     1,
     true,
     [](ResultExchangeTest& t) {
         t.reachGoal();
         t.steps(600);
         EXPECT_EQ(t.controller()->getGameResult(), 2);
         // The wait has already settled the duel as a win, so this claim must not turn it into a
         // tie, as it would have done during the wait.
         t.peerClaims();
     },
     2,
     {11, 12}},
    {"CrossedClaimsAreEven",
     1,
     true,
     [](ResultExchangeTest& t) {
         t.reachGoal();
         // Both sides say "you lost" before hearing from each other, and neither claim can be
         // preferred: the duel is a tie.
         t.peerClaims();
     },
     1,
     {11, 12}},
    {"PeerClaimsFirstIsAnsweredOnceAndLaterMessagesChangeNothing",
     1,
     true,
     [](ResultExchangeTest& t) {
         t.peerSends(KxGameLayer::duelStatusMessage(0, 251));
         // The first claim settles the duel as a loss and is answered with one message of kind 12.
         // The second claim, the answer and even the own goal then change nothing, and the hearts
         // added last are not reported either.
         t.peerClaims();
         t.peerClaims();
         t.peerAnswers();
         t.controller()->selfHeartsAdd(250);
     },
     0,
     {12}},
    {"PeerLeavesWhilePlayingTheGoalWinsAtOnce",
     1,
     true,
     [](ResultExchangeTest& t) {
         // These 40 hearts give the one message in this case. Once the peer has gone, the goal is
         // neither reported nor claimed, as nobody is left to answer.
         t.controller()->selfHeartsAdd(40);
         t.peerLeaves();
         t.reachGoal();
     },
     2,
     {11}},
    {"PeerLeavesWhileWaitingTheWaitStillWins",
     1,
     true,
     [](ResultExchangeTest& t) {
         t.reachGoal();
         t.steps(60);
         t.peerLeaves();
         // 60 + 539 = 599 frames since the claim: the peer's leaving neither shortens the wait nor
         // starts it again.
         t.steps(539);
         t.expectWaiting();
         t.steps(1);
     },
     2,
     {11, 12}},
    {"PeerLeftBeforeTheStartTheGoalWinsAtOnce", 1, false, [](ResultExchangeTest& t) { t.reachGoal(); }, 2, {}},
    {"RecordedOpponentGoalWins", 0, false, [](ResultExchangeTest& t) { t.reachGoal(); }, 2, {}},
    {"PracticeGoalWins", -1, false, [](ResultExchangeTest& t) { t.reachGoal(); }, 2, {}},
    {"PracticeSimulatedOpponentWins", -1, false, [](ResultExchangeTest& t) { t.steps(64 * 60); }, 0, {}},
};

TEST_P(ResultExchangeTest, AppliesTheResultOnceAndShowsItsNumbers) {
    const ExchangeCase& c = GetParam();
    // Starting values that are not zero let each outcome be told apart: the streak of 5 goes to 6
    // on a win, to 0 on a loss and stays 5 on a tie.
    own().gold = 100;
    own().curStraight = 5;
    own().total = 9;
    if (c.peerAtStart) connectPeer();
    startDuel(c.kind, 0, 6);
    countdown();
    ASSERT_TRUE(game->isPlaying());
    c.play(*this);
    EXPECT_EQ(sentKinds(sentDuel()), c.sent);
    ASSERT_FALSE(game->isPlaying());
    ASSERT_EQ(game->getGameResult(), c.result);
    // The peer's result is kept from the own point of view, so both values agree once the duel is
    // settled.
    ASSERT_EQ(game->getPeerResult(), c.result);

    // Board clean-up and the closing dash, then the overlay.
    seconds(3.7);
    // The clean step comes twice, after the board clean-up and again after the closing dash; the
    // result must be applied for only one of them.
    EXPECT_EQ(game->getCleanCount(), 2);
    ASSERT_EQ(game->getResultsApplied(), 1);
    KxEndLayer* end = overlay();
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->getResult(), c.result);
    seconds(1.0);
    const int gained = own().gold - 100;
    EXPECT_EQ(end->shownCoins(), gained);
    EXPECT_EQ(gained, c.result == 2 ? 7 : c.result == 0 ? 2 : 3);
    EXPECT_EQ(end->shownGames(), 10);
    EXPECT_EQ(own().total, 10);
    EXPECT_EQ(end->shownStreak(), c.result == 2 ? 6 : c.result == 0 ? 0 : 5);
    int uploads = 0;
    for (const auto& call : server->calls)
        if (call.kind == "uploadScore") {
            ++uploads;
            EXPECT_EQ(call.win, c.result);
        }
    EXPECT_EQ(uploads, 1);
    const auto history = KxRecordMgr::getInstance()->getRecordArr();
    if (c.kind == kPractice) {
        EXPECT_TRUE(history.empty());
    } else {
        ASSERT_EQ(history.size(), 1u);
        EXPECT_EQ(history[0]->isWin, c.result);
    }

    // Five seconds later a new lobby; no more duel message was sent and nothing applied.
    seconds(5.0);
    steps(1);
    EXPECT_TRUE(lobbyShown());
    // The messages of the play were taken out above, so this sees what was sent from the end of
    // the duel up to the lobby. Kinds outside 11 to 13 are allowed.
    for (int kind : sentKinds(sentDuel())) EXPECT_TRUE(kind < 11 || kind > 13) << kind;
    EXPECT_EQ(own().total, 10);
}

INSTANTIATE_TEST_SUITE_P(Rows, ResultExchangeTest, ::testing::ValuesIn(kExchangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

using ControllerTest = DuelTest;

TEST_F(ControllerTest, TheDashWaitsForTheAnswerAndTheOwnRunnerDashesOnATie) {
    connectPeer();
    startDuel(kLive);
    countdown();
    game->selfHeartsAdd(250);
    seconds(1.2);
    // The board is cleaned while the peer's result is still open, so the dash is held back; it
    // starts as soon as the claim arrives and makes the duel a tie.
    EXPECT_EQ(game->getCleanCount(), 1);
    EXPECT_FALSE(game->getRunnerLayer()->isEnded());
    peerClaims();
    EXPECT_TRUE(game->getRunnerLayer()->isEnded());
    seconds(2.5);
    EXPECT_EQ(game->getCleanCount(), 2);
    EXPECT_EQ(game->getRunnerLayer()->getSelfRunner()->getPosition(), engine::Vec2(720, 80));
    // A further clean call by hand must not apply the result, and so its coins, a second time.
    game->subLayerClean();
    EXPECT_EQ(game->getResultsApplied(), 1);
}

TEST_F(ControllerTest, AResultDuringTheCountdownStartsNothing) {
    connectPeer();
    // Character 5 has a skill, so a cooldown of 0 below means that its ring was never started, not
    // that there was none to start.
    startDuel(kLive, 5);
    peerClaims();
    EXPECT_EQ(game->getGameResult(), 0);
    countdown();
    EXPECT_EQ(game->getBar()->getCooldown(), 0);
    EXPECT_TRUE(game->getBar()->getTips().empty());
    // Longer than the five seconds between tips, so a tip timer started by mistake would show.
    seconds(6);
    EXPECT_TRUE(game->getBar()->getTips().empty());
    EXPECT_FALSE(game->isRobotRunning());
}

TEST_F(ControllerTest, UnexpectedResultValuesAreIgnoredAndTheWaitStillEnds) {
    connectPeer();
    startDuel(kLive);
    countdown();
    // While playing, only a claim, win 0, counts. 4294967296 is 2 to the power of 32 and would
    // turn into 0 if it were cut to 32 bits, ending the duel as a loss.
    for (const char* text :
         {"{\"cleartype\":12,\"win\":1}", "{\"cleartype\":12,\"win\":-7}", "{\"cleartype\":12,\"win\":4294967296}"})
        peerSends(text);
    EXPECT_TRUE(game->isPlaying());
    game->selfHeartsAdd(250);
    // While waiting, 0 and 2 both have a meaning. 4294967298 cut to 32 bits would be 2 and count
    // as an answer, giving a win; the tie expected at the end shows that it was passed over.
    for (const char* text : {"{\"cleartype\":12,\"win\":1}", "{\"cleartype\":12,\"win\":3}",
                             "{\"cleartype\":12,\"win\":4294967298}", "{\"cleartype\":12,\"win\":\"2\"}"})
        peerSends(text);
    // The last one reads as 0: a crossed claim.
    EXPECT_EQ(game->getGameResult(), 1);
}

TEST_F(ControllerTest, OnlyAnotherValueWhileWaitingLeavesTheTenSecondWaitInCharge) {
    connectPeer();
    startDuel(kLive);
    countdown();
    game->selfHeartsAdd(260);
    // A value without meaning must neither settle the duel nor stop the wait, so ten seconds later
    // the claim wins as if no message had come.
    peerSends("{\"cleartype\":12,\"win\":1}");
    EXPECT_TRUE(game->isWaitingPeerResult());
    seconds(10);
    EXPECT_EQ(game->getGameResult(), 2);
    EXPECT_EQ(game->getPeerResult(), 2);
}

// ---------------------------------------------------------------- simulated opponent

TEST(SimulatedOpponent, HeartsByCharacterGroupAndTheSecondOfTheGoal) {
    struct Case {
        // The goal second is the first one at which the running total reaches 250, so the checks
        // below look at it and at the second before.
        int character, rate, first, goalSecond;
    };
    for (const Case c : {Case{0, 2, 3, 84}, Case{2, 2, 3, 84}, Case{3, 1, 3, 79}, Case{5, 1, 3, 79}, Case{6, 0, 4, 63},
                         Case{7, 0, 4, 63}}) {
        const int rate = KxBrindolay::robotRate(c.character);
        EXPECT_EQ(rate, c.rate) << c.character;
        EXPECT_EQ(KxBrindolay::robotHearts(rate, 1), c.first);
        EXPECT_LT(KxBrindolay::robotHearts(rate, c.goalSecond - 1), 250) << c.character;
        EXPECT_GE(KxBrindolay::robotHearts(rate, c.goalSecond), 250) << c.character;
    }
    // Ten seconds give 32 and not ten times the first second's 3, so the total does not grow by
    // the same whole number each second.
    EXPECT_EQ(KxBrindolay::robotHearts(1, 10), 32);
}

TEST_F(ControllerTest, TheSimulatedOpponentWinsAtItsSecondInTheScene) {
    for (const auto& [character, goal] : {std::pair{0, 84}, std::pair{3, 79}, std::pair{6, 63}}) {
        startDuel(kPractice, 0, character);
        // Ends on the frame play starts, so that the whole seconds below fall on the opponent's
        // own seconds.
        for (int i = 0; i < 200 && !game->isRobotRunning(); ++i) steps(1);
        ASSERT_TRUE(game->isRobotRunning());
        seconds(1);
        EXPECT_EQ(game->getRunnerLayer()->getOtherHearts(), character == 6 ? 4 : 3);
        // With the second already run this reaches goal - 1, for example 1 + 82 = 83 of 84, where
        // the duel must still be open.
        seconds(goal - 2);
        EXPECT_TRUE(game->isPlaying()) << character;
        seconds(1);
        EXPECT_FALSE(game->isPlaying()) << character;
        EXPECT_EQ(game->getGameResult(), 0);
        EXPECT_EQ(game->getRunnerLayer()->getOtherHearts(), 250);
        EXPECT_FALSE(game->isRobotRunning());
    }
}

TEST_F(ControllerTest, ALiveDuelHasNoSimulatedOpponentEvenWhenThePeerLeft) {
    connectPeer();
    startDuel(kLive, 0, 6);
    peerLeaves();
    countdown();
    // Character 6 would have won after 63 s as a simulated opponent, so 70 s are enough to show
    // that nobody plays in place of the peer.
    seconds(70);
    EXPECT_FALSE(game->isRobotRunning());
    EXPECT_TRUE(game->isPlaying());
    EXPECT_EQ(game->getRunnerLayer()->getOtherHearts(), 0);
}

TEST_F(ControllerTest, TheWarningNearTheGoalComesOncePerDuel) {
    connectPeer();
    startDuel(kLive);
    countdown();
    peerSends(KxGameLayer::duelStatusMessage(0, 200));
    peerSends(KxGameLayer::duelStatusMessage(0, 250));
    // 200 is still too low for the warning, and 250 is the goal itself and no longer near it.
    EXPECT_FALSE(game->isPeerEndTipShown());
    // Three reports inside the range fill the three places of the tip box, while the picture over
    // the board is made once.
    for (int hearts : {220, 230, 240}) peerSends(KxGameLayer::duelStatusMessage(0, hearts));
    EXPECT_TRUE(game->isPeerEndTipShown());
    ASSERT_NE(game->getPeerEndTip(), nullptr);
    EXPECT_EQ(game->getPeerEndTip()->getParent(), game->getBoxLayer());
    const auto& tips = game->getBar()->getTips();
    ASSERT_EQ(tips.size(), 3u);
    for (const KxBarTip* tip : tips) EXPECT_EQ(tip->mText, "peerToWinTip");
    EXPECT_TRUE(game->getBar()->isPeerWarnShown());
    seconds(5);
    EXPECT_EQ(game->getPeerEndTip(), nullptr);
    // 245 is inside the range again, but the picture was already shown in this duel and has gone
    // after its five seconds, so it must stay away.
    peerSends(KxGameLayer::duelStatusMessage(0, 245));
    EXPECT_EQ(game->getPeerEndTip(), nullptr);
}

TEST_F(ControllerTest, OwnTotalPastTheGoalIsReportedBeforeTheClaim) {
    connectPeer();
    startDuel(kLive);
    countdown();
    game->selfHeartsAdd(249);
    EXPECT_EQ(game->getBar()->getTips().back()->mText, "selfToWinTip");
    sentDuel();
    // 249 + 5 = 254 is sent as it is, not cut to 250, and goes out before the claim, so the peer
    // knows the final hearts when it reads the result.
    game->selfHeartsAdd(5);
    const auto sent = sentDuel();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["hearts"].asInt(), 254);
    EXPECT_EQ(sent[1]["cleartype"].asInt(), 12);
    EXPECT_EQ(sent[1]["win"].asInt(), 0);
}

// ---------------------------------------------------------------- replay

class ReplayTest : public DuelTest {
protected:
    // Per frame: the board's colours with both heart counts.
    std::vector<std::uint64_t> play(std::uint64_t seed) {
        // Seeded before the scene is built, so that the deal and everything drawn after it come
        // from the same sequence.
        engine::Random::instance().seed(seed);
        startDuel(kPractice, 7, 3);
        KxSimPlayer* player = KxSimPlayer::create(game->getClearBox(), 0.3f);
        engine::Scene* scene = engine::Director::instance().getRunningScene();
        scene->addChild(player);
        std::vector<std::uint64_t> frames;
        // An upper limit only: the simulated opponent, character 3, is done after 79 s of play,
        // and the loop normally ends at the change of scene.
        for (int i = 0; i < 100 * 60; ++i) {
            // Character 7 is ready 20 s into play, so its skill can be used at this point and
            // becomes part of the replay.
            if (i == 40 * 60 && game->getBar()->isSkillReady()) tap(game->getBar()->getSkillButton());
            steps(1);
            // Must come before the reads below, since the player, the board and the runners belong
            // to the duel scene that has just been replaced.
            if (engine::Director::instance().getRunningScene() != scene) break;
            // Copied on every frame, so the last values of the duel remain when the scene is gone.
            moves = player->movesPlayed();
            hearts = game->getRunnerLayer()->getSelfHearts();
            int colours[kBoardCells];
            game->getClearBox()->colours(colours);
            std::uint64_t h = 1469598103934665603ull;
            // Folds in the cells one after the other, so the same colours in other places give
            // another number.
            for (int v : colours) h = (h ^ static_cast<std::uint64_t>(v)) * 1099511628211ull;
            // The two heart counts go to different bits; on the same bits, equal counts would
            // cancel each other out.
            h ^= static_cast<std::uint64_t>(game->getRunnerLayer()->getSelfHearts()) << 40;
            h ^= static_cast<std::uint64_t>(game->getRunnerLayer()->getOtherHearts()) << 20;
            frames.push_back(h);
        }
        return frames;
    }
    int moves = 0;
    int hearts = 0;
};

TEST_F(ReplayTest, APracticeDuelFromASeedReplaysFrameForFrame) {
    const auto first = play(99);
    EXPECT_TRUE(lobbyShown());
    // The simulated player played until one side reached the goal.
    EXPECT_GT(moves, 20);
    EXPECT_GT(hearts, 100);
    EXPECT_GT(first.size(), 30u * 60u);
    // Runs in the same process after a whole duel, so anything the first one left behind that
    // reaches the board or the hearts shows up as a difference.
    const auto second = play(99);
    // Checked first, as the loop reads both lists by the same index. The frame number in the
    // message points to where the two runs part.
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "frame " << i;
}

}  // namespace
}  // namespace duel_test
