/*
 * Checks a slot that holds one video frame at a time: setting a frame replaces the one waiting,
 * taking it empties the slot, and clearing drops it. A successful take passes the buffer to the
 * caller, and the helper here copies the bytes out and frees it. The last size outlives the frame
 * it belongs to.
 */
#include "src/media/AndroidVideoData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

struct Taken {
    bool got = false;
    std::string bytes;
    // No frame in these tests carries -7, so an output that still holds it was not written.
    std::int32_t width = -7, height = -7, rotation = -7;
    bool flag = false;
};

// The slot reports no byte count with the buffer, so size must not exceed that of the waiting
// frame.
Taken take(AndroidVideoData& slot, std::size_t size) {
    Taken t;
    std::uint8_t* buffer = nullptr;
    t.got = slot.getVideoData(buffer, t.width, t.height, t.rotation, t.flag);
    if (t.got) {
        t.bytes.assign(reinterpret_cast<char*>(buffer), size);
        std::free(buffer);
    }
    return t;
}

TEST(AndroidVideoDataTest, ANewSlotIsEmptyAndATakeLeavesTheOutputsAlone) {
    AndroidVideoData slot;
    EXPECT_EQ(slot.lastSize(), -1);
    Taken t = take(slot, 0);
    EXPECT_FALSE(t.got);
    EXPECT_EQ(t.width, -7);
    EXPECT_EQ(t.rotation, -7);
    slot.clearVideoData();  // nothing to clear
    EXPECT_FALSE(slot.hasFrame());
}

TEST(AndroidVideoDataTest, TheNewestFrameReplacesOneNotTaken) {
    AndroidVideoData slot;
    const std::string a(12, 'a'), b(12, 'b'), big(24, 'c');
    slot.setVideoData(a.data(), 12, 4, 2, 90, false);
    slot.setVideoData(b.data(), 12, 4, 2, 270, true);
    Taken t = take(slot, 12);
    ASSERT_TRUE(t.got);
    EXPECT_EQ(t.bytes, b);
    EXPECT_EQ(t.width, 4);
    EXPECT_EQ(t.height, 2);
    EXPECT_EQ(t.rotation, 270);
    EXPECT_TRUE(t.flag);
    EXPECT_FALSE(take(slot, 12).got);
    // A waiting frame of another size is replaced by a buffer of the new size.
    slot.setVideoData(a.data(), 12, 4, 2, 0, false);
    slot.setVideoData(big.data(), 24, 4, 4, 0, false);
    EXPECT_EQ(slot.lastSize(), 24);
    EXPECT_EQ(take(slot, 24).bytes, big);
}

TEST(AndroidVideoDataTest, ClearDropsTheWaitingFrame) {
    AndroidVideoData slot;
    const std::string a(12, 'a');
    slot.setVideoData(a.data(), 12, 4, 2, 0, false);
    slot.clearVideoData();
    EXPECT_FALSE(take(slot, 12).got);
    EXPECT_EQ(slot.lastSize(), 12);
}

TEST(AndroidVideoDataTest, FramesTooSmallForTheirPictureAreRefused) {
    AndroidVideoData slot;
    const std::string a(12, 'a');
    // A 4 by 2 picture needs 8 + 2 + 2 = 12 bytes, so 11 is one short. The next two calls fail on
    // a zero width and a null pointer.
    slot.setVideoData(a.data(), 11, 4, 2, 0, false);
    slot.setVideoData(a.data(), 12, 0, 2, 0, false);
    slot.setVideoData(nullptr, 12, 4, 2, 0, false);
    EXPECT_FALSE(slot.hasFrame());
    EXPECT_EQ(slot.lastSize(), -1);
    EXPECT_TRUE(AndroidVideoData::holdsI420Frame(6LL * 1920 * 1080 / 4, 1920, 1080));
    // 65536 * 65536 is 2^32, which wraps to 0 in 32 bits; the size has to be worked out in a wider
    // type for this to be refused.
    EXPECT_FALSE(AndroidVideoData::holdsI420Frame(INT32_MAX, 65536, 65536));
}

}  // namespace
