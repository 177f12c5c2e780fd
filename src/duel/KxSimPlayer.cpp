/*
 * Plays the board through injected touches, one phase per update: it waits for a free board, asks
 * findSwap for a move, then sends began, moved and ended in successive calls. The chosen cells
 * stay in mFirst and mSecond for the whole gesture.
 */
#include "src/duel/KxSimPlayer.h"

#include "engine/scene/Director.h"
#include "src/duel/KxBoardModel.h"
#include "src/duel/KxClearBox.h"

KxSimPlayer* KxSimPlayer::create(KxClearBox* box, float thinkSeconds) {
    auto* p = new KxSimPlayer();
    if (p->init(box, thinkSeconds)) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

bool KxSimPlayer::init(KxClearBox* box, float thinkSeconds) {
    // A null box fails here, and create then deletes the node and returns null.
    if (!box || !engine::Node::init()) return false;
    mBox = box;
    mThink = thinkSeconds;
    return true;
}

void KxSimPlayer::onEnter() {
    engine::Node::onEnter();
    scheduleUpdate();
}

bool KxSimPlayer::findSwap(const KxClearBox* box, KxCell* first, KxCell* second) {
    int colours[kBoardCells];
    box->colours(colours);
    KxBoardModel copy;
    for (int i = 0; i < kBoardCells; ++i) copy.grid.types[i] = static_cast<std::int8_t>(colours[i]);
    for (int r = 0; r < kBoardRows; ++r)
        for (int c = 0; c < kBoardCols; ++c) {
            const KxCell a(c, r);
            // The next column and next row are enough: a swap with the other two neighbours is the
            // same pair met earlier from the other cell.
            for (const KxCell& b : {KxCell(c + 1, r), KxCell(c, r + 1)}) {
                if (!b.onGrid() || !copy.swapMakesLine(a, b)) continue;
                *first = a;
                *second = b;
                return true;
            }
        }
    return false;
}

void KxSimPlayer::update(float) {
    auto& input = engine::Director::instance().getEventDispatcher();
    switch (mState) {
        case State::Waiting: {
            if (!mBox->isGameStarted() || mBox->isLock()) {
                // A lock restarts the wait, so the thinking time counts from the moment the board
                // is free again.
                mWaited = 0;
                return;
            }
            mWaited += engine::secondsToTicks(engine::Director::instance().getDeltaTime());
            if (mWaited < engine::secondsToTicks(mThink)) return;
            // mWaited is kept, so the search repeats on the next frame.
            if (!findSwap(mBox, &mFirst, &mSecond)) return;
            input.injectTouchBegan(mTouchId, mBox->screenPoint(mFirst.col, mFirst.row));
            mState = State::Down;
            return;
        }
        // The lock is not checked from here on, so a touch that went down is also lifted.
        case State::Down:
            input.injectTouchMoved(mTouchId, mBox->screenPoint(mSecond.col, mSecond.row));
            mState = State::Moved;
            return;
        case State::Moved:
            input.injectTouchEnded(mTouchId, mBox->screenPoint(mSecond.col, mSecond.row));
            mState = State::Waiting;
            mWaited = 0;
            ++mMoves;
            return;
    }
}
