/*
 * Checks the board rules on plain colour grids, with no scene running. Grids are painted by hand,
 * dealt by the rules or taken from a KxBoardModel, and then go through line search, move search,
 * group gathering and the cell choices of the effects. Results are compared with known layouts or,
 * for the move search, with a second slower answer from the model. Random is one shared instance,
 * so the tests that draw from it seed it first and their boards repeat from run to run.
 */
#include "src/duel/KxBoardRules.h"

#include "engine/base/Random.h"
#include "src/duel/KxBoardModel.h"
#include "src/duel/effects/KxEffectCells.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Rows top first, '0'..'5' colours, '.' empty.
KxColourGrid paint(const std::vector<std::string>& rows) {
    KxColourGrid g;
    for (int i = 0; i < kBoardRows; ++i)
        for (int c = 0; c < kBoardCols; ++c) {
            // The indexing is unchecked, so a caller must give kBoardRows strings of at least
            // kBoardCols characters.
            const char ch = rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)];
            // Row 0 is the bottom of the board, so the text is flipped: with seven rows, the first
            // string lands in row 6 and the last in row 0.
            g.set(c, kBoardRows - 1 - i, ch == '.' ? kEmptyType : ch - '0', 0);
        }
    return g;
}

// The reference answer for kxrules::findMove: the model lists all moves of a copy of the grid, so
// a board has a move exactly when that list is not empty.
bool bruteForceHasMove(const KxColourGrid& g) {
    KxBoardModel m;
    m.grid = g;
    return !m.allMoves().empty();
}

// Collects effect requests in the order the check raises them. The tests read the list after the
// pass, so the pass has to work on this very object and not on a copy.
struct Requests {
    std::vector<KxEffectRequest> list;
    void operator()(int id, const KxCell& c) { list.push_back({id, c}); }
};

TEST(KxBoardRules, DealsHaveNoLineAndAMoveForManySeeds) {
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        engine::Random::instance().seed(seed);
        KxBoardModel m;
        // A full deal promises more than one pass of dealOnce: besides holding no line, the board
        // must offer a move.
        m.deal();
        ASSERT_FALSE(kxrules::hasLine(m.grid)) << seed;
        ASSERT_TRUE(m.findMove(nullptr)) << seed;
        for (int i = 0; i < kBoardCells; ++i) ASSERT_LT(m.grid.types[i], kTileColours);
    }
}

TEST(KxBoardRules, OneDealPassNeverHoldsALine) {
    engine::Random::instance().seed(99);
    for (int n = 0; n < 500; ++n) {
        KxColourGrid g;
        // The callback writes each chosen colour into the grid that is being dealt, so the choice
        // for a later cell can take the earlier ones into account.
        kxrules::dealOnce(g, [&g](int c, int r, int t) { g.set(c, r, t); });
        ASSERT_FALSE(kxrules::hasLine(g));
    }
}

TEST(KxBoardRules, MoveSearchAgreesWithTryingEverySwap) {
    engine::Random::instance().seed(5);
    int without = 0;
    for (int n = 0; n < 2000; ++n) {
        KxColourGrid g;
        kxrules::dealOnce(g, [&g](int c, int r, int t) { g.set(c, r, t); });
        // A null move asks only whether a move exists. Single passes are used here instead of
        // deal(), because they do not promise a move and so may also give boards where the right
        // answer is no.
        const bool found = kxrules::findMove(g, nullptr);
        ASSERT_EQ(found, bruteForceHasMove(g)) << n;
        without += found ? 0 : 1;
    }
    // The no-move pattern below has no move at all.
    KxColourGrid none;
    // Neighbours differ by 1 along a row and by 3 along a column, so a column alternates between
    // two colours. Column 0 reads 0, 3, 0, 3: filling the gap between two 0s needs a 0 beside a 3,
    // but the cells beside it hold 2 or 4. Within a row, equal colours stand six columns apart,
    // too far for one swap.
    for (int r = 0; r < kBoardRows; ++r)
        for (int c = 0; c < kBoardCols; ++c) none.set(c, r, (c + 3 * r) % 6);
    EXPECT_FALSE(kxrules::findMove(none, nullptr));
    EXPECT_FALSE(bruteForceHasMove(none));
    EXPECT_FALSE(kxrules::hasLine(none));
}

