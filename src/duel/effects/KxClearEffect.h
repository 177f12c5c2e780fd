#pragma once
// The base of the clearing effects: an engine node that is never attached to the
// scene; the manager activates it so that the delayed steps it runs on itself go.
// prepareEffect chooses and flags the cells, runEffect starts the steps, and the
// last step calls effectEnd.
#include "engine/scene/Node.h"
#include "engine/nodes/Sprite.h"

#include <functional>
#include <vector>

class KxClearBox;
class KxClearEffectManager;
class KxClearTile;

class KxClearEffect : public engine::Node {
public:
    virtual void setEffectType(int type) { mEffectType = type; }
    virtual void prepareEffect(KxClearBox* box) = 0;
    virtual void runEffect() = 0;
    virtual void stopEffectAction() = 0;

    void setManager(KxClearEffectManager* manager) { mManager = manager; }
    void setCenterTile(KxClearTile* tile) { mCenterTile = tile; }
    void effectEnd();

    int getEffectType() const { return mEffectType; }
    KxClearTile* getCenterTile() const { return mCenterTile; }
    // The cells, in groups, still to be cleared.
    const std::vector<std::vector<KxClearTile*>>& clearArray() const { return mClearArray; }

    ~KxClearEffect() override;

protected:
    KxClearEffect() = default;
    // runEffect of an effect without cells: it ends on a later frame.
    bool endWhenEmpty();
    // A call of fn after `seconds`, run on the effect itself.
    void after(float seconds, std::function<void()> fn);
    static void removeCells(const std::vector<KxClearTile*>& cells);

    int mEffectType = -1;
    KxClearTile* mCenterTile = nullptr;
    std::vector<std::vector<KxClearTile*>> mClearArray;
    KxClearEffectManager* mManager = nullptr;
    KxClearBox* mBox = nullptr;
};
