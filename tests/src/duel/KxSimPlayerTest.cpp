/*
 * Lets the simulated player play whole boards and checks that it finds a swap, that its moves
 * bring hearts, and that a seed fixes the course of play. A run resets the director, seeds the
 * random source, builds the board, adds the player to the scene and then steps, hashing the board
 * after each frame. Comparing two runs hash by hash shows the frame where they first part, not
 * just that their ends differ.
 */
#include "src/duel/KxSimPlayer.h"

#include "BoardFixture.h"
#include "src/duel/KxBoardModel.h"
#include "src/duel/KxClearAnimate.h"

#include <cstring>

namespace duel_test {
namespace {

class KxSimPlayerTest : public BoardTest {
protected:
    // Multiplying after each xor makes the result depend on the order of the values, so the same
    // states in other cells give another hash.
    static void mix(std::uint64_t& h, std::uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    }
    static std::uint64_t bits(float f) {
        std::uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        return u;
    }
    // The board's state in one number: cells, pictures, locks, counts, hearts, effects.
    std::uint64_t hashBoard() {
        std::uint64_t h = 1469598103934665603ull;
        for (int r = 0; r < kBoardRows; ++r)
            for (int c = 0; c < kBoardCols; ++c) {
                KxClearTile* t = box->tileInline(c, r);
                mix(h, static_cast<std::uint64_t>(t->getType() * 8 + t->getSpecialType()));
                mix(h, t->isReadyToRemove());
                if (engine::Sprite* s = t->getTileSprite()) {
                    mix(h, bits(s->getPositionX()));
                    mix(h, bits(s->getPositionY()));
                    mix(h, bits(s->getScale()));
                    mix(h, s->isVisible());
                }
            }
        mix(h, box->isLock());
        mix(h, static_cast<std::uint64_t>(box->comboCount()));
        mix(h, static_cast<std::uint64_t>(box->tipCountDown()));
        mix(h, static_cast<std::uint64_t>(owner.totalHearts()));
        for (const auto& e : box->effectManager()->effects()) mix(h, static_cast<std::uint64_t>(e->getEffectType()));
        mix(h, box->clearAnimate()->isStarRunning());
        return h;
    }

    struct Run {
        std::vector<std::uint64_t> frames;
        int hearts = 0;
        int moves = 0;
        int maxCombo = 0;
        bool starsWithCombo = true;
        std::vector<int> made;
    };
    // One duel of `secs` seconds: the simulated player plays, and skills are fired
    // at fixed frames.
    Run play(std::uint64_t seed, double secs) {
        engine::Director::instance().reset();
        // The seed has to be in place before build and startGame, or random draws made there would
        // not repeat. The owner is new so that no hearts carry over from the run before.
        engine::Random::instance().seed(seed);
        owner = RecordingOwner();
        build();
        KxSimPlayer* player = KxSimPlayer::create(box, 0.25f);
        scene->addChild(player);
        box->startGame();
        Run run;
        const int total = static_cast<int>(secs * 60);
        for (int i = 0; i < total; ++i) {
            // At 60 frames a second these fall at 10, 20 and 30 seconds. A run of 30 seconds ends
            // with frame 1799 and misses the third; the 40-second runs get all three.
            if (i == 600) box->runCharacterEffect(5);
            if (i == 1200) box->runCharacterEffect(6);
            if (i == 1800) box->runCharacterEffect(7);
            step();
            run.frames.push_back(hashBoard());
            run.maxCombo = std::max(run.maxCombo, box->comboCount());
            // With a combo of 4 or more the stars must be running when the frame ends; a single
            // frame without them clears the flag for the whole run.
            if (box->comboCount() >= 4 && !box->clearAnimate()->isStarRunning()) run.starsWithCombo = false;
        }
        run.hearts = owner.totalHearts();
        run.moves = player->movesPlayed();
        run.made = box->effectManager()->madeIds();
        return run;
    }
};

TEST_F(KxSimPlayerTest, FindsASwapOnACopyOfTheColours) {
    start();
    // The last string is row 0. Its two 1s and the 1 above column 2 make three in a row once cells
    // (2, 0) and (2, 1) change places.
    paint({".......", ".......", ".......", ".......", ".......", "..1....", "11....."});
    KxCell a, b;
    ASSERT_TRUE(KxSimPlayer::findSwap(box, &a, &b));
    EXPECT_EQ(a, KxCell(2, 0));
    EXPECT_EQ(b, KxCell(2, 1));
    // Looking changes nothing on the board.
    EXPECT_FALSE(box->isLock());
    EXPECT_TRUE(owner.hearts.empty());
    paint({".......", ".......", ".......", ".......", ".......", ".......", "......."});
    EXPECT_FALSE(KxSimPlayer::findSwap(box, &a, &b));
}

TEST_F(KxSimPlayerTest, PlaysThroughTheTouchDispatcher) {
    const Run run = play(77, 30.0);
    EXPECT_GE(run.moves, 10);
    EXPECT_GE(run.hearts, run.moves * 3);
    EXPECT_TRUE(run.starsWithCombo);
}

TEST_F(KxSimPlayerTest, TheSameSeedAndTouchesReplayTheBoardFrameForFrame) {
    const Run first = play(4242, 40.0);
    const Run second = play(4242, 40.0);  // built after the first board is gone
    ASSERT_EQ(first.frames.size(), second.frames.size());
    for (std::size_t i = 0; i < first.frames.size(); ++i) ASSERT_EQ(first.frames[i], second.frames[i]) << "frame " << i;
    EXPECT_EQ(first.hearts, second.hearts);
    EXPECT_EQ(first.made, second.made);
    EXPECT_GT(first.hearts, 0);
    // The skills ran: their effects are among those made.
    for (int id : {9, 10, 11}) EXPECT_NE(std::find(first.made.begin(), first.made.end(), id), first.made.end()) << id;
    const Run other = play(4243, 40.0);
    // Another seed must end in another hash, which shows that the hash does follow the play.
    EXPECT_NE(first.frames.back(), other.frames.back());
}

}  // namespace
}  // namespace duel_test