TEST(KxBoardRules, MoveSearchStartsTopRightAndReachesTheEdges) {
    // On the no-move pattern (c + 3r) % 6, colour 5 already stands at (2, 5) and
    // further cells that make no move.
    struct Case {
        const char* name;
        std::vector<KxCell> fives;
        // In the order tip, partner, mover: the first two are the matching pair, and the mover is
        // the cell whose swap completes the line. In the first case (1, 6) moves left to (0, 6),
        // on top of (0, 5) and (0, 4).
        KxMove expect;
    };
    const std::vector<Case> cases = {
        {"vertical pair in column 0, candidate beside", {{0, 5}, {0, 4}, {1, 6}}, {{0, 5}, {0, 4}, {1, 6}}},
        {"horizontal pair in the top row, candidate below", {{3, 6}, {4, 6}}, {{3, 6}, {4, 6}, {2, 5}}},
        // Two moves: the one found first from the top right is given, with the first
        // candidate in the pattern's order ((1, 6), two left of the pair).
        {"first from the top right", {{0, 5}, {0, 4}, {1, 6}, {3, 6}, {4, 6}}, {{3, 6}, {4, 6}, {1, 6}}},
    };
    for (const Case& k : cases) {
        KxColourGrid g;
        for (int r = 0; r < kBoardRows; ++r)
            for (int c = 0; c < kBoardCols; ++c) g.set(c, r, (c + 3 * r) % 6);
        for (const KxCell& x : k.fives) g.set(x.col, x.row, 5);
        KxMove m;
        ASSERT_TRUE(kxrules::findMove(g, &m)) << k.name;
        EXPECT_EQ(m.tip, k.expect.tip) << k.name;
        EXPECT_EQ(m.partner, k.expect.partner) << k.name;
        EXPECT_EQ(m.mover, k.expect.mover) << k.name;
    }
}

TEST(KxBoardRules, EffectDecisionTable) {
    // Builds the across and down lists by hand. The tile under test must appear in one of them
    // only, since the decision goes by the number of cells in both.
    auto list = [](std::vector<KxCell> cells) {
        KxCellList<5> l;
        for (auto& c : cells) l.push(c);
        return l;
    };
    KxEffectRequest req;
    const KxCell t(3, 2);
    // Four along a row over columns 2..5: effect 1 at column 3.
    ASSERT_TRUE(kxrules::decideEffect(t, list({{2, 2}, {4, 2}, {5, 2}, {3, 2}}), list({}), &req));
    EXPECT_EQ(req.id, 1);
    EXPECT_EQ(req.centre, KxCell(3, 2));
    // Five along a column over rows 1..5: effect 5 at row 3.
    ASSERT_TRUE(kxrules::decideEffect(KxCell(4, 1), list({}), list({{4, 2}, {4, 3}, {4, 4}, {4, 5}, {4, 1}}), &req));
    EXPECT_EQ(req.id, 5);
    // The tile is (4, 1) but the centre is (4, 3), so a straight line is centred on its middle and
    // not on the tile that was checked. The four along a row above cannot show this, as its tile
    // and centre are both (3, 2).
    EXPECT_EQ(req.centre, KxCell(4, 3));
    // Five along a row: effect 6.
    ASSERT_TRUE(kxrules::decideEffect(t, list({{1, 2}, {2, 2}, {4, 2}, {5, 2}, {3, 2}}), list({}), &req));
    EXPECT_EQ(req.id, 6);
    // Three across and two more down: effect 7 at the tile.
    ASSERT_TRUE(kxrules::decideEffect(t, list({{2, 2}, {4, 2}, {3, 2}}), list({{3, 1}, {3, 0}}), &req));
    EXPECT_EQ(req.id, 7);
    EXPECT_EQ(req.centre, t);
    // Both directions with four in all: no request.
    EXPECT_FALSE(kxrules::decideEffect(t, list({{2, 2}, {3, 2}}), list({{3, 1}, {3, 0}}), &req));
    // Three in a line: the manager makes nothing (-1).
    ASSERT_TRUE(kxrules::decideEffect(t, list({{2, 2}, {4, 2}, {3, 2}}), list({}), &req));
    // A true return therefore does not mean that an effect will appear; the id has to be looked at
    // too.
    EXPECT_EQ(req.id, -1);
}

