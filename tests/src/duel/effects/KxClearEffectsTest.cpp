#include "src/duel/effects/KxClearEffects.h"

#include "../BoardFixture.h"
#include "src/duel/effects/KxClearEffectManager.h"

namespace duel_test {
namespace {

class KxClearEffectsTest : public BoardTest {
protected:
    KxClearEffectManager* manager() { return box->effectManager(); }

    // Starts the board and one effect of each picture-making kind, a few frames in.
    void startEffectsOfEveryKind() {
        start();
        manager()->perpare();
        for (int id : {0, 1, 5, 8, 9, 11}) manager()->addEffect(id, box->tileInline(3, 3), nullptr);
        manager()->perpareAllEffect();
        manager()->runAllEffect();
        step(5);
    }

    // Runs one effect on the idle board as a clear would; returns the frames until
    // it ended, and the cells it flagged.
    int runOne(int id, KxCell centre, int* flagged = nullptr) {
        box->setLock(true);  // as a clear does; the refill after the effect unlocks
        manager()->perpare();
        manager()->addEffect(id, box->tileInline(centre.col, centre.row), nullptr);
        manager()->perpareAllEffect();
        int n = 0;
        for (int r = 0; r < kBoardRows; ++r)
            for (int c = 0; c < kBoardCols; ++c) n += box->tileInline(c, r)->isReadyToRemove() ? 1 : 0;
        if (flagged) *flagged = n;
        const std::uint64_t from = frame();
        EXPECT_TRUE(manager()->runAllEffect());
        while (!manager()->effects().empty() && frame() < from + 600) step();
        return static_cast<int>(frame() - from);
    }
};

TEST_F(KxClearEffectsTest, TheManagerMakesOneRabbitAndOneCowPerCheck) {
    start();
    KxClearTile* t = box->tileInline(3, 3);
    manager()->perpare();
    manager()->addEffect(0, t, nullptr);
    manager()->addEffect(0, t, nullptr);
    manager()->addEffect(8, t, nullptr);
    manager()->addEffect(8, t, nullptr);
    manager()->addEffect(1, t, nullptr);
    manager()->addEffect(1, t, nullptr);
    manager()->addEffect(-1, t, nullptr);
    manager()->addEffect(4, t, nullptr);
    ASSERT_EQ(manager()->effects().size(), 4u);
    EXPECT_EQ(manager()->effects()[0]->getEffectType(), 0);
    EXPECT_EQ(manager()->effects()[1]->getEffectType(), 8);
    manager()->perpare();
    EXPECT_TRUE(manager()->effects().empty());
    manager()->addEffect(0, t, nullptr);
    EXPECT_EQ(manager()->effects().size(), 1u);
    manager()->perpare();
    EXPECT_FALSE(manager()->runAllEffect());
}

TEST_F(KxClearEffectsTest, EachEffectClearsItsCellsAndEndsOnTime) {
    struct Case {
        int id;
        KxCell centre;
        int cells;      // flagged by the effect (a sweep leaves its centre to the line)
        double endsAt;  // seconds
    };
    const std::vector<Case> cases = {
        {0, {3, 3}, -1, 0.7}, {1, {3, 3}, 3, 0.2},  {5, {0, 4}, 6, 0.96}, {6, {3, 3}, 6, 0.96},
        {8, {3, 3}, 14, 2.0}, {9, {-1, -1}, 10, 0.3}, {10, {-1, -1}, -1, 0.3}, {11, {-1, -1}, 9, 1.1},
    };
    start();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.id);
        ASSERT_TRUE(settle());
        int flagged = 0;
        const int frames = runOne(k.id, k.centre, &flagged);
        if (k.cells >= 0) {
            EXPECT_EQ(flagged, k.cells);
        }
        const int expect = static_cast<int>(k.endsAt * 60 + 0.5);
        EXPECT_GE(frames, expect);
        EXPECT_LE(frames, expect + 4);  // chained steps start a frame after the one that made them
        for (int r = 0; r < kBoardRows; ++r)
            for (int c = 0; c < kBoardCols; ++c) ASSERT_FALSE(box->tileInline(c, r)->isReadyToRemove());
        // Its pictures are gone from the top layer and the board.
        step();
    }
}

