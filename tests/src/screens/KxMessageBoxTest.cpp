/*
 * Shows message boxes on a scene, taps them at screen points and checks what the callback, the
 * scene's own button and the scene's child list report afterwards. The fixture supplies the scene,
 * the frame stepping and the count of presses that reach the scene's button. The tests let a box's
 * opening animation run before they measure or tap it. Tags handed to the callback collect in one
 * vector shared by the helpers and the tests.
 */
#include <filesystem>

#include "engine/graphics/TextureCache.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "src/screens/KxMessageBox.h"
#include "tests/src/screens/ScreensFixture.h"

namespace screentest {
namespace {

class KxMessageBoxTest : public ScreensTest {
protected:
    // Looks at the direct children of the scene in child order. Among boxes of equal z-order the
    // one added last comes last, which show() relies on.
    std::vector<KxMessageBox*> boxes() {
        std::vector<KxMessageBox*> out;
        for (engine::Node* child : scene->getChildren()) {
            if (auto* box = dynamic_cast<KxMessageBox*>(child)) out.push_back(box);
        }
        return out;
    }
    // Returns null when no box reached the scene. An earlier box stays up, so a second call leaves
    // two boxes and returns the newer one.
    KxMessageBox* show(bool twoButtons, bool dim = false) {
        KxMessageBox::showMessage(
            scene, "Hello", twoButtons, [this](int tag) { tags.push_back(tag); }, nullptr, nullptr, nullptr, nullptr,
            dim);
        seconds(0.3);  // the opening animation
        auto all = boxes();
        return all.empty() ? nullptr : all.back();
    }
    // Truncates to whole frames at 60 a second: 0.3 s gives 18 steps.
    void seconds(double s) { steps(static_cast<int>(s * 60)); }
    // Where button i of the box is on the screen.
    engine::Vec2 buttonPoint(KxMessageBox* box, std::size_t i) {
        auto buttons = box->buttons();
        return buttons.at(i)->convertToWorldSpaceAR(engine::Vec2());
    }

    std::vector<int> tags;
};

TEST_F(KxMessageBoxTest, ButtonsSitAtEqualSharesOfTheBoxWidth) {
    KxMessageBox* one = show(false);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->getLocalZOrder(), 999);
    auto buttons = one->buttons();
    ASSERT_EQ(buttons.size(), 1u);
    // Button i of n sits at width * (i + 1) / (n + 1). The background here is 480 wide: 480 / 2 =
    // 240 for one button, 480 / 3 = 160 and 960 / 3 = 320 for two.
    EXPECT_FLOAT_EQ(buttons[0]->getPosition().x, 240.0f);
    EXPECT_FLOAT_EQ(buttons[0]->getPosition().y, 90.0f);
    EXPECT_EQ(buttons[0]->getTag(), 0);

