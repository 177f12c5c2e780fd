/*
 * Checks that the node helpers still give usable nodes when their art cannot be loaded, with the
 * layout size passed in standing for the picture's size. It also checks that kxLiveOwner returns
 * an owner only while the dialog hangs below it.
 */
#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "src/util/KxNodes.h"

namespace {

class KxNodesTest : public ::testing::Test {
protected:
    // Nodes the tests never release themselves are left to the autorelease pool, which is emptied
    // after each test.
    void TearDown() override { engine::AutoreleasePool::instance().drain(); }
};

TEST_F(KxNodesTest, MissingArtKeepsTheLayoutSize) {
    engine::Sprite* sprite = kxSprite("no-such-picture.png", engine::Size(120, 80));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), engine::Size(120, 80));
    EXPECT_EQ(sprite->getName(), "no-such-picture.png");

    // Swapping to another absent picture must not collapse the size set at creation.
    kxSetSprite(sprite, "another-missing.png");
    EXPECT_EQ(sprite->getContentSize(), engine::Size(120, 80));

    engine::MenuItemSprite* button = kxButton("none.png", "none-pressed.png", "", engine::Size(200, 90), nullptr);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getContentSize(), engine::Size(200, 90));

    engine::Node* armature = kxArmature("none.ExportJson", "none", engine::Size(50, 60));
    ASSERT_NE(armature, nullptr);
    EXPECT_EQ(armature->getContentSize(), engine::Size(50, 60));
    EXPECT_FALSE(kxPlayMovement(armature, "run"));
}

TEST_F(KxNodesTest, DigitLabelWithoutItsStripHoldsTextAndSize) {
    KxDigitLabel* label = KxDigitLabel::create("12", "no-digits.png", 20, 30);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getAtlas(), nullptr);
    EXPECT_EQ(label->getContentSize(), engine::Size(40, 30));
    // Width is characters times cell width, minus sign included: "12" gives 2 x 20 = 40, "-305"
    // gives 4 x 20 = 80.
    label->setNumber(-305);
    EXPECT_EQ(label->getString(), "-305");
    EXPECT_EQ(label->getContentSize(), engine::Size(80, 30));
}

TEST_F(KxNodesTest, LiveOwnerOnlyWhileAnAncestor) {
    engine::Layer* owner = engine::Layer::create();
    engine::Layer* dialog = engine::Layer::create();
    EXPECT_EQ(kxLiveOwner(dialog, owner), nullptr);
    owner->addChild(dialog);
    EXPECT_EQ(kxLiveOwner(dialog, owner), owner);
    // A bare nullptr gives no type to deduce, hence the explicit template argument.
    EXPECT_EQ(kxLiveOwner<engine::Layer>(dialog, nullptr), nullptr);
    // The extra reference keeps the dialog alive through its removal, so the next check reads a
    // live node.
    dialog->retain();
    dialog->removeFromParent();
    EXPECT_EQ(kxLiveOwner(dialog, owner), nullptr);
    dialog->release();
}

}  // namespace
