// The result overlay: its numbers, its animation by result and region, and
// how it leaves.
#include "tests/src/duel/DuelFixture.h"

namespace duel_test {
namespace {

TEST(ResultOverlay, CoinsByResultAndStreak) {
    struct Case {
        int result, streak, coins;
    };
    // The win rows sit on both sides of each step: a streak of 5 still pays 5 coins and 6 pays 7,
    // 11 still pays 7 and 12 pays 8. Results 1 and -1 pay the same 3.
    for (const Case c : {Case{2, 1, 5}, Case{2, 5, 5}, Case{2, 6, 7}, Case{2, 11, 7}, Case{2, 12, 8}, Case{0, 0, 2},
                         Case{1, 4, 3}, Case{-1, 4, 3}})
        EXPECT_EQ(KxEndLayer::coinsFor(c.result, c.streak), c.coins) << c.result << " " << c.streak;
}

TEST(ResultOverlay, AnimationByResultAndRegion) {
    struct Case {
        int result, region;
        const char* file;
        const char* movement;
        bool sound;
    };
    // The win in region 1 and the loss in region 2 both take an _en file, while result 1 in region
    // 2 changes the movement name as well. The two rows for result 1 expect a null sound.
    for (const Case c :
         {Case{2, 0, "SKARN_shengli.ExportJson", "chuxian", true},
          Case{2, 1, "SKARN_shengli_en.ExportJson", "chuxian", true},
          Case{0, 2, "SKARN_shibai_en.ExportJson", "chuxian", true},
          Case{1, 0, "skarn_pj.ExportJson", "chuxian", false}, Case{1, 2, "TIE.ExportJson", "Animation1", false}}) {
        const KxEndLayer::Look look = KxEndLayer::lookFor(c.result, c.region);
        EXPECT_STREQ(look.file, c.file);
        EXPECT_STREQ(look.movement, c.movement);
        EXPECT_EQ(look.sound != nullptr, c.sound);
    }
}

class EndLayerTest : public DuelTest {
protected:
    // Reaching 250 hearts ends the practice duel, and 3.7 seconds later the overlay is up but its
    // numbers are not. The pointer can be null, so callers assert on it first.
    KxEndLayer* finish() {
        startDuel(kPractice);
        countdown();
        game->selfHeartsAdd(250);
        seconds(3.7);
        return overlay();
    }
};

TEST_F(EndLayerTest, ATapInTheFirstSecondDoesNothingAndALaterOneLeavesAtOnce) {
    KxEndLayer* end = finish();
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->getPositionY(), -176.f);
    auto& input = engine::Director::instance().getEventDispatcher();
    input.injectTap(engine::Vec2(320, 300));
    steps(1);
    EXPECT_EQ(end->shownGames(), -1);
    seconds(1);
    EXPECT_EQ(end->shownGames(), 1);
    EXPECT_EQ(end->glyphPicture(), "nk_sl_shuzi.png");
    input.injectTap(engine::Vec2(320, 300));
    steps(2);
    EXPECT_TRUE(lobbyShown());
}

TEST_F(EndLayerTest, WithoutATapItLeavesFiveSecondsAfterTheNumbers) {
    startDuel(kPractice);
    countdown();
    game->selfHeartsAdd(250);
    // Stepping one frame at a time catches the overlay on the frame it appears, which makes the
    // counts below exact: nothing after 59 frames, the numbers on the 60th.
    for (int i = 0; i < 600 && !overlay(); ++i) steps(1);
    KxEndLayer* end = overlay();
    ASSERT_NE(end, nullptr);
    steps(59);
    EXPECT_EQ(end->shownGames(), -1);
    steps(1);
    EXPECT_EQ(end->shownGames(), 1);
    steps(300);
    EXPECT_FALSE(lobbyShown());
    steps(1);
    EXPECT_TRUE(lobbyShown());
}

}  // namespace
}  // namespace duel_test
