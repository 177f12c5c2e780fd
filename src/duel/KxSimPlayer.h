#pragma once
// A simulated player for tests and the headless phone. While the board is idle
// it copies the board's colours, tries the side-neighbour swaps on the copy with
// the board's line rule, and plays the first one that makes a line through the
// engine's touch dispatcher as a finger would: down on one cell, a move onto the
// other in the next frame, up in the frame after.
#include "engine/scene/Node.h"
#include "src/duel/KxBoardRules.h"

#include <utility>

class KxClearBox;

class KxSimPlayer : public engine::Node {
public:
    // thinkSeconds: idle time before each move.
    static KxSimPlayer* create(KxClearBox* box, float thinkSeconds = 0.5f);
    bool init(KxClearBox* box, float thinkSeconds);
    void update(float dt) override;
    void onEnter() override;

    // The swap it would play on the board now, found on a copy of its colours;
    // false when none makes a line.
    static bool findSwap(const KxClearBox* box, KxCell* first, KxCell* second);

    int movesPlayed() const { return mMoves; }
    void setTouchId(int id) { mTouchId = id; }

    KxSimPlayer() = default;

private:
    enum class State { Waiting, Down, Moved };
    KxClearBox* mBox = nullptr;
    float mThink = 0.5f;
    engine::Ticks mWaited = 0;
    State mState = State::Waiting;
    KxCell mFirst, mSecond;
    int mMoves = 0;
    int mTouchId = 7;
};
