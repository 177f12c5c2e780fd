#pragma once
// A plain copy of a board's colours with the board's rules: the simulated player
// looks for moves on it, and a swap can be resolved with its cascades without
// pictures or time (each clear's effects take their cells at once).
#include "src/duel/KxBoardRules.h"

#include <cstdint>
#include <vector>

// Colours, special kinds, remove flags and check marks of the 49 cells.
struct KxColourGrid {
    std::int8_t types[kBoardCells];
    std::int8_t specials[kBoardCells];
    bool flags[kBoardCells];
    std::int8_t rowMarks[kBoardCells];
    std::int8_t colMarks[kBoardCells];
    std::int8_t epoch = 0;

    KxColourGrid();
    static bool on(int c, int r) { return c >= 0 && c < kBoardCols && r >= 0 && r < kBoardRows; }
    static int at(int c, int r) { return r * kBoardCols + c; }

    int type(int c, int r) const { return on(c, r) ? types[at(c, r)] : kEmptyType; }
    int special(int c, int r) const { return on(c, r) ? specials[at(c, r)] : 0; }
    void set(int c, int r, int type, int special = 0);
    bool isFlagged(int c, int r) const { return on(c, r) && flags[at(c, r)]; }
    void flag(int c, int r) { if (on(c, r)) flags[at(c, r)] = true; }
    void flagForRemoval(int c, int r) { flag(c, r); }
    bool isRowChecked(int c, int r) const { return rowMarks[at(c, r)] == epoch; }
    bool isColChecked(int c, int r) const { return colMarks[at(c, r)] == epoch; }
    void setRowChecked(int c, int r) { rowMarks[at(c, r)] = epoch; }
    void setColChecked(int c, int r) { colMarks[at(c, r)] = epoch; }
    void finishCheck() { epoch = static_cast<std::int8_t>(epoch == 0 ? 1 : 0); }
    void swap(const KxCell& a, const KxCell& b);
    int flaggedCount() const;
    bool operator==(const KxColourGrid& o) const;
};

class KxBoardModel {
public:
    KxColourGrid grid;

    // Deals until the grid has a move (no line of three, special kinds dropped).
    void deal();
    bool findMove(KxMove* move) const { return kxrules::findMove(grid, move); }
    // True when swapping the two side neighbours makes a line (the grid is unchanged).
    bool swapMakesLine(const KxCell& a, const KxCell& b) const;
    // Every swap of side neighbours that makes a line, right neighbours before upper
    // ones, rows from the bottom.
    std::vector<std::pair<KxCell, KxCell>> allMoves() const;

    struct Outcome {
        bool lined = false;        // the swap made a line (otherwise it was undone)
        int hearts = 0;            // cells cleared, summed over the clears
        int clears = 0;            // the swap's clear and its cascades
        std::vector<int> effects;  // ids of the effects made, in order
        bool dealtAgain = false;   // the settled grid had no move
    };
    // Swaps, clears, refills and checks again until the grid settles.
    Outcome resolveSwap(const KxCell& a, const KxCell& b);

private:
    struct Request {
        int id;
        KxCell centre;
    };
    void clear(std::vector<Request>& requests, Outcome& out);
    kxrules::KxGroupScratch scratch_;
};
