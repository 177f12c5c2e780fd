/*
 * Drives one board from deal to end as a loop of timed steps. An accepted swap or a skill enters
 * clearTiles, which locks the board; repairBox then refills the columns, and afterRepairBox clears
 * again, runs a stored skill or unlocks. The rules in kxrules read the cells through KxBoardTiles
 * and report effects through AddToManager, while this class keeps the tiles, the timing and the
 * lock. A refill waits until both the clear delay and the effects are over.
 */
#include "src/duel/KxClearBox.h"

#include "src/duel/KxBoardModel.h"
#include "src/duel/KxBoardTiles.h"
#include "src/duel/KxClearAnimate.h"
#include "src/duel/KxClearBoxOwner.h"
#include "src/duel/KxClearTilesLayer.h"
#include "src/duel/KxPictures.h"
#include "src/duel/effects/KxClearEffectManager.h"
#include "src/data/KxClearData.h"
#include "src/media/KxAudioEngine.h"

namespace {
const char* const kTipKey = "showTipCountDown";
constexpr float kFallStep = 0.05f;

// The fall takes 0.05 s and 90 units for each hole, then a 0.15 s hop ends where it began. Three
// holes give 270 units in 0.15 s, 0.30 s in all. Both moves are relative, so the sprite must
// already stand at its start position.
engine::FiniteTimeAction* fallAction(int holes) {
    return engine::Sequence::create(
        engine::EaseIn::create(engine::MoveBy::create(static_cast<float>(holes) * kFallStep,
                                                      engine::Vec2(0.f, -90.f * static_cast<float>(holes))),
                               2.f),
        engine::JumpBy::create(0.15f, engine::Vec2(0.f, 0.f), 4.f, 1));
}
}  // namespace

KxClearBox::KxClearBox(engine::Layer* topLayer, KxClearBoxOwner* game) : mTopLayer(topLayer), mGame(game) {}

KxClearBox* KxClearBox::create(engine::Layer* topLayer, KxClearBoxOwner* game) {
    auto* box = new KxClearBox(topLayer, game);
    if (box->init()) {
        box->autorelease();
        return box;
    }
    delete box;
    return nullptr;
}

bool KxClearBox::init() {
    if (!engine::Layer::init()) return false;
    mTiles.assign(kBoardRows, {});
    for (int r = 0; r < kBoardRows; ++r)
        for (int c = 0; c < kBoardCols; ++c) {
            KxClearTile* t = KxClearTile::create(c, r);
            t->retain();
            mTiles[r].push_back(t);
        }
    mRemoveTiles.reserve(kBoardCells);
    mFallTiles.reserve(kBoardCells);
    // Sentinel that tileInline returns for positions off the board, so callers get a tile instead
    // of null and test it with isInvalidTile, which compares pointers.
    mInvalidTile = KxClearTile::create(-1, -1);
    mInvalidTile->retain();
    mTilesLayer = KxClearTilesLayer::create();
    mTilesLayer->setClearBox(this);
    addChild(mTilesLayer, 0);
    KxClearTile::initBatchNodes(mTilesLayer, mTopLayer);
    mClearAnimate = KxClearAnimate::create();
    if (mTopLayer) mTopLayer->addChild(mClearAnimate, 2);
    mWaitingSkill = -1;
    mEffectManager = new KxClearEffectManager(this);
    return true;
}

KxClearBox::~KxClearBox() {
    if (mEffectManager) mEffectManager->release();
    mEffectManager = nullptr;
    for (auto& row : mTiles)
        for (KxClearTile* t : row) t->release();
    if (mInvalidTile) mInvalidTile->release();
    KxClearTile::clearBatchNodes();
}

