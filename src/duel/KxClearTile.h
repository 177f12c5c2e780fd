#pragma once
// One cell of the 7 × 7 board: its position, its tile (colour, special kind,
// picture), the marks of the automatic check and the remove flag. Cells are model
// objects, never added to the scene; their pictures come from per-colour pools in
// sprite batches that the class keeps for one board at a time.
#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"

#include <cstdint>
#include <vector>

class KxClearTile : public engine::Node {
public:
    static KxClearTile* create(int col, int row);
    bool init(int col, int row);

    // ---- class data: pools, hearts and the break animation
    static void initBatchNodes(engine::Layer* tileLayer, engine::Layer* topLayer);
    static void initAnimation();
    static void clearBatchNodes();
    static engine::Sprite* getSpriteFromCache(int colour, int special);
    static void putSpriteToCache(engine::Sprite* sprite, int colour, int special);
    static engine::Sprite* getAnimateSpriteFromCache();
    static void putAnimateSpriteToCache(engine::Sprite* heart);
    static void boxCheckFinish() { mBoxCheckedFlag = mBoxCheckedFlag == 0 ? 1 : 0; }
    static int boxCheckedFlag() { return mBoxCheckedFlag; }
    // Ready pictures of a colour's pool, and of the heart pool (-1 without pools).
    static int poolSize(int colour);
    static int heartPoolSize();
    static engine::Layer* animationLayer() { return mAnimationLayer; }
    static engine::Layer* tileLayer() { return mTileLayer; }
    static engine::Node* tileBatch(int colour);

    // ---- the cell
    int getCol() const { return mCol; }
    int getRow() const { return mRow; }
    int getType() const { return mType; }
    int getSpecialType() const { return mSpecialType; }
    engine::Sprite* getTileSprite() const { return mTileSprite; }
    void setType(int colour, int special);
    void fetch(KxClearTile* source);
    void exchange(KxClearTile* other);
    bool isNeighbour(const KxClearTile* other) const;
    engine::Vec2 pixPosition() const;
    void setSpritePosition(const engine::Vec2& p);
    void setSpriteVisible(bool visible);
    void runSpriteAction(engine::Action* action);
    bool spriteInBoxArea() const;

    bool isRowChecked() const { return mRowMark == mBoxCheckedFlag; }
    bool isColChecked() const { return mColMark == mBoxCheckedFlag; }
    void setRowChecked() { mRowMark = mBoxCheckedFlag; }
    void setColChecked() { mColMark = mBoxCheckedFlag; }

    void setReadyToRemove(bool on) { mReadyToRemove = on; }
    bool isReadyToRemove() const { return mReadyToRemove; }
    void removeSprite(float seconds, bool burst);
    void tipAction();

    KxClearTile() = default;

private:
    static void removeNode(engine::Node* sprite, int colour, int special);
    static void removeAnimateSp(engine::Node* burst);
    static void runXinAction(const engine::Vec2& from);
    static void removeXinSp(engine::Node* heart);

    int mCol = -1;
    int mRow = -1;
    int mType = 6;
    int mSpecialType = 0;
    engine::Sprite* mTileSprite = nullptr;
    int mRowMark = 1;
    int mColMark = 1;
    bool mReadyToRemove = false;

    static int mBoxCheckedFlag;
    static engine::Layer* mTileLayer;
    static engine::Layer* mAnimationLayer;
};

// The pictures of the colours.
extern const char* const kTileNames[6];
