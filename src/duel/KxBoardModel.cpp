/*
 * Plays the board rules on a plain grid, without pictures or timing. A swap is tried in place and
 * undone if it makes no line; otherwise clearing, refilling and checking repeat until no cell is
 * flagged. Remove flags link the steps: the checks and effects work on the grid first, then clear
 * counts the flagged cells, empties them and refills the columns. A settled grid without a move is
 * dealt again, so a resolved swap ends with a playable board.
 */
#include "src/duel/KxBoardModel.h"

#include "src/duel/effects/KxEffectCells.h"

#include <cstring>

KxColourGrid::KxColourGrid() {
    std::memset(types, kEmptyType, sizeof types);
    std::memset(specials, 0, sizeof specials);
    std::memset(flags, 0, sizeof flags);
    // Marks start at 1 while epoch starts at 0, so no cell counts as checked before the first
    // pass.
    std::memset(rowMarks, 1, sizeof rowMarks);
    std::memset(colMarks, 1, sizeof colMarks);
}

void KxColourGrid::set(int c, int r, int type, int special) {
    types[at(c, r)] = static_cast<std::int8_t>(type);
    specials[at(c, r)] = static_cast<std::int8_t>(special);
    flags[at(c, r)] = false;
}

void KxColourGrid::swap(const KxCell& a, const KxCell& b) {
    // Remove flags are not exchanged; they belong to the position, not to the colour.
    std::swap(types[at(a.col, a.row)], types[at(b.col, b.row)]);
    std::swap(specials[at(a.col, a.row)], specials[at(b.col, b.row)]);
}

int KxColourGrid::flaggedCount() const {
    int n = 0;
    for (bool f : flags) n += f ? 1 : 0;
    return n;
}

bool KxColourGrid::operator==(const KxColourGrid& o) const {
    // Flags, check marks and epoch are left out, so grids with the same contents are equal
    // whatever checks have run.
    return std::memcmp(types, o.types, sizeof types) == 0 &&
           std::memcmp(specials, o.specials, sizeof specials) == 0;
}

void KxBoardModel::deal() {
    do {
        kxrules::dealOnce(grid, [this](int c, int r, int t) { grid.set(c, r, t, 0); });
    } while (!kxrules::findMove(grid, nullptr));
}

namespace {
// Looks only at the two moved cells of a swapped copy.
struct SwappedView {
    const KxColourGrid& g;
    KxCell a, b;
    int type(int c, int r) const {
        KxCell x(c, r);
        // Each moved cell answers with the other's colour: for a (2,3) and b (3,3), asking for
        // (2,3) reads (3,3).
        if (x == a) return g.type(b.col, b.row);
        if (x == b) return g.type(a.col, a.row);
        return g.type(c, r);
    }
};
}  // namespace

bool KxBoardModel::swapMakesLine(const KxCell& a, const KxCell& b) const {
    SwappedView v{grid, a, b};
    KxCellList<5> h, w;
    // Only these two cells change colour, so a new line must pass through one of them.
    return kxrules::lineAt(v, a.col, a.row, h, w) || kxrules::lineAt(v, b.col, b.row, h, w);
}

std::vector<std::pair<KxCell, KxCell>> KxBoardModel::allMoves() const {
    std::vector<std::pair<KxCell, KxCell>> moves;
    for (int r = 0; r < kBoardRows; ++r)
        for (int c = 0; c < kBoardCols; ++c) {
            if (c + 1 < kBoardCols && swapMakesLine(KxCell(c, r), KxCell(c + 1, r)))
                moves.emplace_back(KxCell(c, r), KxCell(c + 1, r));
            if (r + 1 < kBoardRows && swapMakesLine(KxCell(c, r), KxCell(c, r + 1)))
                moves.emplace_back(KxCell(c, r), KxCell(c, r + 1));
        }
    return moves;
}

KxBoardModel::Outcome KxBoardModel::resolveSwap(const KxCell& a, const KxCell& b) {
    Outcome out;
    std::vector<Request> requests;
    bool rabbit = false, cow = false;
    auto add = [&](int id, const KxCell& centre) {
        // Ids 0 and 8 are accepted once per clear, 1 and 5 to 7 each time, and others are dropped;
        // two requests with id 0 give one effect.
        if (id == 0) { if (rabbit) return; rabbit = true; }
        else if (id == 8) { if (cow) return; cow = true; }
        else if (id != 1 && (id < 5 || id > 7)) return;
        requests.push_back({kxeffects::sweepDirection(id), centre});
    };
    grid.swap(a, b);
    if (!kxrules::checkSwap(grid, a, b, add)) {
        // The check needs the swapped grid, so a swap without a line has to be put back.
        grid.swap(a, b);
        return out;
    }
    out.lined = true;
    for (;;) {
        clear(requests, out);
        requests.clear();
        rabbit = cow = false;
        kxrules::autoCheckPass(grid, scratch_, add);
        // Flipping epoch makes the marks set in this pass stale for the next one.
        grid.finishCheck();
        if (grid.flaggedCount() == 0) break;
    }
    if (!kxrules::findMove(grid, nullptr)) {
        out.dealtAgain = true;
        deal();
    }
    return out;
}

void KxBoardModel::clear(std::vector<Request>& requests, Outcome& out) {
    // Runs from the last request to the first. The cell lists are discarded; only the flags on the
    // grid matter afterwards, so a cell hit by two effects counts once.
    for (auto it = requests.rbegin(); it != requests.rend(); ++it) {
        out.effects.push_back(it->id);
        switch (it->id) {
            case 0: { KxCellList<9> l; kxeffects::rabbitCells(grid, l); break; }
            case 1: { KxCellList<3> l; kxeffects::fireBallCells(grid, l); break; }
            case 5:
            case 6: {
                KxCell groups[7][2];
                int counts[7];
                kxeffects::sweepCells(grid, it->centre, it->id, groups, counts);
                break;
            }
            case 8: { KxCellList<14> l; kxeffects::cowCells(grid, l); break; }
            default: break;
        }
    }
    // Must come before the loop below, which resets the flags being counted.
    out.hearts += grid.flaggedCount();
    out.clears += 1;
    for (int i = 0; i < kBoardCells; ++i)
        if (grid.flags[i]) {
            grid.types[i] = kEmptyType;
            grid.specials[i] = 0;
            grid.flags[i] = false;
        }
    for (int c = 0; c < kBoardCols; ++c)
        kxrules::refillColumn(
            grid, c,
            [&](int from, int to, int) {
                // Copies the cell before emptying its source, or the colour and special kind would
                // be lost.
                grid.set(c, to, grid.type(c, from), grid.special(c, from));
                grid.set(c, from, kEmptyType, 0);
            },
            [&](int row, int, int, int colour, int special) { grid.set(c, row, colour, special); });
}
