// The race track: where the opponent heads for, how it walks the arc, the
// progress flag, the grass ring and the closing dash.
#include <climits>
#include <cstdint>

#include "tests/src/duel/DuelFixture.h"

namespace duel_test {
namespace {

TEST(RaceTrack, TheOpponentsTargetFollowsTheDifferenceWithinTheTrack) {
    struct Case {
        std::int64_t self, other;
        int x;
    };
    // The target is 320 plus other minus self, held between 40 and 600: 0 against 279 gives 599,
    // and 0 against 300 gives 620, cut to 600. INT_MAX against INT_MIN has a difference too big
    // for an int, so the sum needs 64 bits; the last row's difference still just fits those.
    const Case cases[] = {
        {0, 0, 320},
        {100, 100, 320},
        {10, 0, 310},
        {0, 10, 330},
        {300, 0, 40},
        {0, 300, 600},
        {281, 1, 40},
        {0, 279, 599},
        {INT_MAX, INT_MIN, 40},
        {INT_MIN, INT_MAX, 600},
        {0, INT_MAX, 600},
        {INT_MAX, 0, 40},
        {0, INT_MIN, 40},
        {INT64_MAX / 2, -(INT64_MAX / 2), 40},
    };
    for (const Case& c : cases) EXPECT_EQ(KxRunnerLayer::targetPosX(c.self, c.other), c.x) << c.self << " " << c.other;
}

TEST(RaceTrack, TheArcRunsFromItsTopToItsEnds) {
    struct Case {
        int x, y;
    };
    // 40 and 600 lie 280 either side of the top at 320 and share the height 127. One unit past the
    // top already gives 214.
    for (const Case c : {Case{320, 215}, Case{40, 127}, Case{600, 127}, Case{480, 165}, Case{321, 214}})
        EXPECT_EQ(KxRunnerLayer::arcY(c.x), c.y) << c.x;
}

class RaceTrackTest : public DuelTest {
protected:
    KxRunnerLayer* track() { return game->getRunnerLayer(); }
    void play() {
        connectPeer();
        startDuel(kLive, 2, 4);
        countdown();
    }
};

TEST_F(RaceTrackTest, EqualHeartsStandTheOpponentAboveTheOwnRunner) {
    play();
    EXPECT_EQ(track()->getOtherRunner()->getPosition(), engine::Vec2(320, 215));
    EXPECT_EQ(track()->getSelfRunner()->getPosition(), engine::Vec2(320, 130));
    EXPECT_TRUE(track()->isAhead());
    EXPECT_EQ(track()->getSelfRunner()->getRunnerType(), 2);
    EXPECT_EQ(track()->getOtherRunner()->getRunnerType(), 4);
}

TEST_F(RaceTrackTest, TheOpponentWalksOneUnitAFrameToTheClampedTarget) {
    play();
    peerSends(KxGameLayer::duelStatusMessage(0, 2147483647));
    EXPECT_EQ(track()->getOtherPosX(), 600);
    EXPECT_FALSE(track()->isAhead());
    // The target jumps to 600 at once but the runner follows by one unit a frame, so the walk is
    // measured from where it stands now. From 320 it needs at most 280 frames, which 10 + 300
    // cover.
    const float x0 = track()->getOtherRunner()->getPositionX();
    steps(10);
    EXPECT_EQ(track()->getOtherRunner()->getPositionX(), x0 + 10);
    steps(300);
    EXPECT_EQ(track()->getOtherRunner()->getPosition(), engine::Vec2(600, 127));
    // Received totals beyond 32 bits are kept within the track too.
    peerSends("{\"cleartype\":11,\"distace\":0,\"hearts\":-99999999999}");
    // A total below the int range is held at INT_MIN and the target at 40. The own total likewise
    // stops at INT_MAX when the second addition would overflow.
    EXPECT_EQ(track()->getOtherPosX(), 40);
    EXPECT_EQ(track()->getOtherHearts(), INT_MIN);
    game->selfHeartsAdd(INT_MAX);
    game->selfHeartsAdd(INT_MAX);
    EXPECT_EQ(track()->getSelfHearts(), INT_MAX);
}

TEST_F(RaceTrackTest, OtherTotalsReplaceAndOwnHeartsAccumulate) {
    play();
    peerSends(KxGameLayer::duelStatusMessage(0, 50));
    peerSends(KxGameLayer::duelStatusMessage(0, 30));
    EXPECT_EQ(track()->getOtherHearts(), 30);
    game->selfHeartsAdd(12);
    game->selfHeartsAdd(8);
    EXPECT_EQ(track()->getSelfHearts(), 20);
    // 320 + 30 - 20 = 330: the last received total counts, not the sum of 80.
    EXPECT_EQ(track()->getOtherPosX(), 330);
}

TEST_F(RaceTrackTest, TheFlagRisesOnceAndTheBarStaysFull) {
    play();
    KxRunnerSignLayer* sign = track()->getSignLayer();
    // 215 of 250 hearts is 86 percent and leaves the flag down; one more raises it. 300 is past
    // the goal, so the bar stops at 100, and going back to 10 doesn't lower the flag.
    game->selfHeartsAdd(215);
    EXPECT_FALSE(sign->isFlagRaised());
    EXPECT_FLOAT_EQ(sign->getProgressBar()->getPercentage(), 86.f);
    game->selfHeartsAdd(1);
    EXPECT_TRUE(sign->isFlagRaised());
    sign->setSignPos(300);
    EXPECT_FLOAT_EQ(sign->getProgressBar()->getPercentage(), 100.f);
    sign->setSignPos(10);
    EXPECT_TRUE(sign->isFlagRaised());
}

TEST_F(RaceTrackTest, TheGrassRingTurnsAndWraps) {
    play();
    const auto& groups = track()->getCirclePath()->getGroups();
    ASSERT_EQ(groups.size(), 12u);
    // One frame turns the group by -0.2 degrees, so -359.9 becomes -360.1 and wraps to -0.1.
    groups[0]->setRotation(-359.9f);
    steps(1);
    EXPECT_NEAR(groups[0]->getRotation(), -0.1f, 1e-3);
    EXPECT_TRUE(groups[0]->isVisible());
    EXPECT_FALSE(groups[6]->isVisible());  // near -180
}

TEST_F(RaceTrackTest, TheClosingDashCallsTheControllerOnce) {
    play();
    peerSends(KxGameLayer::duelStatusMessage(0, 200));
    // The opponent has 200 units to walk, from 320 to 520, so 240 frames bring it to rest.
    // Otherwise it could still be walking when its position is compared below.
    steps(240);
    track()->runEnd(true);
    // The second call is ignored while the dash runs, so the opponent gets no action. The dash
    // takes 150 frames, 2.5 seconds, and reports to the controller on the last one.
    track()->runEnd(false);
    EXPECT_EQ(track()->getSelfRunner()->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(track()->getOtherRunner()->getNumberOfRunningActions(), 0u);
    const engine::Vec2 other = track()->getOtherRunner()->getPosition();
    const int before = game->getCleanCount();
    steps(149);
    EXPECT_EQ(game->getCleanCount(), before);
    steps(1);
    EXPECT_EQ(game->getCleanCount(), before + 1);
    EXPECT_EQ(track()->getSelfRunner()->getPosition(), engine::Vec2(720, 80));
    EXPECT_EQ(track()->getOtherRunner()->getPosition(), other);
    seconds(3);
    EXPECT_EQ(game->getCleanCount(), before + 1);
}

}  // namespace
}  // namespace duel_test
