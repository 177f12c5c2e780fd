/*
 * A press remembers a cell, and a drag onto a neighbour locks the board and slides both pictures
 * across while the cells are exchanged. Both slides report to one completion, which uses
 * mOneMoveDone to act only on the second report. A swap the board refuses runs the same exchange
 * again and then unlocks; after an accepted swap this layer leaves the lock set.
 */
#include "src/duel/KxClearTilesLayer.h"

#include "src/duel/KxClearBox.h"
#include "src/duel/KxClearTile.h"
#include "src/data/KxClearData.h"

KxClearTilesLayer* KxClearTilesLayer::create() { return engine::createAutoreleased<KxClearTilesLayer>(); }

bool KxClearTilesLayer::init() {
    if (!engine::Layer::init()) return false;
    setTouchMode(TouchMode::AllAtOnce);
    setTouchEnabled(true);
    mLayerPosY = KxClearData::instance()->getGameLayerPos();
    mFirstTile = nullptr;
    mSecondTile = nullptr;
    mOneMoveDone = false;
    return true;
}

KxClearTile* KxClearTilesLayer::tileInTouch(const std::vector<engine::Touch*>& touches) const {
    if (touches.empty() || !mClearBox) return nullptr;
    engine::Vec2 p = touches.front()->getLocation();
    p.y -= static_cast<float>(mLayerPosY);
    // Cells are 90 units wide and start 5 from the left and 20 above the layer's bottom. With the
    // layer at 176, a touch at (200, 400) gives 2.17 and 2.27, so column 2, row 2.
    const int col = static_cast<int>((p.x - 5.f) / 90.f);
    const int row = static_cast<int>((p.y - 20.f) / 90.f);
    KxClearTile* t = mClearBox->tileInline(col, row);
    return mClearBox->isInvalidTile(t) ? nullptr : t;
}

void KxClearTilesLayer::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*) {
    if (!mClearBox || mClearBox->isLock()) return;
    mFirstTile = tileInTouch(touches);
}

void KxClearTilesLayer::onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event*) {
    if (!mClearBox || mClearBox->isLock() || !mFirstTile) return;
    mSecondTile = tileInTouch(touches);
    if (mSecondTile && mSecondTile->isNeighbour(mFirstTile)) {
        mClearBox->setLock(true);
        exchangeTiles(&KxClearTilesLayer::afterExchange);
    }
}

void KxClearTilesLayer::exchangeTiles(void (KxClearTilesLayer::*completion)()) {
    mOneMoveDone = false;
    auto call = [this, completion] { (this->*completion)(); };
    // Both slides start before the exchange below, while each cell still refers to the picture it
    // had at the drag.
    mFirstTile->runSpriteAction(engine::Sequence::create(engine::MoveTo::create(0.05f, mSecondTile->pixPosition()),
                                                         engine::Call::create(call)));
    mSecondTile->runSpriteAction(engine::Sequence::create(engine::MoveTo::create(0.05f, mFirstTile->pixPosition()),
                                                          engine::Call::create(call)));
    mFirstTile->exchange(mSecondTile);
}

void KxClearTilesLayer::afterExchange() {
    if (!mOneMoveDone) {
        mOneMoveDone = true;
        return;
    }
    if (!mClearBox->checkUserTile(mFirstTile, mSecondTile)) exchangeTiles(&KxClearTilesLayer::afterCancelExchange);
}

void KxClearTilesLayer::afterCancelExchange() {
    if (!mOneMoveDone) {
        mOneMoveDone = true;
        return;
    }
    mClearBox->setLock(false);
}
