// The skill bar in a running duel: cooldowns to the frame, one press one
// skill, the three newest tips and the end of the duel.
#include "tests/src/duel/DuelFixture.h"

namespace duel_test {
namespace {

class SkillBarTest : public DuelTest {
protected:
    KxBrindolayBar* bar() { return game->getBar(); }
    // A practice duel with the own character, its play started.
    void play(int character) {
        // Steps frame by frame instead of calling countdown(), so that it returns on the very
        // frame play starts and the tests can count frames from there. The simulated opponent
        // marks that frame, which is why this works for practice duels and not for live ones. The
        // limit of 200 frames leaves room for the 2 s countdown.
        startDuel(kPractice, character, 0);
        for (int i = 0; i < 200 && !game->isRobotRunning(); ++i) steps(1);
        ASSERT_TRUE(game->isRobotRunning());
    }
};

TEST_F(SkillBarTest, TheSkillIsReadyExactlyAtItsCooldown) {
    struct Case {
        int character;
        int frames;  // from the start of play
    };
    // At 60 frames a second these are 30 s, 30 s and 20 s. The counter starts at the same
    // kCooldownTicks for all three, so character 7 counts its ticks faster.
    for (const Case c : {Case{5, 1800}, Case{6, 1800}, Case{7, 1200}}) {
        startDuel(kPractice, c.character, 0);
        // The frame at which play starts.
        int waited = 0;
        while (!game->isRobotRunning() && waited < 200) steps(1), ++waited;
        ASSERT_TRUE(game->isRobotRunning());
        EXPECT_EQ(bar()->getCooldown(), KxBrindolayBar::kCooldownTicks);
        // Stops one frame early, where the last tick is still open; the next single step must make
        // the skill ready.
        steps(c.frames - 1);
        EXPECT_FALSE(bar()->isSkillReady()) << c.character;
        EXPECT_EQ(bar()->getCooldown(), 1);
        EXPECT_FALSE(bar()->getSkillBlink()->isVisible());
        steps(1);
        EXPECT_TRUE(bar()->isSkillReady()) << c.character;
        EXPECT_TRUE(bar()->getSkillBlink()->isVisible());
        EXPECT_EQ(bar()->getCooldownMask()->getPercentage(), 0.f);
    }
}

TEST_F(SkillBarTest, CharactersWithoutASkillNeverGetTheButton) {
    for (int character : {0, 4, 9, -3}) {
        startDuel(kPractice, character, 0);
        countdown();
        // Longer than the longest cooldown of 30 s, so a skill that was merely slow would have
        // shown up. The tips checked below prove that the bar was running all the while.
        seconds(40);
        EXPECT_FALSE(bar()->isSkillReady()) << character;
        EXPECT_EQ(bar()->getCooldownMask()->getPercentage(), 100.f);
        EXPECT_EQ(bar()->getCooldown(), 0);
        EXPECT_FALSE(bar()->getTips().empty());
    }
}

TEST_F(SkillBarTest, OnePressFiresOnceAndStartsTheNextCooldown) {
    connectPeer();
    startDuel(kLive, 7, 0);
    countdown();
    seconds(21);
    ASSERT_TRUE(bar()->isSkillReady());
    // Empties the record of sent messages, so that what is read after the taps comes from the taps
    // alone.
    sentDuel();
    tap(bar()->getSkillButton());
    // The first tap has already started the next cooldown, so this one must send nothing.
    tap(bar()->getSkillButton());
    const auto sent = sentDuel();
    // The block's hearts, then the skill.
    EXPECT_EQ(sentKinds(sent), (std::vector<int>{11, 13}));
    EXPECT_FALSE(bar()->isSkillReady());
    EXPECT_FALSE(bar()->getSkillBlink()->isVisible());
    EXPECT_EQ(bar()->getTips().back()->mText, "skillTip02");
    // The board runs the 3 × 3 block at once.
    EXPECT_EQ(game->getClearBox()->effectManager()->madeIds().back(), 11);
    // Each tap also steps the scene, so the new cooldown may have lost a little by now.
    EXPECT_GE(bar()->getCooldown(), KxBrindolayBar::kCooldownTicks - 2);
}

TEST_F(SkillBarTest, TheBoxShowsTheThreeNewestTipsNewestOnTop) {
    play(0);
    bar()->setNewTip("one", 0);
    bar()->setNewTip("two", 1);
    bar()->peerSkillUsed();
    bar()->setNewTip("four", 7);
    // Four tips went in and the box holds three, so "one" is gone. The list runs from oldest to
    // newest while the labels run the other way, hence "four" is lines[0].
    ASSERT_EQ(bar()->getTips().size(), 3u);
    const auto& lines = bar()->getTipLabels();
    EXPECT_EQ(lines[0]->getString(), "four");
    EXPECT_EQ(lines[1]->getString(), "skillTip01");
    EXPECT_EQ(lines[2]->getString(), "two");
    EXPECT_EQ(lines[0]->getTextColor(), engine::Color4B(255, 255, 0, 255));
    EXPECT_EQ(lines[1]->getTextColor(), engine::Color4B(255, 255, 0, 255));
    EXPECT_EQ(lines[2]->getTextColor(), engine::Color4B(255, 0, 0, 255));
}

TEST_F(SkillBarTest, TheFiveSecondTipSaysAheadOrBehind) {
    play(0);
    // One frame short of five seconds of play, when no tip may have appeared yet.
    steps(5 * 60 - 1);
    EXPECT_TRUE(bar()->getTips().empty());
    steps(1);
    ASSERT_EQ(bar()->getTips().size(), 1u);
    // Only the start of the text is compared, because there are several behind and ahead texts and
    // any of them may come.
    EXPECT_EQ(bar()->getTips().back()->mText.rfind("behindTip", 0), 0u);  // the opponent has 15 hearts
    EXPECT_EQ(bar()->getTips().back()->mColorKind, 1);
    game->selfHeartsAdd(100);
    seconds(5);
    EXPECT_EQ(bar()->getTips().back()->mText.rfind("aheadTip", 0), 0u);
    EXPECT_EQ(bar()->getTips().back()->mColorKind, 0);
}

TEST_F(SkillBarTest, TheEndStopsTheRingAndTheTips) {
    play(6);
    seconds(30);
    ASSERT_TRUE(bar()->isSkillReady());
    // Reaches the goal in one step, which ends a practice duel at once. The blink must have its
    // action stopped as well as being hidden.
    game->selfHeartsAdd(250);
    EXPECT_FALSE(bar()->isSkillReady());
    EXPECT_FALSE(bar()->getSkillBlink()->isVisible());
    EXPECT_EQ(bar()->getSkillBlink()->getNumberOfRunningActions(), 0u);
    const std::size_t tips = bar()->getTips().size();
    const std::string top = bar()->getTipLabels()[0]->getString();
    seconds(3);
    EXPECT_EQ(bar()->getTips().size(), tips);
    EXPECT_EQ(bar()->getTipLabels()[0]->getString(), top);
}

TEST_F(SkillBarTest, TheEndDuringACooldownCoversTheButton) {
    play(5);
    seconds(10);
    game->selfHeartsAdd(250);
    // The ring jumps to full cover although a third of the 30 s had passed, and the counter keeps
    // its value: a cooldown cut off by the end never becomes ready.
    EXPECT_EQ(bar()->getCooldownMask()->getPercentage(), 100.f);
    const int cooldown = bar()->getCooldown();
    seconds(3);  // ten ticks' time, before the duel leaves
    EXPECT_EQ(bar()->getCooldown(), cooldown);
    EXPECT_FALSE(bar()->isSkillReady());
}

}  // namespace
}  // namespace duel_test
