#pragma once
// The cells that each clearing effect takes, with its random draws, over a grid
// adaptor G (see KxBoardRules.h) that also provides
//   bool isFlagged(int col, int row) const;  void flag(int col, int row);
// Each chooser flags the cells it takes and returns them in clearing order.
#include "src/duel/KxBoardRules.h"

#include <set>

namespace kxeffects {

// Effect 0 (rabbit): three L-shaped triples in the rows r and r + 1, r = random % 5,
// for the columns 5, 3 and 1 in this order.
template <class G>
void rabbitCells(G& g, KxCellList<9>& out) {
    out.clear();
    const int r = static_cast<int>(engine::arc4random() % 5);
    for (int c : {5, 3, 1}) {
        const KxCell triple[3] = {KxCell(c, r), KxCell(c + 1, r), KxCell(c, r + 1)};
        for (const KxCell& x : triple) {
            g.flag(x.col, x.row);
            out.push(x);
        }
    }
}

// Effect 1 (three fire balls): one cell in each of columns 1, 3 and 5, a random row
// moved up past flagged cells (the seventh cell looked at is taken anyway).
template <class G>
void fireBallCells(G& g, KxCellList<3>& out) {
    out.clear();
    for (int c : {1, 3, 5}) {
        int row = static_cast<int>(engine::arc4random() % 7);
        for (int i = 0; i < 6 && g.isFlagged(c, row); ++i) row = (row + 1) % 7;
        g.flag(c, row);
        out.push(KxCell(c, row));
    }
}

// The direction of effect 7, drawn when the effect is made: 5 (row) or 6 (column).
inline int sweepDirection(int id) {
    if (id != 7) return id;
    return (engine::arc4random() & 1u) == 0 ? 5 : 6;
}

// Effects 5 and 6: groups spreading outward from the centre along its row (5) or
// column (6). groups[0] is the centre alone (not flagged again); counts[k] is the
// size of group k. Returns the number of groups.
template <class G>
int sweepCells(G& g, const KxCell& centre, int type, KxCell groups[7][2], int counts[7]) {
    int n = 0;
    groups[0][0] = centre;
    counts[0] = 1;
    n = 1;
    const bool row = type == 5;
    int low = (row ? centre.col : centre.row) - 1;
    int high = (row ? centre.col : centre.row) + 1;
    const int limit = row ? kBoardCols : kBoardRows;
    while ((low >= 0 || high < limit) && n < 7) {
        counts[n] = 0;
        if (low >= 0) {
            KxCell x = row ? KxCell(low, centre.row) : KxCell(centre.col, low);
            g.flag(x.col, x.row);
            groups[n][counts[n]++] = x;
            --low;
        }
        if (high < limit) {
            KxCell x = row ? KxCell(high, centre.row) : KxCell(centre.col, high);
            g.flag(x.col, x.row);
            groups[n][counts[n]++] = x;
            ++high;
        }
        ++n;
    }
    return n;
}

// Effect 8 (cow): the bottom two rows, columns 6 down to 0, row 0 before row 1.
template <class G>
void cowCells(G& g, KxCellList<14>& out) {
    out.clear();
    for (int c = kBoardCols - 1; c >= 0; --c)
        for (int r = 0; r < 2; ++r) {
            g.flag(c, r);
            out.push(KxCell(c, r));
        }
}

// Effect 9: ten distinct cells; a drawn cell already taken moves on by two.
template <class G>
void randomTenCells(G& g, KxCellList<kBoardCells>& out) {
    out.clear();
    std::set<int> picked;
    while (picked.size() < 10) {
        int k = static_cast<int>(engine::arc4random() % kBoardCells);
        while (picked.count(k)) k = (k + 2) % kBoardCells;
        picked.insert(k);
    }
    for (int k : picked) {
        g.flag(k % kBoardCols, k / kBoardCols);
        out.push(KxCell(k % kBoardCols, k / kBoardCols));
    }
}

// Effect 10: every tile of a random colour, passing on to the next colour when the
// board holds none; on a board without coloured tiles the search ends empty.
template <class G>
void oneColourCells(G& g, KxCellList<kBoardCells>& out) {
    out.clear();
    int colour = static_cast<int>(engine::arc4random() % kTileColours);
    for (int tries = 0; tries < kTileColours && out.empty(); ++tries) {
        for (int r = 0; r < kBoardRows; ++r)
            for (int c = 0; c < kBoardCols; ++c)
                if (g.type(c, r) == colour) out.push(KxCell(c, r));
        if (out.empty()) colour = (colour + 1) % kTileColours;
    }
    for (const KxCell& x : out) g.flag(x.col, x.row);
}

// Effect 11: a 3 × 3 block whose lower left corner is (random % 5, random % 5),
// column drawn first; rows outer, columns inner.
template <class G>
KxCell squareCells(G& g, KxCellList<9>& out) {
    out.clear();
    const int c0 = static_cast<int>(engine::arc4random() % 5);
    const int r0 = static_cast<int>(engine::arc4random() % 5);
    for (int r = r0; r < r0 + 3; ++r)
        for (int c = c0; c < c0 + 3; ++c) {
            g.flag(c, r);
            out.push(KxCell(c, r));
        }
    return KxCell(c0 + 1, r0 + 1);
}

}  // namespace kxeffects
