#pragma once
// The butterfly that flies back and forth across the lobby on random curves,
// one 12 s flight after the other, for as long as the layer exists.
#include "engine/nodes/LayerColor.h"

class KxFlyLayer : public engine::LayerColor {
public:
    static constexpr float kFlightSeconds = 12.0f;

    static KxFlyLayer* create();
    bool init() override;

    void startFly();
    // One flight; its end starts the next.
    void flyMove();

    engine::Node* getFlyArmature() const { return mFlyArmature; }
    const char* getDescriptionKind() const override { return "FlyLayer"; }

private:
    engine::Node* mFlyArmature = nullptr;
};
