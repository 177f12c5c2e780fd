/*
 * Holds the effects of one check and takes them through a fixed order: perpare empties the list,
 * addEffect fills it, perpareAllEffect lets each effect choose its cells and runAllEffect starts
 * them. Each reports back through effectEnd, and the one that empties the list triggers the
 * board's allEffectEnd.
 */
#include "src/duel/effects/KxClearEffectManager.h"

#include "src/duel/KxClearBox.h"
#include "src/duel/effects/KxClearEffects.h"

KxClearEffectManager::KxClearEffectManager(KxClearBox* box) : mBox(box) {}

KxClearEffectManager::~KxClearEffectManager() {
    // Pending steps hold plain pointers to their effects, so they are stopped before the
    // references go.
    for (auto it = mEffects.rbegin(); it != mEffects.rend(); ++it) (*it)->stopEffectAction();
    mEffects.clear();
}

// mMade is not cleared, so madeIds grows from check to check.
void KxClearEffectManager::perpare() {
    mRabbitAdded = false;
    mCowAdded = false;
    mEffects.clear();
}

void KxClearEffectManager::addEffect(int id, KxClearTile* centre, void*) {
    KxClearEffect* effect = nullptr;
    switch (id) {
        case 0:
            // One rabbit per check; further ones are dropped, as with the cow below.
            if (mRabbitAdded) return;
            mRabbitAdded = true;
            effect = KxClearEffect01::create();
            break;
        case 1: effect = KxClearEffect04::create(); break;
        case 5:
        case 6:
        case 7: effect = KxClearEffect05_03::create(); break;
        case 8:
            if (mCowAdded) return;
            mCowAdded = true;
            effect = KxClearEffect06::create();
            break;
        case 9: effect = KxClearEffectRand10::create(); break;
        case 10: effect = KxClearEffectRandType::create(); break;
        case 11: effect = KxClearEffectSquare::create(); break;
        default: return;
    }
    effect->setEffectType(id);
    effect->setManager(this);
    effect->setCenterTile(centre);
    mEffects.emplace_back(effect);
    // Read back from the effect because the sweep's setEffectType stores the result of
    // sweepDirection, not the id.
    mMade.push_back(effect->getEffectType());
}

void KxClearEffectManager::perpareAllEffect() {
    // The effect added last prepares first, and runAllEffect keeps the same order.
    for (auto it = mEffects.rbegin(); it != mEffects.rend(); ++it) (*it)->prepareEffect(mBox);
}

bool KxClearEffectManager::runAllEffect() {
    const auto running = mEffects;  // an effect may end while others start
    for (auto it = running.rbegin(); it != running.rend(); ++it) {
        (*it)->onEnter();
        (*it)->runEffect();
    }
    return !mEffects.empty();
}

void KxClearEffectManager::effectEnd(KxClearEffect* effect) {
    // The erase below may release the list's reference while the effect is still inside its own
    // effectEnd.
    engine::RefPtr<KxClearEffect> keep(effect);
    effect->onExit();
    for (auto it = mEffects.begin(); it != mEffects.end(); ++it)
        if (it->get() == effect) {
            mEffects.erase(it);
            break;
        }
    if (mEffects.empty() && mBox) mBox->allEffectEnd();
}