KxClearTile* KxClearBox::tileInline(int col, int row) const {
    if (col < 0 || col >= kBoardCols || row < 0 || row >= kBoardRows) return mInvalidTile;
    return mTiles[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

void KxClearBox::setLock(bool lock) {
    // Ignored outside a game, where isLock is true whatever mLock holds.
    if (mGameStart) mLock = lock;
}

void KxClearBox::colours(int out[kBoardCells]) const {
    for (int r = 0; r < kBoardRows; ++r)
        for (int c = 0; c < kBoardCols; ++c) out[r * kBoardCols + c] = tileInline(c, r)->getType();
}

engine::Vec2 KxClearBox::screenPoint(int col, int row) const {
    const float y0 = static_cast<float>(KxClearData::instance()->getGameLayerPos());
    return engine::Vec2(90.f * static_cast<float>(col) + 50.f, 90.f * static_cast<float>(row) + 65.f + y0);
}

// ---------------------------------------------------------------- deal and search

void KxClearBox::initTiles() {
    KxColourGrid grid;
    // A deal without a possible swap is thrown away. The loop works on the plain grid, so only the
    // deal that is kept reaches the sprites.
    do {
        kxrules::dealOnce(grid, [&grid](int c, int r, int t) { grid.set(c, r, t, 0); });
    } while (!kxrules::findMove(grid, nullptr));
    for (int r = 0; r < kBoardRows; ++r)
        for (int c = 0; c < kBoardCols; ++c) tileInline(c, r)->setType(grid.type(c, r), 0);
    canClear();
}

// Besides its answer this sets the three hint tiles, or clears all three when no move exists, so
// showTip depends on it running after the board has changed.
bool KxClearBox::canClear() {
    KxMove move;
    if (kxrules::findMove(KxBoardTiles{this}, &move)) {
        mTipTile = tileInline(move.tip.col, move.tip.row);
        mTipPartner = tileInline(move.partner.col, move.partner.row);
        mTipMover = tileInline(move.mover.col, move.mover.row);
        return true;
    }
    mTipTile = mTipPartner = mTipMover = nullptr;
    return false;
}

// ---------------------------------------------------------------- start

void KxClearBox::startGame() {
    if (mGameStart) return;
    initTiles();
    afterStartAnimation();
    mGameStart = true;
}

void KxClearBox::afterStartAnimation() {
    engine::Sprite* picture = engine::Sprite::create();
    picture->setPosition(320.f, 392.f);
    if (mTopLayer) mTopLayer->addChild(picture, 2);
    picture->runAction(engine::Sequence::create(
        engine::Animate::create(kxAnimation({"nk_ready.png", "nk_go.png"}, 1.0f)),
        engine::CallWithNode::create([this](engine::Node* n) { afterCountdown(n); })));
    KxAudioEngine::getInstance()->playEffect("ready_go.mp3", 0);
}

void KxClearBox::afterCountdown(engine::Node* picture) {
    picture->removeFromParentAndCleanup(true);
    if (!mGameStart) return;  // ended during the countdown
    if (mGame) mGame->startPlay();
    scheduleUpdate();
    setLock(false);
    startTipCountDown();
}

// ---------------------------------------------------------------- checks

void KxClearBox::addTileToRemoveTiles(KxClearTile* tile) {
    if (tile->isReadyToRemove() || isInvalidTile(tile)) return;
    mRemoveTiles.push_back(tile);
    tile->setReadyToRemove(true);
}

namespace {
struct AddToManager {
    KxClearBox* box;
    KxClearEffectManager* manager;
    void operator()(int id, const KxCell& c) { manager->addEffect(id, box->tileInline(c.col, c.row), nullptr); }
};
}  // namespace

bool KxClearBox::checkUserTile(KxClearTile* first, KxClearTile* second) {
    // A swap starts a new chain, so the count goes back to 0 even when the swap is then refused.
    mComboCount = 0;
    mEffectManager->perpare();
    KxBoardTiles grid{this};
    AddToManager add{this, mEffectManager};
    if (!kxrules::checkSwap(grid, KxCell(first->getCol(), first->getRow()),
                            KxCell(second->getCol(), second->getRow()), add))
        return false;
    clearTiles();
    return true;
}

bool KxClearBox::autoBoxCheck() {
    mEffectManager->perpare();
    KxBoardTiles grid{this};
    AddToManager add{this, mEffectManager};
    kxrules::autoCheckPass(grid, mScratch, add);
    KxClearTile::boxCheckFinish();
    return !mRemoveTiles.empty();
}

// ---------------------------------------------------------------- clear and refill

void KxClearBox::clearTiles() {
    KxAudioEngine::getInstance()->playEffect("clear_sound.mp3", 0);
    setLock(true);
    // The effects are prepared before the count, which has to include their cells, and the count
    // comes before removeSprite, which resets the ready flags.
    mEffectManager->perpareAllEffect();
    int count = 0;
    for (const auto& row : mTiles)
        for (const KxClearTile* t : row) count += t->isReadyToRemove() ? 1 : 0;
    // Set before the effects run: if allEffectEnd is called while runAllEffect is still at work,
    // it finds this action pending and leaves the refill to it.
    mRepairAction = engine::Sequence::create(engine::Delay::create(0.2f), engine::Call::create([this] { repairBox(); }));
    mEffectRunning = mEffectManager->runAllEffect();
    for (KxClearTile* t : mRemoveTiles) t->removeSprite(0.15f, true);
    mRemoveTiles.clear();
    runAction(mRepairAction.get());
    if (mGame) mGame->selfHeartsAdd(count);
    // The count holds the earlier clears of the chain: 0 on the swap itself, 3 on the fourth
    // clear, the first to bring the stars.
    if (mComboCount >= 3) mClearAnimate->runStarAnimate01();
    mComboCount += 1;
}

void KxClearBox::repairBox() {
    // Null tells allEffectEnd that the delay is over. If an effect still runs, allEffectEnd calls
    // this method again; if the effects ended first, the refill starts here.
    mRepairAction = nullptr;
    if (mEffectRunning) return;
    int most = 0;
    for (int c = 0; c < kBoardCols; ++c) most = std::max(most, repairSingleColumn(c));
    runAction(engine::Sequence::create(engine::Delay::create(static_cast<float>(most + 2) * kFallStep),
                                       engine::Call::create([this] { afterRepairBox(); })));
}

void KxClearBox::allEffectEnd() {
    mEffectRunning = false;
    if (!mRepairAction) repairBox();
}

int KxClearBox::repairSingleColumn(int c) {
    return kxrules::refillColumn(
        KxBoardTiles{this}, c,
        [this, c](int from, int to, int holes) {
            KxClearTile* src = tileInline(c, from);
            KxClearTile* dst = tileInline(c, to);
            // The action has to start before fetch, which takes the sprite away from src.
            src->runSpriteAction(fallAction(holes));
            dst->fetch(src);
            dst->setSpriteVisible(false);
            mFallTiles.push_back(dst);
        },
        [this, c](int row, int k, int holes, int colour, int special) {
            KxClearTile* dst = tileInline(c, row);
            dst->setType(colour, special);
            // setType has put the sprite at the cell's own centre, so it is moved above the grid
            // afterwards. With k = 0 and holes = 2 it starts at y 695 and falls 180 to 515, the
            // centre of row 5.
            dst->setSpritePosition(engine::Vec2(90.f * static_cast<float>(c) + 50.f, 90.f * static_cast<float>(k) + 695.f));
            dst->runSpriteAction(fallAction(holes));
            dst->setSpriteVisible(false);
            mFallTiles.push_back(dst);
        });
}

// Shows falling sprites once they reach the grid. Tiles still above it are packed to the front of
// the same vector and the rest is cut off.
void KxClearBox::update(float) {
    std::size_t kept = 0;
    for (KxClearTile* t : mFallTiles) {
        if (t->spriteInBoxArea()) t->setSpriteVisible(true);
        else mFallTiles[kept++] = t;
    }
    mFallTiles.resize(kept);
}

void KxClearBox::afterRepairBox() {
    if (!mGameStart) return;
    if (mEndPending) {
        endGame();
        mEndPending = false;
        return;
    }
    if (autoBoxCheck()) {
        clearTiles();
        return;
    }
    if (mWaitingSkill == -1) {
        if (!canClear()) initTiles();
        setLock(false);
        mTipCountDown = 4;
        return;
    }
    // runCharacterEffect would only store the skill again on a locked board, so the lock is opened
    // first; that method closes it again.
    setLock(false);
    runCharacterEffect(mWaitingSkill);
}

// ---------------------------------------------------------------- skills and end

void KxClearBox::runCharacterEffect(int characterIndex) {
    if (!isLock()) {
        setLock(true);
        mEffectManager->perpare();
        int id = -1;
        if (characterIndex == 5) id = 10;
        else if (characterIndex == 6) id = 9;
        else if (characterIndex == 7) id = 11;
        if (id >= 0) mEffectManager->addEffect(id, mInvalidTile, nullptr);
        mWaitingSkill = -1;
        clearTiles();
        return;
    }
    // On a locked board just one skill is kept, and a later one replaces it: 5 and then 7 during a
    // cascade runs only 7.
    if (mGameStart && characterIndex >= 5 && characterIndex <= 7) mWaitingSkill = characterIndex;
}

void KxClearBox::endGame() {
    // Ending is put off while effects run; afterRepairBox then ends the game after the refill.
    if (mEffectRunning) {
        mEndPending = true;
        return;
    }
    mGameStart = false;
    endTipCountDown();
    stopAllActions();
    mRemoveTiles.clear();
    mFallTiles.clear();
    mTipTile = mTipPartner = mTipMover = nullptr;
    // Set directly, since setLock does nothing once mGameStart is false.
    mLock = true;
    mEffectRunning = false;
    mRepairAction = nullptr;
    for (int r = 0; r < kBoardRows; ++r)
        for (int c = 0; c < kBoardCols; ++c) tileInline(c, r)->removeSprite(0.3f, true);
    // Started after stopAllActions, which would cancel it. The 1.1 s leave time for the 0.3 s
    // shrink and for the hearts, which arrive 0.45 s after the removal starts.
    runAction(engine::Sequence::create(engine::Delay::create(1.1f), engine::Call::create([this] {
                                           if (mGame) mGame->subLayerClean();
                                       })));
}

// ---------------------------------------------------------------- hints

void KxClearBox::startTipCountDown() {
    mTipCountDown = 4;
    schedule(kTipKey, [this](float dt) { showTipCountDown(dt); }, 1.0f);
}

void KxClearBox::showTipCountDown(float) {
    // Ticks on a locked board do not count. With 4 left the hint comes on the fourth open tick,
    // and then on every third until the count is reset.
    if (isLock()) return;
    if (--mTipCountDown <= 0) {
        showTip();
        mTipCountDown = 3;
    }
}

void KxClearBox::showTip() {
    if (mTipTile && mTipPartner && mTipMover) {
        mTipTile->tipAction();
        mTipPartner->tipAction();
        mTipMover->tipAction();
    }
}

void KxClearBox::endTipCountDown() { unschedule(kTipKey); }
