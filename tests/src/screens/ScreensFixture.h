/*
 * Sets up a running scene for dialog tests: SetUp fixes the region to English, writes the pictures
 * the dialogs load, and puts one huge button into the scene. A dialog added later lies above that
 * button, so sceneButtonPresses tells a test whether a touch got through. tap sends a whole touch
 * and one step, and TearDown clears the region again.
 */
#pragma once
// A running scene with the box and button pictures of the dialogs.
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "src/data/KxLocalize.h"
#include "tests/engine/graphics/PictureFixtures.h"
#include "tests/engine/scene/SceneFixture.h"

namespace screentest {

class ScreensTest : public engine::test::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // Reset comes before the region is set, so a text table left by an earlier test cannot
        // show through.
        KxLocalize::reset();
        KxLocalize::setRegion(kRegionEnglish);
        pics.png("ts_bg.png", 480, 300);
        pics.png("ts_bg1.png", 600, 400);
        for (const char* name : {"ts_qd_en.png", "ts_qd_hui_en.png", "ts_qx_en.png", "ts_qx_hui_en.png", "retry.png",
                                 "retry_on.png", "scene_button.png"}) {
            pics.png(name, 100, 50);
        }
        pics.png("msgBoxBg.png", 64, 64);
        pics.png("rewardWaitting.png", 40, 40);
        scene = runScene();
        // A button of the scene below the dialogs, over the whole lower screen.
        auto* menu = engine::Menu::create();
        auto* button = engine::MenuItemImage::create("scene_button.png", "scene_button.png",
                                                     [this](engine::Ref*) { ++sceneButtonPresses; });
        // Scaled by 20, the 100 by 50 picture measures 2000 by 1000 units, wider than the screen.
        button->setScale(20.0f);
        button->setPosition(320, 300);
        menu->addChild(button);
        scene->addChild(menu);
    }
    void TearDown() override {
        SceneTest::TearDown();
        KxLocalize::reset();
    }
    void tap(const engine::Vec2& at) {
        input().injectTouchBegan(0, at);
        input().injectTouchEnded(0, at);
        steps(1);
    }

    engine::test::PictureFolder pics;
    engine::Scene* scene = nullptr;
    int sceneButtonPresses = 0;
};

}  // namespace screentest
