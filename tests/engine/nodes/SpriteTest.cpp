/*
 * Checks sprites, sprite batches and colour layers through their state, without reading pixels.
 * Pictures are written to a folder first and then loaded by name, at creation or by a later change
 * of texture. Failure shows as a null pointer from the create functions and as false from the
 * setters, and a sprite whose new picture is missing loses its old one. Frame animations and
 * batches skip what does not fit them and carry on with the rest.
 */
#include "engine/nodes/Sprite.h"

#include "../graphics/PictureFixtures.h"
#include "../scene/SceneFixture.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/SpriteBatchNode.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

class SpriteTest : public SceneTest {
protected:
    PictureFolder pics;
};

TEST_F(SpriteTest, CreationFollowsTheConvention) {
    pics.png("tile.png", 90, 80);
    Sprite* s = Sprite::create("tile.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(90, 80));
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 90, 80));
    EXPECT_EQ(s->getPictureName(), "tile.png");
    EXPECT_TRUE(AutoreleasePool::instance().contains(s));

    EXPECT_EQ(Sprite::create("missing.png"), nullptr);
    EXPECT_EQ(Sprite::create("missing.png", Rect(0, 0, 1, 1)), nullptr);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nope"), nullptr);

    // A sprite with no picture at all is valid, unlike one asked for a missing file.
    Sprite* empty = Sprite::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getTexture(), nullptr);
    EXPECT_EQ(empty->getContentSize(), Size());
}

TEST_F(SpriteTest, ChangingToAMissingPictureLeavesNoTextureAndSizeZero) {
    pics.png("a.png", 20, 10);
    pics.png("b.png", 4, 6);
    Sprite* s = Sprite::create("a.png");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->setTexture("b.png"));
    EXPECT_EQ(s->getContentSize(), Size(4, 6));
    // The failed change replaces the old picture with none; content size, frame and bounding box
    // all fall to empty with it.
    EXPECT_FALSE(s->setTexture("gone.png"));
    EXPECT_EQ(s->getTexture(), nullptr);
    EXPECT_EQ(s->getContentSize(), Size());
    EXPECT_EQ(s->getSpriteFrame(), nullptr);
    EXPECT_EQ(s->getBoundingBox().size, Size());
    EXPECT_FALSE(s->setSpriteFrame("gone.png"));
    s->setTexture(static_cast<Texture2D*>(nullptr));
    EXPECT_EQ(s->getContentSize(), Size());
    // Drawing a sprite without picture is harmless.
    NullRenderer r;
    s->visit(r, AffineTransform::identity(), true);
    EXPECT_EQ(r.stats().drawCalls, 0u);
}

TEST_F(SpriteTest, TextureRectFlipsAndBoundingBox) {
    pics.png("sheet.png", 100, 50);
    Sprite* s = Sprite::create("sheet.png", Rect(10, 0, 30, 20));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(30, 20));
    s->setPosition(100, 100);
    // The anchor is the middle, so the corner is at 100 - 15 = 85 and 100 - 10 = 90.
    EXPECT_EQ(s->getBoundingBox(), Rect(85, 90, 30, 20));
    // The third argument sets the content size apart from the rectangle: 10 by 10 texels count as
    // 12 by 14.
    s->setTextureRect(Rect(0, 0, 10, 10), false, Size(12, 14));
    EXPECT_EQ(s->getContentSize(), Size(12, 14));
    s->setFlippedX(true);
    EXPECT_TRUE(s->isFlippedX());
    EXPECT_FALSE(s->isFlippedY());
    EXPECT_NE(s->getDescriptionDetail().find("flipX"), std::string::npos);
}

TEST_F(SpriteTest, FrameAnimationFromNamedPicturesShowsEachPictureInTurn) {
    pics.png("cow2.png", 30, 20);
    pics.png("cow3.png", 32, 22);
    Scene* scene = runScene();
    Sprite* cow = Sprite::create("cow2.png");
    scene->addChild(cow);
    // The missing picture is left out, which leaves two frames of 0.1 s, or 6 steps each, and a
    // loop of 12 steps. The checks at 3, 9 and 15 steps fall in the middle of a frame, clear of
    // the changes.
    Animation* anim = createAnimationWithPictures({"cow2.png", "missing.png", "cow3.png"}, 0.1f, 1);
    ASSERT_EQ(anim->getFrames().size(), 2u);
    cow->runAction(RepeatForever::create(Animate::create(anim)));
    steps(3);
    EXPECT_EQ(cow->getContentSize(), Size(30, 20));
    steps(6);  // 0.15 s in
    EXPECT_EQ(cow->getContentSize(), Size(32, 22));
    steps(6);  // 0.25 s: second loop
    EXPECT_EQ(cow->getContentSize(), Size(30, 20));
}

TEST_F(SpriteTest, BatchTakesSpritesOfItsPictureOnly) {
    pics.png("xin.png", 8, 8);
    pics.png("other.png", 8, 8);
    EXPECT_EQ(SpriteBatchNode::create("none.png"), nullptr);
    SpriteBatchNode* batch = SpriteBatchNode::create("xin.png", 29);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getCapacity(), 29u);
    for (int i = 0; i < 8; ++i) {
        Sprite* s = Sprite::createWithTexture(batch->getTexture());
        s->setVisible(false);
        batch->addChild(s, 1);
    }
    batch->addChild(Sprite::create("xin.png"));  // same picture through the cache
    // Another texture and a node that is no sprite are both turned away, so the count is the eight
    // of the loop plus one.
    batch->addChild(Sprite::create("other.png"));
    batch->addChild(Node::create());
    EXPECT_EQ(batch->getChildrenCount(), 9u);
}

TEST_F(SpriteTest, ColourLayerHasItsColourOpacityAndSize) {
    // With no size given the layer takes the design area, 640 by 1136.
    LayerColor* full = LayerColor::create(Color4B(0, 0, 0, 160));
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->getContentSize(), Size(640, 1136));
    EXPECT_EQ(full->getOpacity(), 160);
    EXPECT_EQ(full->getColor(), Color3B(0, 0, 0));
    LayerColor* small = LayerColor::create(Color4B(10, 20, 30, 255), 100, 50);
    EXPECT_EQ(small->getContentSize(), Size(100, 50));
    small->setPosition(5, 5);
    EXPECT_EQ(small->getBoundingBox(), Rect(5, 5, 100, 50));  // position is the corner
    small->changeWidth(20);
    EXPECT_EQ(small->getContentSize(), Size(20, 50));
    EXPECT_EQ(small->getColor4B(), Color4B(10, 20, 30, 255));
}

}  // namespace
}  // namespace engine::test