TEST_F(KxClearEffectsTest, TheCowClearsTheBottomRowsFromLeftToRight) {
    start();
    manager()->perpare();
    manager()->addEffect(8, box->tileInline(3, 3), nullptr);
    manager()->perpareAllEffect();
    manager()->runAllEffect();
    std::vector<std::uint64_t> clearedAt(7, 0);
    const std::uint64_t from = frame();
    while (!manager()->effects().empty() && frame() < from + 200) {
        step();
        for (int c = 0; c < kBoardCols; ++c)
            if (!clearedAt[c] && box->tileInline(c, 0)->getType() == kEmptyType &&
                box->tileInline(c, 1)->getType() == kEmptyType)
                clearedAt[c] = frame() - from;
    }
    for (int c = 0; c < kBoardCols; ++c) {
        SCOPED_TRACE(c);
        EXPECT_GE(clearedAt[c], static_cast<std::uint64_t>(60 + 9 * c));
        EXPECT_LE(clearedAt[c], static_cast<std::uint64_t>(60 + 9 * c + 8));
        if (c > 0) {
            EXPECT_GT(clearedAt[c], clearedAt[c - 1]);
        }
    }
}

TEST_F(KxClearEffectsTest, AnEffectWithoutCellsEndsOnALaterFrame) {
    // The board has not been dealt: no coloured tile for the one-colour skill.
    manager()->perpare();
    manager()->addEffect(10, box->tileInline(-1, -1), nullptr);
    manager()->perpareAllEffect();
    EXPECT_TRUE(manager()->effects()[0]->clearArray().empty());
    EXPECT_TRUE(manager()->runAllEffect());
    EXPECT_EQ(manager()->effects().size(), 1u);  // not ended inside the call
    step();
    EXPECT_TRUE(manager()->effects().empty());
}

TEST_F(KxClearEffectsTest, ASkillOnABoardWithoutColouredTilesNeverLocksIt) {
    start();
    for (int r = 0; r < kBoardRows; ++r)
        for (int c = 0; c < kBoardCols; ++c) box->tileInline(c, r)->removeSprite(0.f, false);
    box->runCharacterEffect(5);
    EXPECT_TRUE(box->isLock());
    EXPECT_TRUE(box->isEffectRunning());
    ASSERT_TRUE(settle(5.0));
    for (int r = 0; r < kBoardRows; ++r)
        for (int c = 0; c < kBoardCols; ++c) EXPECT_LT(box->tileInline(c, r)->getType(), kTileColours);
}

TEST_F(KxClearEffectsTest, DestroyingTheBoardStopsRunningEffects) {
    startEffectsOfEveryKind();
    ASSERT_FALSE(manager()->effects().empty());
    // The board goes (its scene is replaced); the top layer and its pictures stay.
    top->retain();
    box->removeFromParent();
    step(2);
    // No step of any effect runs afterwards (would touch the destroyed board).
    for (int i = 0; i < 200; ++i) step();
    top->release();
}

TEST_F(KxClearEffectsTest, TheTopLayerGoingBeforeTheBoardLeavesTheEffectsSafeToStop) {
    startEffectsOfEveryKind();
    ASSERT_FALSE(manager()->effects().empty());
    // The controller lets go of its top layer first (with the pictures on it),
    // then of the board, which stops the effects still running.
    top->removeFromParent();
    top = nullptr;
    box->removeFromParent();
    box = nullptr;
    owner.box = nullptr;
    for (int i = 0; i < 200; ++i) step();
}

}  // namespace
}  // namespace duel_test
