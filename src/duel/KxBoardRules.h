#pragma once
// The board's rules over a grid of colours: the deal, the move search, the line
// check of a moved tile, the automatic check's groups, the effect a clear earns
// and the fall of a column. They are templates over a grid adaptor G so that the
// board (over its tiles) and the plain KxColourGrid (simulated player, logic-only
// resolution) share one rule.
//
// G provides:
//   int type(int col, int row) const      colour 0..5, 6 for empty and off the grid
// and, for the automatic check, the check marks:
//   bool isRowChecked(int col, int row) const, isColChecked(...)
//   void setRowChecked(int col, int row), setColChecked(...)
// Every random draw goes through engine::arc4random().
#include "engine/base/Random.h"

#include <cstdint>

constexpr int kBoardCols = 7;
constexpr int kBoardRows = 7;
constexpr int kTileColours = 6;
constexpr int kEmptyType = 6;
constexpr int kBoardCells = kBoardCols * kBoardRows;

struct KxCell {
    std::int8_t col = -1;
    std::int8_t row = -1;
    KxCell() = default;
    KxCell(int c, int r) : col(static_cast<std::int8_t>(c)), row(static_cast<std::int8_t>(r)) {}
    bool operator==(const KxCell& o) const { return col == o.col && row == o.row; }
    bool operator!=(const KxCell& o) const { return !(*this == o); }
    bool onGrid() const { return col >= 0 && col < kBoardCols && row >= 0 && row < kBoardRows; }
};

// A short list of cells with a fixed capacity (a group never exceeds the grid).
template <int N>
struct KxCellList {
    KxCell cells[N];
    int size = 0;
    void clear() { size = 0; }
    void push(const KxCell& c) { if (size < N) cells[size++] = c; }
    KxCell pop() { return cells[--size]; }
    bool contains(const KxCell& c) const {
        for (int i = 0; i < size; ++i)
            if (cells[i] == c) return true;
        return false;
    }
    bool empty() const { return size == 0; }
    const KxCell* begin() const { return cells; }
    const KxCell* end() const { return cells + size; }
    const KxCell& operator[](int i) const { return cells[i]; }
};

using KxLine = KxCellList<kBoardCells>;

// The move that a search found: the tile at A, its partner of the same colour and
// the candidate that the move brings into line.
struct KxMove {
    KxCell tip;
    KxCell partner;
    KxCell mover;
};

// The effect a clear earns: an id (-1 none) and the cell given to it.
struct KxEffectRequest {
    int id = -1;
    KxCell centre;
};

