#pragma once
// The player's 7 × 7 duel board: deals tiles without ready lines, takes swaps
// from its input layer, clears lines with falling refills and cascades, counts
// the cleared cells as hearts, shows hints, runs the character skills and plays
// the ready-go countdown. Coordinates are those of the duel controller's node:
// cell (c, r) is centred at (90c + 50, 90r + 65).
#include "engine/scene/Scene.h"
#include "src/duel/KxBoardRules.h"

#include <vector>

class KxClearAnimate;
class KxClearBoxOwner;
class KxClearEffectManager;
class KxClearTile;
class KxClearTilesLayer;

class KxClearBox : public engine::Layer {
public:
    static KxClearBox* create(engine::Layer* topLayer, KxClearBoxOwner* game);
    bool init() override;
    ~KxClearBox() override;

    void startGame();
    void endGame();
    void runCharacterEffect(int characterIndex);
    void allEffectEnd();
    bool checkUserTile(KxClearTile* first, KxClearTile* second);
    KxClearTile* tileInline(int col, int row) const;
    bool isInvalidTile(const KxClearTile* tile) const { return tile == mInvalidTile; }
    bool isLock() const { return !mGameStart || mLock; }
    void setLock(bool lock);
    engine::Layer* topLayer() const { return mTopLayer; }
    void update(float dt) override;

    // ---- inspection (tests, the simulated player, the headless phone)
    bool isGameStarted() const { return mGameStart; }
    bool isEffectRunning() const { return mEffectRunning; }
    int tipCountDown() const { return mTipCountDown; }
    int comboCount() const { return mComboCount; }
    int waitingSkill() const { return mWaitingSkill; }
    KxClearTile* tipTile() const { return mTipTile; }
    KxClearTile* tipPartner() const { return mTipPartner; }
    KxClearTile* tipMover() const { return mTipMover; }
    KxClearTilesLayer* tilesLayer() const { return mTilesLayer; }
    KxClearAnimate* clearAnimate() const { return mClearAnimate; }
    KxClearEffectManager* effectManager() const { return mEffectManager; }
    // Colour of each cell, row by row from the bottom (6 for empty).
    void colours(int out[kBoardCells]) const;
    // Screen point (design space) of a cell's centre.
    engine::Vec2 screenPoint(int col, int row) const;

    KxClearBox(engine::Layer* topLayer, KxClearBoxOwner* game);

private:
    friend struct KxBoardTiles;
    void initTiles();
    bool canClear();
    void afterStartAnimation();
    void afterCountdown(engine::Node* picture);
    bool autoBoxCheck();
    void clearTiles();
    void repairBox();
    int repairSingleColumn(int col);
    void afterRepairBox();
    void startTipCountDown();
    void showTipCountDown(float dt);
    void showTip();
    void endTipCountDown();
    void addTileToRemoveTiles(KxClearTile* tile);

    std::vector<std::vector<KxClearTile*>> mTiles;
    std::vector<KxClearTile*> mRemoveTiles;
    std::vector<KxClearTile*> mFallTiles;
    kxrules::KxGroupScratch mScratch;
    KxClearTilesLayer* mTilesLayer = nullptr;
    KxClearTile* mInvalidTile = nullptr;
    KxClearTile* mTipTile = nullptr;
    KxClearTile* mTipPartner = nullptr;
    KxClearTile* mTipMover = nullptr;
    bool mGameStart = false;
    bool mLock = true;
    int mTipCountDown = 0;
    KxClearEffectManager* mEffectManager = nullptr;
    bool mEffectRunning = false;
    engine::RefPtr<engine::Action> mRepairAction;
    engine::Layer* mTopLayer = nullptr;
    KxClearBoxOwner* mGame = nullptr;
    bool mEndPending = false;
    KxClearAnimate* mClearAnimate = nullptr;
    int mComboCount = 0;
    int mWaitingSkill = -1;
};
