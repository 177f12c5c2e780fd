/*
 * Tests decoding PNG and JPEG pictures from files and from memory, saving a picture as JPEG, and
 * refusing bad input with a reason. Files live in a PictureFolder, which is also the search path,
 * so bare names resolve there.
 */
#include "engine/graphics/Image.h"

#include "PictureFixtures.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace engine::test {
namespace {

TEST(ImageTest, DecodesPngFromFileAndBytesWithItsPixelSize) {
    PictureFolder pics;
    // Only column 0 is transparent, which lets the alpha checks tell neighbouring pixels apart.
    pics.png("a.png", 7, 3, [](int x, int) { return x == 0 ? 0 : 255; });
    RefPtr<Image> img = Image::createWithFile("a.png");
    ASSERT_TRUE(img);
    EXPECT_EQ(img->getWidth(), 7);
    EXPECT_EQ(img->getHeight(), 3);
    EXPECT_EQ(img->getFileFormat(), Image::Format::Png);
    EXPECT_EQ(img->alphaAt(0, 1), 0);
    EXPECT_EQ(img->alphaAt(1, 1), 255);
    EXPECT_EQ(img->alphaAt(7, 0), 0);  // outside
    auto bytes = FileUtils::instance().getFileData(pics.path("a.png"));
    RefPtr<Image> fromBytes = Image::createWithData(bytes->data(), bytes->size());
    ASSERT_TRUE(fromBytes);
    EXPECT_EQ(fromBytes->getData(), img->getData());
}

TEST(ImageTest, JpegRoundTripKeepsSizeAndRoughColour) {
    PictureFolder pics;
    std::vector<std::uint8_t> px(16 * 8 * 4, 200);
    RefPtr<Image> src = Image::createWithRgba(px.data(), 16, 8);
    ASSERT_TRUE(src);
    // The upper-case extension must still select JPEG, as the format check below shows.
    ASSERT_TRUE(src->saveToFile(pics.path("p.JPG")));
    RefPtr<Image> back = Image::createWithFile("p.JPG");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getFileFormat(), Image::Format::Jpeg);
    EXPECT_EQ(back->getWidth(), 16);
    EXPECT_EQ(back->getHeight(), 8);
    // JPEG is lossy, so the colour may drift a little. It stores no alpha, so the source's 200
    // comes back as 255.
    EXPECT_NEAR(back->getData()[0], 200, 4);
    EXPECT_EQ(back->getData()[3], 255);
}

// The PNG with other dimensions in its header (checksum recomputed).
std::string withSize(std::string png, std::uint32_t w, std::uint32_t h) {
    // Stores v with its high byte first, as PNG requires: 8192 becomes 00 00 20 00.
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) png[at + i] = static_cast<char>(v >> (24 - 8 * i));
    };
    put(16, w);
    put(20, h);
    // The checksum covers the chunk type and its 13 data bytes, 17 in all from offset 12, so both
    // sizes have to be in place before it is computed.
    put(29, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17)));
    return png;
}

TEST(ImageTest, BadInputFailsWithAReason) {
    PictureFolder pics;
    std::string png = FileUtils::instance().getFileData(pics.path(pics.png("ok.png", 4, 4))).value();
    std::string jpegHead = "\xFF\xD8\xFF\xE0garbage";
    const std::vector<std::string> cases = {
        "", "GIF89a....", png.substr(0, 20), png.substr(0, png.size() / 2), jpegHead,
        std::string(png).replace(16, 4, "\x7f\xff\xff\xff"),  // absurd width in IHDR
        withSize(png, 8192, 8192),  // a well-formed header asking for 256 MB
        withSize(png, 1, 9000),
    };
    for (const auto& bytes : cases) {
        // A new Image for each case, so an error text left from an earlier one cannot satisfy the
        // check.
        auto img = RefPtr<Image>::adopt(new Image());
        EXPECT_FALSE(img->initWithImageData(bytes.data(), bytes.size())) << bytes.size();
        EXPECT_FALSE(img->getLastError().empty());
        EXPECT_EQ(img->getWidth(), 0);
    }
    auto big = RefPtr<Image>::adopt(new Image());
    // The picture lacks the pixels for this size too, so the wording is checked to show that the
    // size was the reason.
    std::string huge = withSize(png, 8192, 8192);
    EXPECT_FALSE(big->initWithImageData(huge.data(), huge.size()));
    EXPECT_NE(big->getLastError().find("too large"), std::string::npos) << big->getLastError();
    EXPECT_EQ(Image::createWithFile("missing.png"), nullptr);
}

}  // namespace
}  // namespace engine::test
