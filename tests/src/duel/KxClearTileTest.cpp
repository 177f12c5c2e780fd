/*
 * Runs the tile pools and the board with picture files present, then checks a single cell's
 * geometry without any board. The first two tests share a fixture that supplies small pictures
 * before the board is set up, and the last one creates its cells directly and empties the
 * autorelease pool itself.
 */
#include "src/duel/KxClearTile.h"

#include "../../engine/graphics/PictureFixtures.h"
#include "BoardFixture.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "src/duel/KxClearTilesLayer.h"

namespace duel_test {
namespace {

// With the game's pictures present (tiny fixtures), the pools are sprite batches
// of their colour and the board plays as it does without art.
class KxClearTileArtTest : public BoardTest {
protected:
    // The pictures must exist before BoardTest::SetUp() runs, because the board and its pools are
    // set up there.
    void SetUp() override {
        for (const char* name : kTileNames) pics.png(name, 8, 8);
        for (const char* name : {"xhXin.png", "nk_maozi_tu.png", "nk_maozi_niu.png", "xhAnimate1_01.png"})
            pics.png(name, 4, 6);
        BoardTest::SetUp();
    }
    // A member, so the pictures stay available for the whole test and not just during SetUp().
    engine::test::PictureFolder pics;
};

TEST_F(KxClearTileArtTest, PoolsAreBatchesOfTheirColourAndHatsSitAtTheCentre) {
    for (int c = 0; c < kTileColours; ++c) {
        // The cast gives null when the pool's node is of another type, so the check is on the kind
        // of node as well as on its presence.
        auto* batch = dynamic_cast<engine::SpriteBatchNode*>(KxClearTile::tileBatch(c));
        ASSERT_NE(batch, nullptr) << c;
        EXPECT_EQ(batch->getCapacity(), 29u);
        EXPECT_EQ(batch->getChildrenCount(), 12u);
        EXPECT_EQ(KxClearTile::poolSize(c), 12);
    }
    EXPECT_EQ(KxClearTile::heartPoolSize(), 8);
    start();
    KxClearTile* t = box->tileInline(2, 2);
    ASSERT_NE(t->getTileSprite()->getTexture(), nullptr);
    // Special type 2 puts the cow's hat on the tile. The tile picture is 8 × 8, so its centre,
    // where the hat belongs, is (4, 4).
    t->setType(3, 2);
    engine::Sprite* s = t->getTileSprite();
    ASSERT_EQ(s->getChildrenCount(), 1u);
    auto* hat = static_cast<engine::Sprite*>(s->getChildren()[0]);
    EXPECT_EQ(hat->getPictureName(), "nk_maozi_niu.png");
    EXPECT_EQ(hat->getPosition(), engine::Vec2(4, 4));
    // A special tile's picture hangs on the tiles layer and not in the batch of its colour.
    EXPECT_EQ(s->getParent(), box->tilesLayer());
    EXPECT_EQ(s->getLocalZOrder(), 1);
}

TEST_F(KxClearTileArtTest, TheBoardPlaysWithItsPictures) {
    start();
    paint({".......", ".......", ".......", ".......", ".......", "..1....", "11....."});
    step();
    drag(KxCell(2, 1), KxCell(2, 0));
    step(4);
    ASSERT_EQ(owner.hearts.size(), 1u);
    EXPECT_EQ(owner.hearts[0], 3);
    ASSERT_TRUE(settle());
}

// Cells are neighbours when their column and row distances add up to 1. From (3, 3), the cell (4,
// 4) is 1 + 1 = 2 away, and the cell itself is 0 away, so neither counts.
TEST(KxClearTile, CellsAreNeighboursOnlySideBySide) {
    engine::RefPtr<KxClearTile> a = KxClearTile::create(3, 3);
    struct Case {
        int c, r;
        bool neighbour;
    } cases[] = {{2, 3, true}, {4, 3, true}, {3, 2, true}, {3, 4, true},
                 {3, 3, false}, {4, 4, false}, {5, 3, false}, {3, 1, false}};
    for (const Case& k : cases) {
        engine::RefPtr<KxClearTile> b = KxClearTile::create(k.c, k.r);
        EXPECT_EQ(a->isNeighbour(b.get()), k.neighbour) << k.c << "," << k.r;
    }
    EXPECT_EQ(a->pixPosition(), engine::Vec2(320, 335));
    EXPECT_EQ(a->getType(), kEmptyType);
    EXPECT_FALSE(a->spriteInBoxArea());
    a->runSpriteAction(engine::Delay::create(1.f));  // an empty cell runs nothing
    // No frame loop runs here to release autoreleased objects such as the delay, so the pool is
    // emptied by hand.
    engine::AutoreleasePool::instance().drain();
}

}  // namespace
}  // namespace duel_test