TEST(KxBoardRules, AutomaticCheckGroupsAndCrossings) {
    // An L of five (row 0 columns 0..2, column 0 rows 0..2) and a separate line of six.
    KxColourGrid g = paint({
        "1212121",
        "2121212",
        "4444443",
        "1212121",
        "0121212",
        "0212121",
        "0001212",
    });
    Requests add;
    kxrules::KxGroupScratch s;
    kxrules::autoCheckPass(g, s, add);
    g.finishCheck();
    // The corner (0, 0) belongs to both arms of the L but counts once, 3 + 3 - 1 = 5. The count is
    // taken after finishCheck, which shows that the flags outlive it while the row and column
    // marks do not.
    EXPECT_EQ(g.flaggedCount(), 5 + 6);
    ASSERT_EQ(add.list.size(), 2u);
    EXPECT_EQ(add.list[0].id, 7);
    EXPECT_EQ(add.list[0].centre, KxCell(0, 0));
    EXPECT_EQ(add.list[1].id, 8);
    EXPECT_EQ(add.list[1].centre, KxCell(2, 4));  // mean column of 0..5
    // The marks are all unset again after the epoch flip.
    for (int r = 0; r < kBoardRows; ++r)
        for (int c = 0; c < kBoardCols; ++c) ASSERT_FALSE(g.isRowChecked(c, r) || g.isColChecked(c, r));
}
TEST(KxBoardRules, LargeGroupsAreGatheredWhole) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int flagged;
        std::vector<int> ids;
    };
    const std::vector<Case> cases = {
        {"3 x 3 block", {"1212121", "2121212", "1212121", "2144412", "1244421", "2144412", "1212121"}, 9, {8}},
        {"three full rows", {"1212121", "2121212", "1212121", "2121212", "4444444", "4444444", "4444444"}, 21, {8}},
        {"plus", {"1212121", "2121212", "1214121", "2144412", "1214121", "2121212", "1212121"}, 5, {7}},
    };
    // Lines that share cells must end as one group with one request. The 3 x 3 block holds six
    // lines of three, yet nine cells are flagged and a single id 8 is raised; the plus has five
    // cells and gets the crossing id 7.
    for (const Case& k : cases) {
        KxColourGrid g = paint(k.rows);
        Requests add;
        kxrules::KxGroupScratch s;
        kxrules::autoCheckPass(g, s, add);
        g.finishCheck();
        EXPECT_EQ(g.flaggedCount(), k.flagged) << k.name;
        ASSERT_EQ(add.list.size(), k.ids.size()) << k.name;
        for (std::size_t i = 0; i < k.ids.size(); ++i) EXPECT_EQ(add.list[i].id, k.ids[i]) << k.name;
    }
}

TEST(KxEffectCells, ChoicesStayOnTheBoardAndFollowTheirRules) {
    engine::Random::instance().seed(17);
    for (int n = 0; n < 200; ++n) {
        KxBoardModel m;
        m.deal();
        KxColourGrid& g = m.grid;
        KxCellList<9> rabbit;
        kxeffects::rabbitCells(g, rabbit);
        ASSERT_EQ(rabbit.size, 9);
        for (const KxCell& x : rabbit) ASSERT_TRUE(x.onGrid() && x.row <= 5);
        EXPECT_EQ(rabbit[0].col, 5);
        EXPECT_EQ(rabbit[3].col, 3);
        EXPECT_EQ(rabbit[6].col, 1);

        KxCellList<kBoardCells> ten;
        kxeffects::randomTenCells(g, ten);
        std::set<std::pair<int, int>> distinct;
        // The set folds repeated cells together, so ten entries mean ten different cells.
        for (const KxCell& x : ten) distinct.insert({x.col, x.row});
        ASSERT_EQ(distinct.size(), 10u);

        KxCellList<9> block;
        // A whole block fits on the board only if its middle keeps one cell away from every edge.
        KxCell middle = kxeffects::squareCells(g, block);
        ASSERT_EQ(block.size, 9);
        for (const KxCell& x : block) {
            ASSERT_TRUE(x.onGrid());
            ASSERT_LE(std::abs(x.col - middle.col), 1);
            ASSERT_LE(std::abs(x.row - middle.row), 1);
        }
    }
}

