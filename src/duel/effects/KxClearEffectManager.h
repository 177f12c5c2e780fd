#pragma once
// Turns effect ids into effects for one board, prepares and runs all effects of
// a check and tells the board when the last one has ended.
#include "engine/base/Ref.h"

#include <vector>

class KxClearBox;
class KxClearEffect;
class KxClearTile;

class KxClearEffectManager : public engine::Ref {
public:
    explicit KxClearEffectManager(KxClearBox* box);
    ~KxClearEffectManager() override;

    void perpare();
    // Ids: 0 rabbit, 1 three fire balls, 5 row sweep, 6 column sweep, 7 either, 8 cow,
    // 9 ten random cells, 10 one colour, 11 a 3 × 3 block; others make nothing. The
    // third argument is unused.
    void addEffect(int id, KxClearTile* centre, void* unused);
    void perpareAllEffect();
    bool runAllEffect();
    void effectEnd(KxClearEffect* effect);

    const std::vector<engine::RefPtr<KxClearEffect>>& effects() const { return mEffects; }
    // Made so far by this manager, ids in order of creation (tests and replays).
    const std::vector<int>& madeIds() const { return mMade; }

private:
    std::vector<engine::RefPtr<KxClearEffect>> mEffects;
    KxClearBox* mBox;
    bool mRabbitAdded = false;
    bool mCowAdded = false;
    std::vector<int> mMade;
};
