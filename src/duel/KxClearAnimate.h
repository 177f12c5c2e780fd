#pragma once
// The star border: twinkling stars around the grid, shown from the fourth clear
// after one swap on, until five ticks of its 1 s timer pass without a trigger.
#include "engine/scene/Scene.h"

class KxClearAnimate : public engine::Layer {
public:
    static KxClearAnimate* create();
    bool init() override;

    void runStarAnimate01();
    void runStarAnimate01NoCountdown();
    void timeCountdown(float seconds);

    bool isStarRunning() const { return mStarRunning; }
    int countDown() const { return mCountDown; }
    engine::Layer* starLayer() const { return mStarLayer; }

private:
    engine::Layer* mStarLayer = nullptr;
    bool mStarRunning = false;
    int mCountDown = 0;
};
