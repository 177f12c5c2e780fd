/*
 * Passes each question and mark of the rule templates for a column and row to the tile that the
 * box holds there, so that the rules work straight on the live board. It keeps nothing but a
 * borrowed box pointer, so the box must outlive it.
 */
#pragma once
// The rules' grid adaptor over a board's cells.
#include "src/duel/KxClearBox.h"
#include "src/duel/KxClearTile.h"

struct KxBoardTiles {
    KxClearBox* box;
    KxClearTile* at(int c, int r) const { return box->tileInline(c, r); }
    int type(int c, int r) const { return at(c, r)->getType(); }
    int special(int c, int r) const { return at(c, r)->getSpecialType(); }
    bool isFlagged(int c, int r) const { return at(c, r)->isReadyToRemove(); }
    // Sets the mark on the tile itself and leaves a tile the box reports as invalid alone, whereas
    // flagForRemoval hands the tile to the box.
    void flag(int c, int r) {
        KxClearTile* t = at(c, r);
        if (!box->isInvalidTile(t)) t->setReadyToRemove(true);
    }
    void flagForRemoval(int c, int r) { box->addTileToRemoveTiles(at(c, r)); }
    bool isRowChecked(int c, int r) const { return at(c, r)->isRowChecked(); }
    bool isColChecked(int c, int r) const { return at(c, r)->isColChecked(); }
    void setRowChecked(int c, int r) { at(c, r)->setRowChecked(); }
    void setColChecked(int c, int r) { at(c, r)->setColChecked(); }
};
