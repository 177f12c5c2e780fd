// The butterfly's flights and the toggle item's automatic change.
#include <fstream>

#include "engine/nodes/Armature.h"
#include "engine/scene/Actions.h"
#include "tests/src/lobby/scene/LobbyFixture.h"

namespace lobbytest {
namespace {

using KxLobbyDecorationsTest = LobbyTest;

TEST_F(KxLobbyDecorationsTest, ToggleAdvancesOnlyWhenAskedAndEnabled) {
    const struct {
        bool autoChange;
        bool enabled;
        unsigned after;
        int calls;
    } kCases[] = {{true, true, 0, 1}, {false, true, 2, 1}, {true, false, 2, 0}, {false, false, 2, 0}};
    for (const auto& c : kCases) {
        int calls = 0;
        unsigned seen = 99;
        KxMenuItemToggle* toggle = nullptr;
        toggle = KxMenuItemToggle::createWithCallback(
            [&](engine::Ref*) {
                ++calls;
                seen = toggle->getSelectedIndex();
            },
            {engine::MenuItem::create(), engine::MenuItem::create(), engine::MenuItem::create()});
        ASSERT_NE(toggle, nullptr);
        toggle->setAutoChange(c.autoChange);
        toggle->setEnabled(c.enabled);
        toggle->setSelectedIndex(2);
        toggle->activate();
        EXPECT_EQ(toggle->getSelectedIndex(), c.after) << c.autoChange << c.enabled;
        EXPECT_EQ(calls, c.calls);
        if (c.calls) {
            EXPECT_EQ(seen, c.after) << "the callback sees the face after the change";
        }
    }
}

class KxFlyLayerTest : public LobbyTest {
protected:
    void SetUp() override {
        LobbyTest::SetUp();
        std::ofstream(art_.path() + "SKARN_hudie.ExportJson")
            << R"({"armatures":[{"name":"SKARN_hudie","movements":[)"
               R"({"name":"Animation1","frames":24,"loop":true},{"name":"Animation2","frames":24,"loop":true}]}]})";
        auto paths = engine::FileUtils::instance().searchPaths();
        paths.insert(paths.begin(), art_.path());
        engine::FileUtils::instance().setSearchPaths(paths);
        engine::ArmatureDataManager::instance().removeAll();
        scene = engine::Scene::create();
        engine::Director::instance().runWithScene(scene);
        steps(1);
    }
    void TearDown() override {
        engine::ArmatureDataManager::instance().removeAll();
        LobbyTest::TearDown();
    }
    KxFlyLayer* fly() {
        KxFlyLayer* layer = KxFlyLayer::create();
        scene->addChild(layer);
        return layer;
    }
    std::string movement(KxFlyLayer* layer) {
        return static_cast<engine::Armature*>(layer->getFlyArmature())->getAnimation()->getCurrentMovementID();
    }
    testutil::TempDir art_;
};

TEST_F(KxFlyLayerTest, FirstFlightGoesRightThenBackLeft) {
    KxFlyLayer* layer = fly();
    ASSERT_NE(dynamic_cast<engine::Armature*>(layer->getFlyArmature()), nullptr);
    EXPECT_EQ(layer->getContentSize(), engine::Size(640, 1136));
    EXPECT_EQ(layer->getOpacity(), 0);
    EXPECT_EQ(layer->getFlyArmature()->getScale(), 0.4f);
    EXPECT_EQ(layer->getFlyArmature()->getPosition(), engine::Vec2(0, 0));
    layer->startFly();
    EXPECT_EQ(movement(layer), "Animation2");
    seconds(KxFlyLayer::kFlightSeconds);
    const engine::Vec2 turn = layer->getFlyArmature()->getPosition();
    EXPECT_FLOAT_EQ(turn.x, 670);
    EXPECT_GE(turn.y, 120);
    EXPECT_LT(turn.y, 420);
    EXPECT_EQ(movement(layer), "Animation1");  // the second flight has begun
    seconds(KxFlyLayer::kFlightSeconds);
    EXPECT_FLOAT_EQ(layer->getFlyArmature()->getPositionX(), -30);
}

TEST_F(KxFlyLayerTest, ExactlyAtTheMiddleItFliesRight) {
    KxFlyLayer* layer = fly();
    layer->getFlyArmature()->setPosition(320, 300);
    layer->flyMove();
    EXPECT_EQ(movement(layer), "Animation2");
    layer->getFlyArmature()->stopAllActions();
    layer->getFlyArmature()->setPosition(320.5f, 300);
    layer->flyMove();
    EXPECT_EQ(movement(layer), "Animation1");
}

TEST_F(KxFlyLayerTest, WithoutItsAnimationFileTheButterflyIsAnEmptyNodeThatStillFlies) {
    engine::FileUtils::instance().setSearchPaths({});
    engine::ArmatureDataManager::instance().removeAll();
    KxFlyLayer* layer = fly();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(dynamic_cast<engine::Armature*>(layer->getFlyArmature()), nullptr);
    layer->startFly();
    seconds(KxFlyLayer::kFlightSeconds);
    EXPECT_FLOAT_EQ(layer->getFlyArmature()->getPositionX(), 670);
}

}  // namespace
}  // namespace lobbytest
