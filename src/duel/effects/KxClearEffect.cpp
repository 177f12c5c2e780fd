/*
 * Gives the effects their shared timing and ending, with delayed steps run as actions on the
 * effect node itself.
 */
#include "src/duel/effects/KxClearEffect.h"

#include "engine/scene/Actions.h"
#include "src/duel/KxClearTile.h"
#include "src/duel/effects/KxClearEffectManager.h"

KxClearEffect::~KxClearEffect() { mCenterTile = nullptr; }

// The manager may drop the last reference in here, so callers make this their final step.
void KxClearEffect::effectEnd() {
    onExit();
    if (mManager) mManager->effectEnd(this);
}

bool KxClearEffect::endWhenEmpty() {
    if (!mClearArray.empty()) return false;
    // Ending through an action lets runAllEffect finish its loop before the manager hears of it.
    runAction(engine::Call::create([this] { effectEnd(); }));
    return true;
}

void KxClearEffect::after(float seconds, std::function<void()> fn) {
    runAction(engine::Sequence::create(engine::Delay::create(seconds), engine::Call::create(std::move(fn))));
}

void KxClearEffect::removeCells(const std::vector<KxClearTile*>& cells) {
    for (KxClearTile* t : cells) t->removeSprite(0.1f, true);
}
