#pragma once
// The coin shop: characters and goods.
#include "engine/scene/Scene.h"

class KxMatchScene;

class KxShopLayer : public engine::Layer {
public:
    static KxShopLayer* create();
    bool init() override;
    // Sets the lobby that this dialog reports to (not owned).
    void setMatchScene(KxMatchScene* owner) { mMatchScene = owner; }
    // Redraws the coins and refreshes the characters tab.
    void updateCoins();
    const char* getDescriptionKind() const override { return "ShopLayer"; }

protected:
    KxMatchScene* mMatchScene = nullptr;
};
