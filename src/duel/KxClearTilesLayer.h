#pragma once
// The board's input layer: a drag from one cell onto a side neighbour swaps the
// two tiles; the board checks the swap and, when it makes no line, the tiles go
// back. Also the parent of the tile pictures' batches.
#include "engine/scene/Scene.h"

#include <functional>

class KxClearBox;
class KxClearTile;

class KxClearTilesLayer : public engine::Layer {
public:
    static KxClearTilesLayer* create();
    bool init() override;
    void setClearBox(KxClearBox* box) { mClearBox = box; }

    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    // The cell under the first touch, or null.
    KxClearTile* tileInTouch(const std::vector<engine::Touch*>& touches) const;

    KxClearTile* firstTile() const { return mFirstTile; }

private:
    void exchangeTiles(void (KxClearTilesLayer::*completion)());
    void afterExchange();
    void afterCancelExchange();

    KxClearBox* mClearBox = nullptr;
    KxClearTile* mFirstTile = nullptr;
    KxClearTile* mSecondTile = nullptr;
    bool mOneMoveDone = false;
    int mLayerPosY = 0;
};