namespace kxrules {

// Colour for (c, r) during a deal; looks only at cells dealt before it.
template <class G>
int initRandType(const G& g, int c, int r, int t) {
    bool change = false;
    int avoid = -1;
    if (r >= 2 && g.type(c, r - 1) == t && g.type(c, r - 2) == t) {
        change = true;
        if (c >= 2) avoid = g.type(c - 1, r);
    } else if (c >= 2 && g.type(c - 1, r) == t && g.type(c - 2, r) == t) {
        change = true;
        if (r >= 2) avoid = g.type(c, r - 1);
    }
    if (!change) return t;
    int n = (t + 1) % kTileColours;
    if (n == avoid) n = (t + 2) % kTileColours;
    return n;
}

// One pass of the deal: set(c, r, colour) for rows 0..6, columns 0..6.
template <class G, class Set>
void dealOnce(const G& g, Set set) {
    for (int r = 0; r < kBoardRows; ++r)
        for (int c = 0; c < kBoardCols; ++c) {
            int t = static_cast<int>(engine::arc4random() % kTileColours);
            set(c, r, initRandType(g, c, r, t));
        }
}

// The move search from the top right; false when the grid holds no move.
template <class G>
bool findMove(const G& g, KxMove* found) {
    struct Pattern {
        int pc, pr;
        int n;
        int cand[6][2];
    };
    static const Pattern kPatterns[4] = {
        {0, -1, 6, {{0, 2}, {-1, 1}, {1, 1}, {0, -3}, {-1, -2}, {1, -2}}},  // vertical pair
        {0, -2, 4, {{0, 1}, {0, -3}, {-1, -1}, {1, -1}}},                  // vertical gap
        {1, 0, 6, {{-2, 0}, {-1, -1}, {-1, 1}, {3, 0}, {2, -1}, {2, 1}}},   // horizontal pair
        {2, 0, 4, {{3, 0}, {-1, 0}, {1, -1}, {1, 1}}},                     // horizontal gap
    };
    for (int r = kBoardRows - 1; r >= 0; --r)
        for (int c = kBoardCols - 1; c >= 0; --c) {
            int a = g.type(c, r);
            if (a >= kTileColours) continue;
            for (const Pattern& p : kPatterns) {
                if (g.type(c + p.pc, r + p.pr) != a) continue;
                for (int i = 0; i < p.n; ++i) {
                    int cc = c + p.cand[i][0], cr = r + p.cand[i][1];
                    if (g.type(cc, cr) == a) {
                        if (found) *found = {KxCell(c, r), KxCell(c + p.pc, r + p.pr), KxCell(cc, cr)};
                        return true;
                    }
                }
            }
        }
    return false;
}

// True when the grid holds a line of three or more.
template <class G>
bool hasLine(const G& g) {
    for (int r = 0; r < kBoardRows; ++r)
        for (int c = 0; c < kBoardCols; ++c) {
            int t = g.type(c, r);
            if (t >= kTileColours) continue;
            if (g.type(c + 1, r) == t && g.type(c + 2, r) == t) return true;
            if (g.type(c, r + 1) == t && g.type(c, r + 2) == t) return true;
        }
    return false;
}

// The line check of one tile T at (c, r): the row list H and the column list V,
// T appended to the one that makes a line. True when a line stands.
template <class G>
bool lineAt(const G& g, int c, int r, KxCellList<5>& h, KxCellList<5>& v) {
    h.clear();
    v.clear();
    const int t = g.type(c, r);
    auto tryAdd = [&](int cc, int rr, KxCellList<5>& list) {
        if (t < kTileColours && g.type(cc, rr) == t) {
            list.push(KxCell(cc, rr));
            return true;
        }
        return false;
    };
    if (tryAdd(c, r - 1, v)) tryAdd(c, r - 2, v);
    if (tryAdd(c, r + 1, v)) tryAdd(c, r + 2, v);
    if (v.size == 1) v.clear();
    if (tryAdd(c - 1, r, h)) tryAdd(c - 2, r, h);
    if (tryAdd(c + 1, r, h)) tryAdd(c + 2, r, h);
    if (h.size == 1) h.clear();
    if (h.size >= 2)
        h.push(KxCell(c, r));
    else if (v.size >= 2)
        v.push(KxCell(c, r));
    return h.size >= 2 || v.size >= 2;
}

// The middle of a line: along a row, the mean column in the tile's row; along a
// column, the mean row in the tile's column.
template <class L>
KxCell centerTilesInline(const KxCell& tile, const L& list, bool alongRow) {
    int sum = 0;
    for (const KxCell& x : list) sum += alongRow ? x.col : x.row;
    int mean = list.size > 0 ? sum / list.size : 0;
    return alongRow ? KxCell(mean, tile.row) : KxCell(tile.col, mean);
}

// The effect decision for a tile with its row and column lists. Returns false when
// no request is made (lines in both directions of four cells in all).
template <class LR, class LC>
bool decideEffect(const KxCell& tile, const LR& rowList, const LC& colList, KxEffectRequest* out) {
    const int r = rowList.size >= 2 ? rowList.size : 0;
    const int c = colList.size >= 2 ? colList.size : 0;
    const int s = r + c;
    if (r == 0 || c == 0) {
        int id = -1;
        if (s == 4) id = 1;
        else if (s == 5) id = r == 0 ? 5 : 6;
        else if (s >= 6) id = 8;
        *out = {id, r != 0 ? centerTilesInline(tile, rowList, true) : centerTilesInline(tile, colList, false)};
        return true;
    }
    if (s == 4) return false;
    *out = {s == 5 ? 7 : 8, tile};
    return true;
}

// Walks X's row (or column) both ways at once, the lower neighbour first.
template <class G, class L>
void collectRun(const G& g, const KxCell& x, bool alongRow, L& run) {
    const int t = g.type(x.col, x.row);
    if (t >= kTileColours) return;  // an empty cell starts no run
    bool lowOn = true, highOn = true;
    for (int step = 1; lowOn || highOn; ++step) {
        if (lowOn) {
            KxCell n = alongRow ? KxCell(x.col - step, x.row) : KxCell(x.col, x.row - step);
            if (g.type(n.col, n.row) == t) run.push(n);
            else lowOn = false;
        }
        if (highOn) {
            KxCell n = alongRow ? KxCell(x.col + step, x.row) : KxCell(x.col, x.row + step);
            if (g.type(n.col, n.row) == t) run.push(n);
            else highOn = false;
        }
    }
}

// Scratch lists of the automatic check, kept by the caller across groups.
struct KxGroupScratch {
    KxLine rowTiles, colTiles, rowRun, colRun;
    KxCellList<2 * kBoardCells> stack;  // a cell is pushed once per direction at most
};

// Gathers the group of T; returns false when T was gathered earlier in this pass.
// The group's lines are left in scratch.rowTiles / colTiles; centre is its first
// crossing, or T when it has none.
template <class G>
bool checkTile(G& g, const KxCell& t, KxGroupScratch& s, KxCell* centre) {
    if (g.isRowChecked(t.col, t.row) || g.isColChecked(t.col, t.row)) return false;
    s.rowTiles.clear();
    s.colTiles.clear();
    s.rowRun.clear();
    s.colRun.clear();
    s.stack.clear();
    s.stack.push(t);
    bool haveCentre = false;
    *centre = t;
    while (!s.stack.empty()) {
        KxCell x = s.stack.pop();
        // A run of two or more beside X joins the group's line in that direction.
        auto gather = [&](bool alongRow, KxLine& run, KxLine& tiles) {
            const bool marked = alongRow ? g.isRowChecked(x.col, x.row) : g.isColChecked(x.col, x.row);
            if (marked) return 0;
            collectRun(g, x, alongRow, run);
            const int n = run.size;
            if (n >= 2)
                for (const KxCell& y : run) {
                    s.stack.push(y);
                    if (alongRow) g.setRowChecked(y.col, y.row);
                    else g.setColChecked(y.col, y.row);
                    tiles.push(y);
                }
            run.clear();
            return n;
        };
        const int nR = gather(true, s.rowRun, s.rowTiles);
        const int nC = gather(false, s.colRun, s.colTiles);
        const bool onRow = g.isRowChecked(x.col, x.row) || nR >= 2;
        const bool onCol = g.isColChecked(x.col, x.row) || nC >= 2;
        if (onRow && onCol) {
            if (!haveCentre) {
                haveCentre = true;
                *centre = x;
            }
            if (!s.rowTiles.contains(x) && !s.colTiles.contains(x)) s.rowTiles.push(x);
        } else if (nR >= 2) {
            if (!s.rowTiles.contains(x)) s.rowTiles.push(x);
        } else if (nC >= 2) {
            if (!s.colTiles.contains(x)) s.colTiles.push(x);
        }
        g.setRowChecked(x.col, x.row);
        g.setColChecked(x.col, x.row);
    }
    return true;
}

// Flagging for the board's own lines. G also provides
//   int special(int col, int row) const;  bool isFlagged(int col, int row) const;
//   void flagForRemoval(int col, int row)   (flags the cell and records it)
// and add(id, cell) requests an effect. A flagged cell is left alone, so a cell in
// two lines counts once and a special tile requests its effect once.
template <class G, class Add>
void addTileToRemoveTiles(G& g, const KxCell& x, Add& add) {
    if (g.isFlagged(x.col, x.row)) return;
    g.flagForRemoval(x.col, x.row);
    const int s = g.special(x.col, x.row);
    if (s != 0) add(s == 1 ? 0 : 8, x);
}

template <class G, class L, class Add>
void addArrayToRemoveTiles(G& g, const L& list, Add& add) {
    for (const KxCell& x : list) addTileToRemoveTiles(g, x, add);
}

// The check of one moved tile: its lines flagged and their effect requested.
template <class G, class Add>
bool checkMovedTile(G& g, const KxCell& t, Add& add) {
    KxCellList<5> h, v;
    const bool line = lineAt(g, t.col, t.row, h, v);
    if (h.size + v.size >= 4) {
        KxEffectRequest req;
        if (decideEffect(t, h, v, &req)) add(req.id, req.centre);
    }
    if (h.size >= 2) addArrayToRemoveTiles(g, h, add);
    if (v.size >= 2) addArrayToRemoveTiles(g, v, add);
    return line;
}

// The check of a swap: both cells are checked, always.
template <class G, class Add>
bool checkSwap(G& g, const KxCell& first, const KxCell& second, Add& add) {
    const bool a = checkMovedTile(g, first, add);
    const bool b = checkMovedTile(g, second, add);
    return a || b;
}

// One pass of the automatic check over the full grid (marks are left set: the
// caller flips its epoch afterwards).
template <class G, class Add>
void autoCheckPass(G& g, KxGroupScratch& s, Add& add) {
    for (int r = 0; r < kBoardRows; ++r)
        for (int c = 0; c < kBoardCols; ++c) {
            KxCell centre;
            if (!checkTile(g, KxCell(c, r), s, &centre)) continue;
            const int nRow = s.rowTiles.size, nCol = s.colTiles.size;
            bool decided = false;
            if (nRow + nCol >= 4) {
                decided = true;
                KxEffectRequest req;
                if (decideEffect(centre, s.rowTiles, s.colTiles, &req)) add(req.id, req.centre);
            }
            if (nRow >= 2) addArrayToRemoveTiles(g, s.rowTiles, add);
            if (nCol >= 2) addArrayToRemoveTiles(g, s.colTiles, add);
            if (decided) addTileToRemoveTiles(g, centre, add);
        }
}

// The special kind of a new tile from one draw.
inline int specialFromDraw(std::uint32_t r2) {
    if (r2 % 45 == 0) return 1;
    if (r2 % 70 == 0) return 2;
    return 0;
}

// The fall and refill of column c. fall(fromRow, toRow, holes) moves a tile down;
// drop(row, k, holes, colour, special) puts the k-th new tile into the cell `row`.
// Returns the number of holes.
template <class G, class Fall, class Drop>
int refillColumn(const G& g, int c, Fall fall, Drop drop) {
    int holes = 0;
    for (int r = 0; r < kBoardRows; ++r) {
        if (g.type(c, r) == kEmptyType) ++holes;
        else if (holes > 0) fall(r, r - holes, holes);
    }
    for (int k = 0; k < holes; ++k) {
        int colour = static_cast<int>(engine::arc4random() % kTileColours);
        int special = specialFromDraw(engine::arc4random());
        drop(kBoardRows - holes + k, k, holes, colour, special);
    }
    return holes;
}

}  // namespace kxrules
