/*
 * Builds a scene four nodes deep and compares its whole text dump, so field order, indentation and
 * the escaping of quotes in names are all fixed by one expected string. The later calls check that
 * invisible nodes can be left out and that a null root gives an empty string.
 */
#include "engine/nodes/SceneDump.h"

#include "../graphics/PictureFixtures.h"
#include "../scene/SceneFixture.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

TEST(SceneDumpTest, OneLineANodeIndentedInDrawingOrder) {
    // No fixture resets the director or drains the pool here, so the test does both itself, before
    // and after.
    Director::instance().reset();
    PictureFolder pics;
    pics.png("bg.png", 64, 32);
    Scene* scene = Scene::create();
    LayerColor* dim = LayerColor::create(Color4B(0, 0, 0, 160), 640, 1136);
    scene->addChild(dim, 8, 104);
    Sprite* bg = Sprite::create("bg.png");
    bg->setPosition(320, 600);
    bg->setName("box \"1\"");
    dim->addChild(bg);
    Sprite* hidden = Sprite::create();
    hidden->setVisible(false);
    bg->addChild(hidden, -1);
    std::string dump = dumpSceneGraph(scene);
    EXPECT_EQ(dump,
              "Scene pos=(0,0) size=(640,1136) visible=1 z=0\n"
              "  LayerColor tag=104 pos=(0,0) size=(640,1136) visible=1 z=8 opacity=160 color=(0,0,0)\n"
              "    Sprite name=\"box \\\"1\\\"\" pos=(320,600) size=(64,32) visible=1 z=0 picture=\"bg.png\" "
              "rect=(0,0,64,32)\n"
              "      Sprite pos=(0,0) size=(0,0) visible=0 z=-1 picture=none\n");
    SceneDumpOptions visibleOnly;
    visibleOnly.includeInvisible = false;
    EXPECT_EQ(dumpSceneGraph(scene, visibleOnly).find("visible=0"), std::string::npos);
    EXPECT_EQ(dumpSceneGraph(nullptr), "");
    AutoreleasePool::instance().drain();
}

}  // namespace
}  // namespace engine::test
