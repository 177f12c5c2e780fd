/*
 * Checks scenes and layers: their default size and the handlers a layer gets once touch or
 * keyboard input is enabled on it. Dialog serves as a modal layer above a plain listener on the
 * scene, so that each tap shows which of the two received it.
 */
#include "engine/scene/Scene.h"

#include "SceneFixture.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

using LayerTest = SceneTest;

// A dialog that takes touches on its panel only and closes on the back key.
class Dialog : public Layer {
public:
    static Dialog* create() { return createAutoreleased<Dialog>(); }
    bool init() override {
        if (!Layer::init()) return false;
        // The panel must exist before input is enabled, because onTouchBegan uses it without a
        // check. Centred on (320, 568) with 200 by 200, it covers x from 220 to 420 and y from 468
        // to 668.
        panel = Node::create();
        panel->setContentSize(Size(200, 200));
        panel->setPosition(320, 568);
        addChild(panel);
        setSwallowsTouches(true);
        setTouchEnabled(true);
        setKeyboardEnabled(true);
        return true;
    }
    bool onTouchBegan(Touch* t, Event*) override {
        log += "began ";
        // The claim follows the hit test: a touch beside the panel is refused, so it is not
        // swallowed and goes on to whatever lies below.
        return panel->hitTest(t->getLocation());
    }
    void onTouchEnded(Touch*, Event*) override { log += "ended "; }
    void onKeyReleased(KeyCode key, Event*) override {
        if (key == KeyCode::Back) removeFromParent();
    }
    Node* panel = nullptr;
    std::string log;
};

TEST_F(LayerTest, SceneAndLayerCoverTheDesignArea) {
    Scene* scene = runScene();
    EXPECT_EQ(scene->getContentSize(), Size(640, 1136));
    EXPECT_EQ(scene->getWorldBoundingBox(), Rect(0, 0, 640, 1136));
    Layer* layer = Layer::create();
    scene->addChild(layer);
    EXPECT_TRUE(layer->hitTest(Vec2(639, 1)));
}

TEST_F(LayerTest, LayerHandlersSwallowOnTheirPanelAndCloseOnBack) {
    Scene* scene = runScene();
    std::string below;
    auto* l = TouchListener::create();
    l->onTouchBegan = [&](Touch*, Event*) { below += "below "; return true; };
    input().addListenerWithSceneGraphPriority(l, scene);
    // This reference keeps the dialog alive when the back key makes it remove itself, so its log
    // can still be read and it can be shown again.
    RefPtr<Dialog> dialog = Dialog::create();
    scene->addChild(dialog.get(), 8);
    input().injectTap(Vec2(320, 568));  // on the panel: swallowed
    input().injectTap(Vec2(10, 10));    // off the panel: goes on below
    steps(1);
    // The second began has no ended because the tap at (10, 10) missed the panel and was not
    // claimed.
    EXPECT_EQ(dialog->log, "began ended began ");
    EXPECT_EQ(below, "below ");
    input().injectKeyReleased(KeyCode::Back);
    steps(1);
    EXPECT_EQ(dialog->getParent(), nullptr);
    // Disabled touch: the layer hears nothing more even when shown again.
    scene->addChild(dialog.get(), 8);
    dialog->setTouchEnabled(false);
    EXPECT_FALSE(dialog->isTouchEnabled());
    input().injectTap(Vec2(320, 568));
    steps(1);
    EXPECT_EQ(dialog->log, "began ended began ");
    // The tap hits the panel's area, but with touch disabled it now reaches the listener below.
    EXPECT_EQ(below, "below below ");
}

TEST_F(LayerTest, AllAtOnceModeSeesEveryFinger) {
    Scene* scene = runScene();
    struct Multi : Layer {
        int began = 0;
        // Adds up the sizes, so the result is the same whether both fingers come in one call or in
        // two.
        void onTouchesBegan(const std::vector<Touch*>& t, Event*) override { began += static_cast<int>(t.size()); }
    };
    RefPtr<Multi> m = RefPtr<Multi>::adopt(new Multi());
    m->init();
    m->setTouchMode(Layer::TouchMode::AllAtOnce);
    m->setTouchEnabled(true);
    scene->addChild(m.get());
    input().injectTouchBegan(1, Vec2(1, 1));
    input().injectTouchBegan(2, Vec2(2, 2));
    steps(1);
    EXPECT_EQ(m->began, 2);
    EXPECT_EQ(input().activeTouchCount(), 2u);
}

}  // namespace
}  // namespace engine::test
