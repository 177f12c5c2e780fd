/*
 * Tests the texture cache and the sprite frame cache with pictures and sheet lists written to a
 * PictureFolder. Both caches are shared by the whole process, and the exact counts expected here
 * hold because each PictureFolder empties them when it is made and when it goes. It therefore has
 * to come first in a test.
 */
#include "engine/graphics/TextureCache.h"

#include "PictureFixtures.h"
#include "engine/graphics/SpriteFrame.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

TEST(TextureCacheTest, KeyedByFullPathAndByExplicitKey) {
    PictureFolder pics;
    auto& cache = TextureCache::instance();
    Texture2D* a = cache.addImage(pics.png("a.png", 5, 6));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getContentSize(), Size(5, 6));
    // The key is the full path, which is why the bare name and the full path both lead to the same
    // texture below.
    EXPECT_EQ(a->getKey(), pics.path("a.png"));
    EXPECT_EQ(cache.addImage("a.png"), a);
    EXPECT_EQ(cache.addImage(pics.path("a.png")), a);
    EXPECT_EQ(cache.getTextureForKey("a.png"), a);

    std::vector<std::uint8_t> px(2 * 2 * 4, 9);
    Texture2D* k = cache.addImage(Image::createWithRgba(px.data(), 2, 2), "avatar:42");
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(cache.getTextureForKey("avatar:42"), k);
    // The key is looked up before the image matters, so null is accepted here; with the unknown
    // key "k" in the next test the same call gives null.
    EXPECT_EQ(cache.addImage(nullptr, "avatar:42"), k);  // an existing key wins
    EXPECT_EQ(cache.textureCount(), 2u);
    cache.removeTextureForKey("a.png");
    EXPECT_EQ(cache.getTextureForKey("a.png"), nullptr);
    cache.removeTexture(k);
    EXPECT_EQ(cache.textureCount(), 0u);
}

TEST(TextureCacheTest, FailuresAreDetectableAndNotCached) {
    PictureFolder pics;
    auto& cache = TextureCache::instance();
    EXPECT_EQ(cache.addImage("late.png"), nullptr);
    EXPECT_NE(cache.getLastError().find("late.png"), std::string::npos);
    // Begins with a correct PNG signature, so the failure comes from what follows it.
    pics.write("broken.png", "\x89PNG\r\n\x1a\nnot really");
    EXPECT_EQ(cache.addImage("broken.png"), nullptr);
    EXPECT_EQ(cache.addImageData("xx", 2, "k"), nullptr);
    EXPECT_EQ(cache.addImage(nullptr, "k"), nullptr);
    EXPECT_EQ(cache.textureCount(), 0u);
    pics.png("late.png", 3, 3);  // appears later (a download, say)
    // Succeeds only if the earlier failure for this name was not remembered.
    EXPECT_NE(cache.addImage("late.png"), nullptr);
}

TEST(SpriteFrameCacheTest, FramesFromASpriteSheetList) {
    PictureFolder pics;
    pics.png("sheet.png", 64, 32);
    pics.write("sheet.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict>
  <key>a.png</key><dict><key>frame</key><string>{{0,0},{32,32}}</string>
    <key>offset</key><string>{0,0}</string><key>rotated</key><false/>
    <key>sourceSize</key><string>{40,40}</string></dict>
  <key>b.png</key><dict><key>frame</key><string>{{32,0},{16,32}}</string><key>rotated</key><true/></dict>
  <key>bad.png</key><dict><key>frame</key><string>nonsense</string></dict>
</dict>
<key>metadata</key><dict><key>textureFileName</key><string>sheet.png</string></dict>
</dict></plist>)");
    auto& frames = SpriteFrameCache::instance();
    ASSERT_TRUE(frames.addSpriteFramesWithFile("sheet.plist"));
    SpriteFrame* a = frames.getSpriteFrameByName("a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getRect(), Rect(0, 0, 32, 32));
    // The source size comes from the list and may exceed the frame, here 40 by 40 against 32 by
    // 32.
    EXPECT_EQ(a->getOriginalSize(), Size(40, 40));
    SpriteFrame* b = frames.getSpriteFrameByName("b.png");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isRotated());
    // Without a sourceSize the frame's own size is used, and the rotation does not swap width and
    // height.
    EXPECT_EQ(b->getOriginalSize(), Size(16, 32));
    // One entry that cannot be parsed is left out, while the rest of the list still loads.
    EXPECT_EQ(frames.getSpriteFrameByName("bad.png"), nullptr);
    // Frames of one sheet share a single texture.
    EXPECT_EQ(a->getTexture(), b->getTexture());
    frames.removeSpriteFramesFromFile("sheet.plist");
    EXPECT_EQ(frames.frameCount(), 0u);
    EXPECT_FALSE(frames.addSpriteFramesWithFile("none.plist"));
    // With no metadata, the picture name is derived from the name of the list itself.
    pics.write("orphan.plist", "<plist version=\"1.0\"><dict><key>frames</key><dict/></dict></plist>");
    EXPECT_FALSE(frames.addSpriteFramesWithFile("orphan.plist"));  // orphan.png is missing
}

}  // namespace
}  // namespace engine::test