    KxMessageBox* two = show(true);
    buttons = two->buttons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_FLOAT_EQ(buttons[0]->getPosition().x, 160.0f);
    EXPECT_FLOAT_EQ(buttons[1]->getPosition().x, 320.0f);
    EXPECT_EQ(buttons[1]->getTag(), 1);
}

TEST_F(KxMessageBoxTest, EachButtonCallsBackOnceWithItsTagAndRemovesTheBox) {
    for (std::size_t i : {0u, 1u}) {
        tags.clear();
        KxMessageBox* box = show(true);
        // Taken before the tap, because the button goes away with its box and the second tap needs
        // the same point.
        const engine::Vec2 at = buttonPoint(box, i);
        tap(at);
        EXPECT_EQ(tags, std::vector<int>{static_cast<int>(i)});
        EXPECT_TRUE(boxes().empty());
        tap(at);  // the box is gone: the scene's button gets this one
        EXPECT_EQ(tags.size(), 1u);
    }
    // One press for each of the two rounds: the second tap of a round gets through to the scene,
    // the first does not.
    EXPECT_EQ(sceneButtonPresses, 2);
}

TEST_F(KxMessageBoxTest, TouchesOutsideTheButtonsReachNothing) {
    KxMessageBox* box = show(false);
    // The last point lies 80 to the right of the button's own point, beside the button yet level
    // with it. The box must absorb that touch too and stay open.
    for (const engine::Vec2& at : {engine::Vec2(10, 10), engine::Vec2(320, 300), engine::Vec2(320, 650),
                                   buttonPoint(box, 0) + engine::Vec2(80, 0)}) {
        tap(at);
    }
    EXPECT_EQ(sceneButtonPresses, 0);
    EXPECT_TRUE(tags.empty());
    EXPECT_EQ(boxes().size(), 1u);
}

TEST_F(KxMessageBoxTest, ReplacingTheSceneNeverCallsBack) {
    show(true);
    director().replaceScene(engine::Scene::create());
    // These frames let the director swap the scenes and drop the old one with its open box. Going
    // away like that must not count as an answer.
    steps(2);
    EXPECT_TRUE(tags.empty());
}

TEST_F(KxMessageBoxTest, ACallbackThatShowsAnotherBoxLeavesOne) {
    KxMessageBox::showMessage(
        scene, "Retry?", false,
        [this](int) {
            // Adds a box to the scene while the press on the first is still being handled. The
            // first must remove itself and not the newcomer, so exactly one is left.
            KxMessageBox::showMessage(scene, "Again", false, nullptr, nullptr, nullptr, nullptr, nullptr, false);
        },
        "retry.png", "retry_on.png", nullptr, nullptr, false);
    seconds(0.3);
    tap(buttonPoint(boxes().at(0), 0));
    ASSERT_EQ(boxes().size(), 1u);
    // The second box has no callback: a press only closes it.
    seconds(0.3);
    tap(buttonPoint(boxes().at(0), 0));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(KxMessageBoxTest, DimmingIsABlackLayerOrThePicture) {
    KxMessageBox* black = show(false, false);
    // The dimming is the box's first child. The flag picks its kind rather than switching it on:
    // false gives the plain layer, true the picture.
    auto* layer = dynamic_cast<engine::LayerColor*>(black->getChildren().at(0));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getOpacity(), 150);
    EXPECT_FLOAT_EQ(layer->getContentSize().width, 640);
    EXPECT_FLOAT_EQ(layer->getContentSize().height, 1136);

    KxMessageBox* picture = show(false, true);
    auto* sprite = dynamic_cast<engine::Sprite*>(picture->getChildren().at(0));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getPictureName(), "msgBoxBg.png");
}

TEST_F(KxMessageBoxTest, CustomConfirmPicturesKeepTheDefaultCancel) {
    // The larger background is 600 wide here, which puts the first of two buttons at 600 / 3 =
    // 200. Null cancel pictures still give a cancel button.
    KxMessageBox::showMessage1(scene, std::string(200, 'x'), true, nullptr, "retry.png", "retry_on.png", nullptr,
                               nullptr, false);
    seconds(0.3);
    KxMessageBox* box = boxes().at(0);
    EXPECT_EQ(box->getBackground()->getPictureName(), "ts_bg1.png");
    EXPECT_EQ(box->buttons().size(), 2u);
    EXPECT_FLOAT_EQ(box->buttons()[0]->getPosition().x, 200.0f);
}

TEST_F(KxMessageBoxTest, WithoutItsPicturesTheBoxKeepsItsSizeAndPressableButtons) {
    std::filesystem::remove(pics.path("ts_bg.png"));
    // Removing the file is not enough: a texture loaded earlier could still be served from the
    // cache.
    engine::TextureCache::instance().removeAllTextures();
    KxMessageBox::showMessage(
        scene, "No art", true, [this](int tag) { tags.push_back(tag); }, "missing.png", "missing_on.png", "gone.png",
        "gone_on.png", false);
    seconds(0.3);
    KxMessageBox* box = boxes().at(0);
    EXPECT_FLOAT_EQ(box->getBackground()->getContentSize().width, 490);
    auto buttons = box->buttons();
    ASSERT_EQ(buttons.size(), 2u);
    // The thirds now come from the fallback width of 490 instead of the picture's 480: about 163.3
    // and 326.7.
    EXPECT_FLOAT_EQ(buttons[0]->getPosition().x, 490.0f / 3);
    EXPECT_FLOAT_EQ(buttons[1]->getPosition().x, 490.0f * 2 / 3);
    EXPECT_GT(buttons[0]->getContentSize().width, 0);
    tap(buttonPoint(box, 1));
    EXPECT_EQ(tags, std::vector<int>{1});
    EXPECT_TRUE(boxes().empty());
}

}  // namespace
}  // namespace screentest