TEST(KxEffectCells, FireBallsTakeTheSeventhCellOfAFullyFlaggedColumn) {
    engine::Random::instance().seed(3);
    KxColourGrid g;
    for (int r = 0; r < kBoardRows; ++r)
        for (int c = 0; c < kBoardCols; ++c) g.set(c, r, (c + 3 * r) % 6);
    // Column 3 has no unflagged cell left, while column 1 still has six. A full column must not
    // shorten the list: there is one fire ball each for columns 1, 3 and 5.
    for (int r = 0; r < kBoardRows; ++r) g.flag(3, r);
    g.flag(1, 0);
    KxCellList<3> cells;
    kxeffects::fireBallCells(g, cells);
    ASSERT_EQ(cells.size, 3);
    EXPECT_EQ(cells[0].col, 1);
    EXPECT_NE(cells[0].row, 0);  // never the flagged cell
    EXPECT_EQ(cells[1].col, 3);  // taken anyway
    EXPECT_EQ(cells[2].col, 5);
}

TEST(KxEffectCells, SweepGroupsSpreadOutward) {
    KxColourGrid g;
    KxCell groups[7][2];
    int counts[7];
    // Kind 5 runs along the row. From column 0 there is nothing to the left, so each group after
    // the first has one cell, and the farthest is six columns away: seven groups with the centre.
    EXPECT_EQ(kxeffects::sweepCells(g, KxCell(0, 2), 5, groups, counts), 7);
    for (int k = 1; k < 7; ++k) {
        EXPECT_EQ(counts[k], 1);
        EXPECT_EQ(groups[k][0], KxCell(k, 2));
    }
    // Kind 6 runs along the column. From row 3 both ends are three cells away, giving four groups
    // of 1 + 2 + 2 + 2 cells, with the lower row first in each pair.
    ASSERT_EQ(kxeffects::sweepCells(g, KxCell(3, 3), 6, groups, counts), 4);
    EXPECT_EQ(counts[0], 1);
    for (int k = 1; k < 4; ++k) {
        EXPECT_EQ(counts[k], 2);
        EXPECT_EQ(groups[k][0], KxCell(3, 3 - k));
        EXPECT_EQ(groups[k][1], KxCell(3, 3 + k));
    }
}

TEST(KxEffectCells, OneColourPassesOnAndEndsOnAnEmptyBoard) {
    engine::Random::instance().seed(8);
    KxColourGrid one;
    // Only colour 2 is on the board, so whichever colour is drawn first, the choice must pass on
    // until it reaches this cell.
    one.set(4, 4, 2);
    KxCellList<kBoardCells> cells;
    kxeffects::oneColourCells(one, cells);
    ASSERT_EQ(cells.size, 1);
    EXPECT_EQ(cells[0], KxCell(4, 4));
    KxColourGrid empty;
    // The list still holds the cell from the call before, so a size of 0 also shows that the call
    // starts the list afresh.
    kxeffects::oneColourCells(empty, cells);
    EXPECT_EQ(cells.size, 0);
}

TEST(KxBoardModel, ResolvedSwapsSettleWithoutLinesAndKeepAMove) {
    engine::Random::instance().seed(21);
    KxBoardModel m;
    m.deal();
    int hearts = 0;
    for (int move = 0; move < 300; ++move) {
        // Listed anew each time, since the swap before has changed the board.
        auto moves = m.allMoves();
        ASSERT_FALSE(moves.empty());
        const KxColourGrid before = m.grid;
        KxBoardModel::Outcome out = m.resolveSwap(moves.front().first, moves.front().second);
        ASSERT_TRUE(out.lined);
        ASSERT_GE(out.hearts, 3);
        hearts += out.hearts;
        ASSERT_FALSE(kxrules::hasLine(m.grid));
        ASSERT_TRUE(m.findMove(nullptr));
        (void)before;
    }
    // 300 moves of at least 3 hearts already give 900, so the total passes this only if some swap
    // cleared more than a plain line.
    EXPECT_GT(hearts, 900);
    // A swap that makes no line changes nothing.
    KxColourGrid none;
    for (int r = 0; r < kBoardRows; ++r)
        for (int c = 0; c < kBoardCols; ++c) none.set(c, r, (c + 3 * r) % 6);
    // Any swap will do on this pattern, as none of them makes a line; the grid must come back
    // whole, with the two cells in their old places.
    m.grid = none;
    KxBoardModel::Outcome out = m.resolveSwap(KxCell(0, 0), KxCell(1, 0));
    EXPECT_FALSE(out.lined);
    EXPECT_TRUE(m.grid == none);
}
}  // namespace
