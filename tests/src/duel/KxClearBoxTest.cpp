/*
 * Drives a board through injected touches, skill calls and counted frames, then checks what the
 * owner was told and what the cells hold. The usual path is start(), paint() for known colours,
 * one step, a drag, then either a few frames up to the clear or settle() for the cascades that
 * follow. The owner keeps one hearts total and one effect list per clear, so entry 0 of both
 * belongs to the first clear since they were emptied. Painted rows run from the top down: the last
 * string is row 0. Waits are counted at 60 frames a second, so changing an animation's length
 * means changing the step counts here.
 */
#include "src/duel/KxClearBox.h"

#include "BoardFixture.h"
#include "src/duel/KxBoardModel.h"
#include "src/duel/KxClearAnimate.h"
#include "src/duel/KxClearTilesLayer.h"

#include <algorithm>

namespace duel_test {
namespace {

// Copies the colours of the cells into a plain grid and asks the rules code, so the check does not
// lean on the board's own line search. Every cell is set before the query. Special flags are not
// copied, as only colours go into the grid.
bool hasLineOnBoard(KxClearBox* box) {
    KxColourGrid g;
    for (int r = 0; r < kBoardRows; ++r)
        for (int c = 0; c < kBoardCols; ++c) g.set(c, r, box->tileInline(c, r)->getType());
    return kxrules::hasLine(g);
}

using KxClearBoxTest = BoardTest;

// Calls startGame() directly instead of the start() helper, because the countdown itself is under
// test. The board is locked before the start as well as during the countdown, and the deal is
// complete while the lock still holds.
TEST_F(KxClearBoxTest, DealHasNoLineAndAMoveAndTheCountdownHoldsTheBoard) {
    EXPECT_TRUE(box->isLock());
    box->startGame();
    EXPECT_FALSE(hasLineOnBoard(box));
    ASSERT_NE(box->tipTile(), nullptr);
    ASSERT_NE(box->tipPartner(), nullptr);
    ASSERT_NE(box->tipMover(), nullptr);
    for (int r = 0; r < kBoardRows; ++r)
        for (int c = 0; c < kBoardCols; ++c) {
            // The bound also rules out empty cells if kEmptyType lies outside the colours; the
            // picture check below covers them in either case.
            ASSERT_LT(colourAt(c, r), kTileColours);
            ASSERT_EQ(box->tileInline(c, r)->getSpecialType(), 0);
            ASSERT_NE(box->tileInline(c, r)->getTileSprite(), nullptr);
        }
    EXPECT_EQ(soundCount("ready_go.mp3"), 1);
    // Taken right after startGame(), so the 120 frames checked below are counted from the start
    // and not from the drag.
    const std::uint64_t started = frame();
    // A drag during the countdown does nothing.
    int before[kBoardCells];
    box->colours(before);
    KxMove m;
    ASSERT_TRUE(kxrules::findMove(KxColourGrid(), &m) == false);
    drag(KxCell(0, 0), KxCell(1, 0));
    step(30);
    int after[kBoardCells];
    box->colours(after);
    EXPECT_TRUE(std::equal(before, before + kBoardCells, after));
    EXPECT_TRUE(box->isLock());
    while (owner.startPlays == 0 && frame() < started + 200) step();
    // The wait above gives up after 200 frames, so a countdown that never ends fails here instead
    // of hanging the test.
    EXPECT_EQ(owner.startPlays, 1);
    EXPECT_EQ(owner.startPlayFrame - started, 120u);  // 2 s
    EXPECT_FALSE(box->isLock());
    box->startGame();  // a second start does nothing
    EXPECT_EQ(soundCount("ready_go.mp3"), 1);
}

// A refused swap costs six frames: three for the pictures to cross and three to come back, 2 ×
// 0.05 s. The model must end as it was, and the owner must hear of no clear.
TEST_F(KxClearBoxTest, ASwapWithoutALineGoesBackIn0_1sAndChangesNothing) {
    start();
    paint({".......", ".......", ".......", ".......", ".......", ".......", "......."});
    step();
    int before[kBoardCells];
    box->colours(before);
    // Kept to show that a refused swap neither restarts nor shortens the wait for the hint.
    const int tip = box->tipCountDown();
    const std::size_t soundsBefore = sounds.size();
    // Touches are injected one by one because the finger has to stay down between two tries and
    // the frames around the swap must be counted exactly. Each event is followed by a step so that
    // it is handled before the next one.
    auto& in = engine::Director::instance().getEventDispatcher();
    in.injectTouchBegan(1, box->screenPoint(2, 2));
    step();
    in.injectTouchMoved(1, box->screenPoint(3, 2));
    step();  // the swap starts in this frame
    EXPECT_TRUE(box->isLock());
    step(3);  // 0.05 s: pictures crossed, model checked, moving back
    EXPECT_TRUE(box->isLock());
    EXPECT_EQ(box->tileInline(2, 2)->getTileSprite()->getPosition(), box->tileInline(3, 2)->pixPosition());
    step(2);
    EXPECT_TRUE(box->isLock());
    step(1);  // 0.1 s
    EXPECT_FALSE(box->isLock());
    int after[kBoardCells];
    box->colours(after);
    EXPECT_TRUE(std::equal(before, before + kBoardCells, after));
    EXPECT_EQ(box->tileInline(2, 2)->getTileSprite()->getPosition(), box->tileInline(2, 2)->pixPosition());
    EXPECT_EQ(sounds.size(), soundsBefore);
    EXPECT_TRUE(owner.hearts.empty());
    EXPECT_EQ(box->tipCountDown(), tip);
    // The finger still down: moving over the same neighbour again tries again.
    in.injectTouchMoved(1, box->screenPoint(2, 2));
    step();
    in.injectTouchMoved(1, box->screenPoint(3, 2));
    step();
    EXPECT_TRUE(box->isLock());
    step(6);
    EXPECT_FALSE(box->isLock());
    in.injectTouchEnded(1, box->screenPoint(3, 2));
    step();
}

// One swap and what its first clear must report. Rows are written top first, so rows[6] is row 0
// of the board.
struct LineCase {
    const char* name;
    std::vector<std::string> rows;
    // The drag begins at from and ends on its side neighbour to; both coordinates are column
    // first, then row.
    KxCell from, to;
    int hearts;  // of the swap's clear
    // Compared by position, so the order matters when a clear earns more than one effect.
    std::vector<EffectSeen> effects;
};

// In the last case the second line comes from the filler: a dot stands for colour (c + 3 * r) % 6,
// so (2, 0) holds 2. The swap lifts it to (2, 1) beside the two painted 2s while the 1 completes
// row 0, giving 3 + 3 hearts in one clear.
TEST_F(KxClearBoxTest, LinesCreditTheirCellsAndEarnTheirEffects) {
    const std::vector<LineCase> cases = {
        {"three in a row",
         {".......", ".......", ".......", ".......", ".......", "..1....", "11....."}, {2, 1}, {2, 0}, 3, {}},
        // 4 + three fire balls on unflagged cells
        {"four in a row over columns 2..5",
         {".......", ".......", ".......", "....5..", "..55.5.", ".......", "......."}, {4, 3}, {4, 2}, 7,
         {{1, {3, 2}}}},
        // 5 + the rest of row 3
        {"five in a column over rows 1..5",
         {".......", ".2.....", ".2.....", "2......", ".2.....", ".2.....", "......."}, {0, 3}, {1, 3}, 11,
         {{5, {1, 3}}}},
        {"both swapped tiles make lines",
         {".......", ".......", ".......", ".......", ".......", "221....", "11....."}, {2, 1}, {2, 0}, 6, {}},
    };
    for (const LineCase& k : cases) {
        SCOPED_TRACE(k.name);
        // Each case needs a fresh engine, an empty record and a new board, in this order. Entries
        // left from an earlier case would break the check for exactly one clear.
        engine::Director::instance().reset();
        owner = RecordingOwner();
        sounds.clear();
        build();
        start();
        paint(k.rows);
        step();
        drag(k.from, k.to);
        // Three frames let the pictures cross and the fourth reaches the clear, but not yet the
        // cascades, whose hearts and sounds would spoil the counts below.
        step(4);
        ASSERT_EQ(owner.hearts.size(), 1u);
        EXPECT_EQ(owner.hearts[0], k.hearts);
        ASSERT_EQ(owner.effects[0].size(), k.effects.size());
        for (std::size_t i = 0; i < k.effects.size(); ++i) {
            EXPECT_EQ(owner.effects[0][i].id, k.effects[i].id);
            EXPECT_EQ(owner.effects[0][i].centre, k.effects[i].centre);
        }
        // One sound per clear, not per line: the case with two lines also expects 1.
        EXPECT_EQ(soundCount("clear_sound.mp3"), 1);
        ASSERT_TRUE(settle());
        EXPECT_FALSE(hasLineOnBoard(box));
    }
}

// The moved tile closes row 3 over columns 1..3 and column 3 over rows 3..5, which is 3 + 3 - 1 =
// 5 cells. A sweep covers seven cells, three of them already counted, so it adds 4.
TEST_F(KxClearBoxTest, ACrossingEarnsASweepAtTheMovedTileAndCountsSharedCellsOnce) {
    start();
    paint({".......", "...5...", "...5...", ".55.5..", ".......", ".......", "......."});
    step();
    drag(KxCell(4, 3), KxCell(3, 3));
    step(4);
    ASSERT_EQ(owner.hearts.size(), 1u);
    ASSERT_EQ(owner.effects[0].size(), 1u);
    const int id = owner.effects[0][0].id;
    // Either direction is accepted, as the sum below is the same for a row and a column.
    EXPECT_TRUE(id == 5 || id == 6);
    EXPECT_EQ(owner.effects[0][0].centre, KxCell(3, 3));
    EXPECT_EQ(owner.hearts[0], 5 + 4);  // the sweep's row or column shares three cells
}

TEST_F(KxClearBoxTest, SpecialTilesInALineRequestTheirEffects) {
    start();
    // Rabbit (colour 4) at (0, 0) in a line of three on row 0.
    paint({".......", ".......", ".......", ".......", ".......", "..4....", "r4....."});
    step();
    drag(KxCell(2, 1), KxCell(2, 0));
    step(4);
    ASSERT_EQ(owner.hearts.size(), 1u);
    ASSERT_EQ(owner.effects[0].size(), 1u);
    EXPECT_EQ(owner.effects[0][0].id, 0);
    // Three line cells and nine rabbit cells, two of them shared when it takes row 0.
    EXPECT_TRUE(owner.hearts[0] == 12 || owner.hearts[0] == 10) << owner.hearts[0];
    ASSERT_TRUE(settle());

    // A cow tile: effect 8 and the bottom two rows.
    paint({".......", ".......", ".......", ".......", "..4....", "w4.....", "......."});
    step();
    // The first half's cascades have added entries of their own, so both lists are emptied to make
    // index 0 the cow's clear.
    owner.hearts.clear();
    owner.effects.clear();
    drag(KxCell(2, 2), KxCell(2, 1));
    step(4);
    ASSERT_EQ(owner.hearts.size(), 1u);
    ASSERT_EQ(owner.effects[0].size(), 1u);
    EXPECT_EQ(owner.effects[0][0].id, 8);
    // The two rows hold 14 cells and include the whole line, so the line adds nothing: 3 + 14 - 3
    // = 14.
    EXPECT_EQ(owner.hearts[0], 3 + 14 - 3);  // the line lies in row 1
    EXPECT_EQ(soundCount("cow_cry.mp3"), 1);
    EXPECT_TRUE(box->isEffectRunning());
    ASSERT_TRUE(settle());
}

TEST_F(KxClearBoxTest, TheHintComesThreeToFourSecondsAfterSettlingAndOnlyWhileIdle) {
    start();
    // 4 unlocked seconds after the countdown: the three tiles pulse.
    auto pulsing = [this] {
        // The hint counts as shown only when all three pictures are larger than normal size. A
        // missing tile or picture reads as not pulsing, so this can be polled while the board
        // changes.
        for (KxClearTile* t : {box->tipTile(), box->tipPartner(), box->tipMover()})
            if (!t || !t->getTileSprite() || t->getTileSprite()->getScale() <= 1.0f) return false;
        return true;
    };
    const std::uint64_t idleFrom = frame() - 2;  // unlocked when the countdown ended
    std::uint64_t first = 0;
    for (int i = 0; i < 400 && !first; ++i) {
        step();
        if (pulsing()) first = frame();
    }
    ASSERT_NE(first, 0u);
    // Four seconds are 240 frames; the upper limit leaves six frames for the pulse to grow past
    // scale 1.
    EXPECT_GE(first - idleFrom, 240u);
    EXPECT_LE(first - idleFrom, 246u);

    // Play a move and time the hint after the board settles.
    KxBoardModel copy;
    int colours[kBoardCells];
    box->colours(colours);
    // Only colours are copied, which is enough for listing moves. A listed move is used so that
    // the drag makes a line and is not undone.
    for (int i = 0; i < kBoardCells; ++i) copy.grid.types[i] = static_cast<std::int8_t>(colours[i]);
    auto moves = copy.allMoves();
    ASSERT_FALSE(moves.empty());
    seconds(2.0);  // let the pulse end
    drag(moves[0].first, moves[0].second);
    step(2);
    // Proves the swap has begun before settle() is asked, so the settled frame below belongs to
    // this move and not to the idle board before it.
    ASSERT_TRUE(box->isLock());
    ASSERT_TRUE(settle());
    const std::uint64_t settled = frame();
    std::uint64_t hint = 0;
    for (int i = 0; i < 400 && !hint; ++i) {
        step();
        if (pulsing()) hint = frame();
    }
    ASSERT_NE(hint, 0u);
    // The window runs from 179 to 242 frames: three to four seconds with a frame or two of slack
    // at either end.
    EXPECT_GE(hint - settled, 3u * 60u - 1u);
    EXPECT_LE(hint - settled, 4u * 60u + 2u);
}

// Repaints the board in the gap between the refill and the check for moves. The painted pattern
// has neither a line nor a move, so the board must deal again before it settles.
TEST_F(KxClearBoxTest, ASettledBoardWithoutAMoveIsDealtAgain) {
    start();
    paint({".......", ".......", ".......", ".......", ".......", "..1....", "11....."});
    step();
    drag(KxCell(2, 1), KxCell(2, 0));
    // Wait for the refill (every cell full again), then leave no move and no line
    // before the check that follows it.
    auto anyEmpty = [this] {
        // A cell index turns into a column by the remainder and a row by the quotient of 7: index
        // 10 is column 3, row 1.
        for (int c = 0; c < kBoardCells; ++c)
            if (colourAt(c % 7, c / 7) == kEmptyType) return true;
        return false;
    };
    // An empty cell must be seen first. The board is also full before the clear, so waiting only
    // for a full board would end at once and the paint would come too early.
    for (int i = 0; i < 30 && !anyEmpty(); ++i) step();
    ASSERT_TRUE(anyEmpty());
    bool full = false;
    for (int i = 0; i < 120 && !full; ++i) {
        step();
        full = true;
        for (int c = 0; c < kBoardCells; ++c) full = full && colourAt(c % 7, c / 7) != kEmptyType;
    }
    ASSERT_TRUE(full);
    // The rabbit has colour 4, the same as the filler at (4, 2): (4 + 3 * 2) % 6 = 4. It therefore
    // adds a special flag without disturbing the pattern, and the flag must be gone after the new
    // deal.
    paint({".......", ".......", ".......", ".......", "....r..", ".......", "......."});
    ASSERT_TRUE(settle());
    EXPECT_FALSE(hasLineOnBoard(box));
    ASSERT_NE(box->tipTile(), nullptr);
    bool changed = false, special = false;
    for (int r = 0; r < kBoardRows; ++r)
        for (int c = 0; c < kBoardCols; ++c) {
            // Compares with the painted filler, so one differing cell is enough to show that new
            // colours were dealt.
            changed = changed || colourAt(c, r) != (c + 3 * r) % 6;
            special = special || box->tileInline(c, r)->getSpecialType() != 0;
        }
    EXPECT_TRUE(changed);
    EXPECT_FALSE(special);
    EXPECT_EQ(box->tipCountDown(), 4);
}

// On an idle board a skill reports its clear inside the call, with no frame in between. On a busy
// board one skill can wait: a later one takes its place, but skill 2 leaves the waiting 5 alone.
TEST_F(KxClearBoxTest, SkillsStartAtOnceWhenIdleAndWaitForTheSettleOtherwise) {
    start();
    box->runCharacterEffect(7);  // 3 × 3 block
    EXPECT_TRUE(box->isLock());
    ASSERT_EQ(owner.hearts.size(), 1u);
    EXPECT_EQ(owner.hearts[0], 9);
    ASSERT_EQ(owner.effects[0].size(), 1u);
    EXPECT_EQ(owner.effects[0][0].id, 11);
    // A block skill's effect carries no cell of the board as its centre.
    EXPECT_EQ(owner.effects[0][0].centre, KxCell(-1, -1));
    // Fired while busy: the later one waits, replacing the first.
    box->runCharacterEffect(6);
    box->runCharacterEffect(5);
    box->runCharacterEffect(2);  // dropped
    EXPECT_EQ(box->waitingSkill(), 5);
    ASSERT_TRUE(settle());
    // The waiting skill's clear came (one colour), and nothing waits now.
    bool oneColour = false;
    // Searches all clears, because cascades may come before the waiting skill's clear and their
    // number is random.
    for (auto& e : owner.effects)
        for (auto& s : e) oneColour = oneColour || s.id == 10;
    EXPECT_TRUE(oneColour);
    EXPECT_EQ(box->waitingSkill(), -1);
    // Skills of other characters do nothing on an idle board but a clear of nothing.
    const std::size_t clears = owner.hearts.size();
    box->runCharacterEffect(6);
    // The board is idle again, so skill 6 adds its clear within the call, worth ten hearts.
    EXPECT_EQ(owner.hearts.size(), clears + 1);
    EXPECT_EQ(owner.hearts.back(), 10);
    ASSERT_TRUE(settle());
}

// The waiting skill is tied to a clear that settles, not to the board becoming free. An undone
// swap unlocks the board without a clear, so the skill stays until the next swap that makes a
// line.
TEST_F(KxClearBoxTest, ASkillFiredWhileASwapIsUndoneWaitsForTheNextSettledClear) {
    start();
    paint({".......", ".......", ".......", ".......", ".......", "..1....", "11....."});
    step();
    drag(KxCell(4, 4), KxCell(5, 4));  // no line: undone
    box->runCharacterEffect(7);
    EXPECT_EQ(box->waitingSkill(), 7);
    step(8);
    EXPECT_FALSE(box->isLock());
    EXPECT_TRUE(owner.hearts.empty());
    EXPECT_EQ(box->waitingSkill(), 7);
    // Uses the line painted at the beginning, which the refused swap at row 4 left intact.
    drag(KxCell(2, 1), KxCell(2, 0));
    ASSERT_TRUE(settle());
    bool block = false;
    for (auto& e : owner.effects)
        for (auto& x : e) block = block || x.id == 11;
    EXPECT_TRUE(block);
    EXPECT_EQ(box->waitingSkill(), -1);
}

// endGame() during an effect only asks for the end: the game counts as started until the running
// clear has been refilled. Cleaning up then takes 1.1 s, which is 66 frames.
TEST_F(KxClearBoxTest, AnEndDuringAnEffectWaitsForTheRefillThenCleansUp) {
    start();
    paint({".......", ".......", ".......", ".......", "..4....", "w4.....", "......."});
    step();
    drag(KxCell(2, 2), KxCell(2, 1));
    // Long enough to pass the swap and the clear and still be inside the cow's effect; the check
    // below guards that.
    step(10);
    ASSERT_TRUE(box->isEffectRunning());
    box->endGame();
    EXPECT_TRUE(box->isGameStarted());
    // Zero means not ended yet, and 600 frames bound the wait.
    std::uint64_t ended = 0;
    for (int i = 0; i < 600 && !ended; ++i) {
        step();
        if (!box->isGameStarted()) ended = frame();
    }
    ASSERT_NE(ended, 0u);
    EXPECT_TRUE(box->isLock());
    while (owner.cleans == 0 && frame() < ended + 200) step();
    EXPECT_EQ(owner.cleans, 1);
    // 1.1 s after the end (an action started inside a frame's action walk begins a frame later).
    EXPECT_GE(owner.cleanFrame - ended, 66u);
    EXPECT_LE(owner.cleanFrame - ended, 67u);
    step(30);
    // Thirty frames after the cleanup the cells must still be empty, so no refill may follow an
    // end.
    for (int r = 0; r < kBoardRows; ++r)
        for (int c = 0; c < kBoardCols; ++c) EXPECT_EQ(colourAt(c, r), kEmptyType);
    // Touches and skills after the end do nothing.
    box->runCharacterEffect(7);
    EXPECT_EQ(box->waitingSkill(), -1);
    step(200);
    EXPECT_EQ(owner.cleans, 1);
}

// With no effect running, endGame() empties the cells within the call; only the pictures and
// hearts still need frames.
TEST_F(KxClearBoxTest, AnEndWithoutEffectsShrinksEveryTileAndSendsAHeartFromEach) {
    start();
    box->endGame();
    EXPECT_FALSE(box->isGameStarted());
    EXPECT_TRUE(box->isLock());
    for (int r = 0; r < kBoardRows; ++r)
        for (int c = 0; c < kBoardCols; ++c) EXPECT_EQ(colourAt(c, r), kEmptyType);
    step(10);  // 0.15 s: the hearts leave
    // With 49 hearts in flight none is left in the pool; once they have landed it holds at least
    // that many.
    EXPECT_EQ(KxClearTile::heartPoolSize(), 0);
    step(30);
    EXPECT_GE(KxClearTile::heartPoolSize(), 49);
    int pooled = 0;
    // Pictures go back to the pool of their own colour, so only the sum over the colours can be
    // compared with 49.
    for (int c = 0; c < kTileColours; ++c) pooled += KxClearTile::poolSize(c);
    EXPECT_GE(pooled, 49);
    step(30);
    // 10 + 30 + 30 = 70 frames have passed, just beyond the 66 the cleanup takes.
    EXPECT_EQ(owner.cleans, 1);
}

TEST_F(KxClearBoxTest, TouchesMapToCellsByTruncation) {
    start();
    auto* layer = box->tilesLayer();
    auto cellAt = [&](float x, float boardY) {
        // Touches are in screen coordinates, so the offset of 176 turns a height on the board into
        // one on the screen.
        engine::Touch t(1, engine::Vec2(x, boardY + 176.f));
        return layer->tileInTouch({&t});
    };
    EXPECT_EQ(cellAt(2.f, 100.f), box->tileInline(0, 0));
    // A point below the board still gives row 0, because converting a small negative quotient to
    // an integer cuts towards zero. Rounding down would give row -1 and no tile.
    EXPECT_EQ(cellAt(50.f, -60.f), box->tileInline(0, 0));
    EXPECT_EQ(cellAt(634.f, 649.f), box->tileInline(6, 6));
    EXPECT_EQ(cellAt(635.f, 100.f), nullptr);
    EXPECT_EQ(cellAt(100.f, 650.f), nullptr);
    // A diagonal move does nothing; going on onto a side neighbour swaps.
    paint({".......", ".......", ".......", ".......", ".......", ".......", "......."});
    auto& in = engine::Director::instance().getEventDispatcher();
    in.injectTouchBegan(1, box->screenPoint(3, 3));
    step();
    in.injectTouchMoved(1, box->screenPoint(4, 4));
    step();
    EXPECT_FALSE(box->isLock());
    in.injectTouchMoved(1, box->screenPoint(4, 3));
    step();
    EXPECT_TRUE(box->isLock());
    // The swap makes no line, so seven frames cover its six-frame way there and back.
    step(7);
    in.injectTouchEnded(1, box->screenPoint(4, 3));
    step();
    EXPECT_FALSE(box->isLock());
}

// A cell lets go of its picture as soon as removeSprite() is called, while the picture goes on
// animating by itself. A normal one returns to its pool hidden and at scale 1, and the next tile
// of that colour gets the same object.
TEST_F(KxClearBoxTest, PoolsReuseNormalPicturesAndDestroySpecialOnes) {
    start();
    KxClearTile* t = box->tileInline(3, 3);
    const int colour = t->getType();
    engine::Sprite* picture = t->getTileSprite();
    const int before = KxClearTile::poolSize(colour);
    t->removeSprite(0.1f, true);
    EXPECT_EQ(t->getTileSprite(), nullptr);
    step(40);
    EXPECT_EQ(KxClearTile::poolSize(colour), before + 1);
    EXPECT_FALSE(picture->isVisible());
    EXPECT_EQ(picture->getScale(), 1.0f);
    t->setType(colour, 0);
    EXPECT_EQ(t->getTileSprite(), picture);
    // A special tile's picture is made for it and destroyed when cleared.
    const std::size_t layerChildren = box->tilesLayer()->getChildrenCount();
    t->setType(colour, 1);
    EXPECT_EQ(box->tilesLayer()->getChildrenCount(), layerChildren + 1);
    t->removeSprite(0.1f, false);
    // Eight frames outlast the 0.1 s removal, which takes six.
    step(8);
    EXPECT_EQ(box->tilesLayer()->getChildrenCount(), layerChildren);
    // Removing an empty cell clears its flag and sends no heart.
    const int hearts = KxClearTile::heartPoolSize();
    t->setReadyToRemove(true);
    t->removeSprite(0.1f, true);
    EXPECT_FALSE(t->isReadyToRemove());
    step(20);
    EXPECT_EQ(KxClearTile::heartPoolSize(), hearts);
    // More than 12 tiles of one colour: the pool grows and keeps the new pictures.
    paint({"0000000", "1111111", "0000000", "1111111", "0000000", "1111111", "0000000"});
    // Four of the painted rows are colour 0, so 28 pictures are in use and none may be left over.
    EXPECT_EQ(KxClearTile::poolSize(0), 0);
}

// The second trigger at 3 s moves the end from about 5 s to about 8 s: the border still runs at 7
// s and is gone at 8.1 s.
TEST_F(KxClearBoxTest, TheStarBorderLastsFiveTicksAfterItsLastTrigger) {
    KxClearAnimate* stars = box->clearAnimate();
    stars->runStarAnimate01();
    ASSERT_TRUE(stars->isStarRunning());
    EXPECT_EQ(stars->starLayer()->getChildrenCount(), 28u);
    seconds(3.0);
    engine::Layer* layer = stars->starLayer();
    stars->runStarAnimate01();  // renewed: no second set
    EXPECT_EQ(stars->starLayer(), layer);
    seconds(4.0);
    EXPECT_TRUE(stars->isStarRunning());
    seconds(1.1);
    EXPECT_FALSE(stars->isStarRunning());
    EXPECT_EQ(stars->starLayer(), nullptr);
}

// Plays each move twice from the same colours, flags and seed, once on the board and once in the
// model. Both must draw random numbers in the same order, so an extra draw on either side shows up
// as different cells.
TEST_F(KxClearBoxTest, TheLogicOnlyResolutionSettlesLikeTheBoard) {
    start();
    for (int move = 0; move < 25; ++move) {
        SCOPED_TRACE(move);
        KxBoardModel model;
        int colours[kBoardCells];
        box->colours(colours);
        for (int i = 0; i < kBoardCells; ++i) {
            model.grid.types[i] = static_cast<std::int8_t>(colours[i]);
            model.grid.specials[i] = static_cast<std::int8_t>(box->tileInline(i % 7, i / 7)->getSpecialType());
        }
        auto moves = model.allMoves();
        ASSERT_FALSE(moves.empty());
        // The remainder keeps the index in range while it walks through the list: move 7 with five
        // moves takes entry 2.
        const auto swap = moves[static_cast<std::size_t>(move) % moves.size()];
        const std::uint64_t seed = 1000 + static_cast<std::uint64_t>(move);
        engine::Random::instance().seed(seed);
        const std::size_t clearsBefore = owner.hearts.size();
        const int heartsBefore = owner.totalHearts();
        drag(swap.first, swap.second);
        step(2);
        ASSERT_TRUE(settle());
        // The board has used up random numbers while settling, so the generator is set back before
        // the model runs. This must wait for settle(), or the board would draw from the new
        // sequence.
        engine::Random::instance().seed(seed);
        const KxBoardModel::Outcome out = model.resolveSwap(swap.first, swap.second);
        ASSERT_TRUE(out.lined);
        // Sums over the swap's clear and all its cascades, since the model returns one total for
        // the whole resolution.
        EXPECT_EQ(owner.totalHearts() - heartsBefore, out.hearts);
        EXPECT_EQ(static_cast<int>(owner.hearts.size() - clearsBefore), out.clears);
        box->colours(colours);
        for (int i = 0; i < kBoardCells; ++i) {
            ASSERT_EQ(colours[i], model.grid.types[i]) << i;
            ASSERT_EQ(box->tileInline(i % 7, i / 7)->getSpecialType(), model.grid.specials[i]) << i;
        }
        step(3);
    }
}

}  // namespace
}  // namespace duel_test
