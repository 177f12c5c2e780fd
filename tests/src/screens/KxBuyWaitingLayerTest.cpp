/*
 * Checks that the waiting spinner is a single shared layer that blocks touches to the scene below
 * it and outlives a scene change until it is removed. It is reached through static functions, so
 * its state would carry over into the next test; TearDown therefore removes it before the base
 * fixture is torn down.
 */
#include "src/screens/KxBuyWaitingLayer.h"
#include "tests/src/screens/ScreensFixture.h"

namespace screentest {
namespace {

class KxBuyWaitingLayerTest : public ScreensTest {
protected:
    void TearDown() override {
        KxBuyWaitingLayer::removeWaiting();
        ScreensTest::TearDown();
    }
    int spinners(engine::Node* parent) {
        int n = 0;
        // Counts direct children only; each match adds 1, as true converts to 1.
        for (engine::Node* child : parent->getChildren()) n += dynamic_cast<KxBuyWaitingLayer*>(child) != nullptr;
        return n;
    }
};

TEST_F(KxBuyWaitingLayerTest, AtMostOneSpinnerIsShown) {
    KxBuyWaitingLayer::removeWaiting();
    EXPECT_EQ(KxBuyWaitingLayer::shown(), nullptr);
    KxBuyWaitingLayer::showWaiting();
    KxBuyWaitingLayer::showWaiting();
    EXPECT_EQ(spinners(scene), 1);
    EXPECT_NE(KxBuyWaitingLayer::shown(), nullptr);
    KxBuyWaitingLayer::removeWaiting();
    EXPECT_EQ(spinners(scene), 0);
    EXPECT_EQ(KxBuyWaitingLayer::shown(), nullptr);
    // Removing when nothing is shown must be harmless, as TearDown relies on it.
    KxBuyWaitingLayer::removeWaiting();
}

TEST_F(KxBuyWaitingLayerTest, TouchesBelowTheSpinnerReachNothing) {
    KxBuyWaitingLayer::showWaiting();
    steps(1);
    tap(engine::Vec2(320, 300));
    EXPECT_EQ(sceneButtonPresses, 0);
    KxBuyWaitingLayer::removeWaiting();
    // The same point now presses the button, which proves the first tap was aimed at it and was
    // stopped by the spinner.
    tap(engine::Vec2(320, 300));
    EXPECT_EQ(sceneButtonPresses, 1);
}

TEST_F(KxBuyWaitingLayerTest, ASceneChangeLeavesNothingDangling) {
    KxBuyWaitingLayer::showWaiting();
    director().replaceScene(engine::Scene::create());
    steps(3);
    EXPECT_NE(KxBuyWaitingLayer::shown(), nullptr);
    // The old scene has let go of the spinner, yet the static pointer still leads to a live layer.
    // Removal must therefore work without a parent.
    EXPECT_EQ(KxBuyWaitingLayer::shown()->getParent(), nullptr);
    KxBuyWaitingLayer::removeWaiting();
    EXPECT_EQ(KxBuyWaitingLayer::shown(), nullptr);
    // The next one goes on the new scene.
    KxBuyWaitingLayer::showWaiting();
    EXPECT_EQ(spinners(director().getRunningScene()), 1);
}

}  // namespace
}  // namespace screentest
