/*
 * Checks the GIF to PNG converter by building GIFs in memory, converting them in place in a
 * temporary directory and examining the result. The PNG is looked at in two ways: its chunks are
 * split here and compared byte by byte, while pngcheck and a Pillow script judge the file from
 * outside. The fixture keeps the chunks of the latest successful conversion, so chunk checks must
 * follow convertOk(). The converter itself remembers an interlacing choice between calls, which is
 * why tests that convert in a loop often reset it after each case.
 */
#include "src/net/GifToPng.h"

#include "tests/src/net/GifBuilder.h"

#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace giftest;

namespace {

// Four colours, none of them grey, so images using this map stay palette images. The value 200 is
// above 127, which matters when chunk bytes are compared as plain char.
const std::vector<Rgb> kFour = {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}, {200, 200, 0}};

// A file that cannot be opened reads as an empty string.
std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

struct Chunk {
    std::string type;
    std::string data;
};

// Splits a PNG into chunks without checking their CRCs. A wrong signature gives an empty list, and
// a chunk that runs past the end of the file stops the walk, so the chunks before it are kept.
std::vector<Chunk> pngChunks(const std::string& png) {
    std::vector<Chunk> chunks;
    if (png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return chunks;
    size_t pos = 8;
    // Each chunk takes 12 bytes beside its data: four for the length, four for the type and four
    // for the CRC.
    while (pos + 12 <= png.size()) {
        auto b = [&](size_t i) { return uint32_t(uint8_t(png[pos + i])); };
        uint32_t len = b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
        if (pos + 12 + len > png.size()) break;
        chunks.push_back({png.substr(pos + 4, 4), png.substr(pos + 8, len)});
        pos += 12 + len;
    }
    return chunks;
}

std::vector<std::string> chunkTypes(const std::vector<Chunk>& chunks) {
    std::vector<std::string> types;
    for (const Chunk& c : chunks) types.push_back(c.type);
    return types;
}

// Returns the first chunk of that type, or null. The pointer goes into the given vector and is
// valid only until that vector changes, which for chunks_ means the next convertOk().
const Chunk* findChunk(const std::vector<Chunk>& chunks, const std::string& type) {
    for (const Chunk& c : chunks)
        if (c.type == type) return &c;
    return nullptr;
}

// Goes through plain char, so where char is signed a byte above 127 turns negative. Use it for
// small values and unsignedBytesOf() for the rest, such as palette entries of 200.
std::vector<int> bytesOf(const std::string& s) { return std::vector<int>(s.begin(), s.end()); }

std::vector<int> unsignedBytesOf(const std::string& s) {
    std::vector<int> v;
    for (char c : s) v.push_back(uint8_t(c));
    return v;
}

// What an independent decoder (Pillow, under Debian's own interpreter) sees in a PNG.
struct Decoded {
    bool ok = false;
    std::string mode;
    int width = 0, height = 0;
    std::vector<int> pixels, palette, transparency;
    std::map<std::string, std::string> text;
};

// Turns each pair of hex digits into one byte; an odd last digit is ignored, and a pair that
// starts with no hex digit makes stoi throw.
std::string unhex(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out += char(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

// Runs the Pillow probe under Debian's own interpreter; false when it fails.
bool runProbe(const std::string& args, std::string& out) {
    // Without TD_SOURCE_DIR the script is looked for relative to the current directory, so the
    // tests must then run from the source root.
    const char* src = getenv("TD_SOURCE_DIR");
    // The arguments go to a shell, so callers quote their paths. Standard error is joined to the
    // output so that a failure message can show why the script stopped.
    std::string cmd = std::string("/usr/bin/python3 ") + (src ? src : ".") + "/tests/src/net/png_probe.py " + args +
                      " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return false;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    return pclose(p) == 0;
}

// Reads the script's output line by line: a key, then its values. A failing script marks the test
// as failed but does not stop it, so the caller gets whatever could be parsed.
Decoded decodeWithPillow(const std::string& path) {
    Decoded d;
    std::string out;
    d.ok = runProbe("'" + path + "'", out);
    if (!d.ok) ADD_FAILURE() << "Pillow rejects the PNG: " << out;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string key;
        in >> key;
        // Reads integers up to the end of the current line, because each line has its own stream.
        auto ints = [&in] {
            std::vector<int> v;
            int x;
            while (in >> x) v.push_back(x);
            return v;
        };
        if (key == "mode") in >> d.mode;
        else if (key == "size") in >> d.width >> d.height;
        else if (key == "pixels") d.pixels = ints();
        else if (key == "palette") d.palette = ints();
        else if (key == "transparency") d.transparency = ints();
        else if (key == "text") {
            std::string name, value;
            in >> name >> value;
            // Text values arrive as hex because they may hold spaces and line ends, which would
            // break the word-wise reading. An empty value still creates an entry, so a test can
            // tell an empty text from an absent one.
            d.text[name] = unhex(value);
        }
    }
    return d;
}

// Also false when the pngcheck command cannot be found, since the shell then returns a nonzero
// status.
bool pngcheckAccepts(const std::string& path) {
    return std::system(("pngcheck -q '" + path + "' >/dev/null 2>&1").c_str()) == 0;
}

// Flattens the map to r, g, b, r, g, b, the layout in which palettes are compared.
std::vector<int> palette(const std::vector<Rgb>& map) {
    std::vector<int> v;
    for (const Rgb& c : map) v.insert(v.end(), {c.r, c.g, c.b});
    return v;
}

// Gives the same pixels on every call, with all values below colours. The product term keeps rows
// from being mere shifts of one another. colours must be 1 to 256 for the values to fit a byte.
Bytes patternPixels(int width, int height, int colours) {
    Bytes px;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) px.push_back(uint8_t((x * 7 + y * 13 + (x * y) / 5) % colours));
    return px;
}

// Red i and green 255 - i add up to an odd number and so are never equal, which means no entry is
// grey. All entries differ as well, through their red value, for n up to 256.
std::vector<Rgb> colourMap(int n) {
    std::vector<Rgb> map;
    for (int i = 0; i < n; ++i) map.push_back(Rgb{uint8_t(i), uint8_t(255 - i), uint8_t(i * 3)});
    return map;
}

// Gives each test its own directory and a fresh interlacing choice. convert() only reports the
// return code, for tests that expect failure or do their own checks; convertOk() also fills png_
// and chunks_, on which chunkData(), bitDepth(), colourType() and interlace() depend.
class GifToPngTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/gif2png-XXXXXX";
        // mkdtemp replaces the X characters in place, so the template has to be a writable array
        // and not a string literal.
        dir_ = mkdtemp(tmpl);
        path_ = dir_ + "/myFennicarAvater";
        gifConvertResetInterlace();
    }
    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

    int convert(const Bytes& gif) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the converter opens it. The converter puts the PNG at the same path, so
        // each conversion has to write the GIF again.
        std::ofstream(path_, std::ios::binary).write(reinterpret_cast<const char*>(gif.data()), long(gif.size()));
        return gifConvertPng(path_.c_str());
    }
    // Converts, expects success and checks the PNG with both independent tools.
    Decoded convertOk(const Bytes& gif) {
        EXPECT_EQ(0, convert(gif));
        png_ = readFile(path_);
        chunks_ = pngChunks(png_);
        EXPECT_TRUE(pngcheckAccepts(path_)) << "pngcheck rejects the PNG";
        return decodeWithPillow(path_);
    }
    // A missing chunk is reported as a failure here and returned as an empty string, so the caller
    // needs no null check.
    std::string chunkData(const std::string& type) const {
        const Chunk* c = findChunk(chunks_, type);
        if (!c) ADD_FAILURE() << "no " << type << " chunk";
        return c ? c->data : std::string();
    }
    // The first chunk is IHDR: width and height take bytes 0 to 7, then come bit depth at 8,
    // colour type at 9 and the interlace method at 12. With no chunks these give -1, which matches
    // no expected value.
    int bitDepth() const { return chunks_.empty() ? -1 : uint8_t(chunks_[0].data[8]); }
    int colourType() const { return chunks_.empty() ? -1 : uint8_t(chunks_[0].data[9]); }
    int interlace() const { return chunks_.empty() ? -1 : uint8_t(chunks_[0].data[12]); }

    std::string dir_, path_, png_;
    std::vector<Chunk> chunks_;
};

// The screen is as large as the frame. With the default transparent index of -1 no graphic control
// block is written at all. The bytes are copied out before the builder goes away.
Bytes singleImage(const std::vector<Rgb>& map, const ImageSpec& frame, int transparent = -1) {
    GifBuilder b;
    b.screen(frame.width, frame.height, map);
    if (transparent >= 0) b.graphicControl(0, false, 0, transparent);
    return b.image(frame).trailer().bytes();
}

TEST_F(GifToPngTest, TransparentIndexIsExchangedWithEntryZero) {
    ImageSpec frame = ImageSpec().sized(4, 2).with(Bytes{0, 1, 2, 3, 2, 2, 1, 0}).code(2);
    Decoded d = convertOk(singleImage(kFour, frame, 2));
    EXPECT_EQ("P", d.mode);
    EXPECT_EQ(3, colourType());
    EXPECT_EQ(2, bitDepth());
    EXPECT_EQ(palette({kFour[2], kFour[1], kFour[0], kFour[3]}), std::vector<int>(d.palette.begin(), d.palette.begin() + 12));
    // Indices 0 and 2 trade places in every pixel along with their palette entries, so the picture
    // looks the same while the transparent colour stands first. The tRNS chunk then needs a single
    // alpha byte.
    EXPECT_EQ((std::vector<int>{2, 1, 0, 3, 0, 0, 1, 2}), d.pixels);
    EXPECT_EQ(std::vector<int>{0}, d.transparency);
    ASSERT_NE(nullptr, findChunk(chunks_, "tRNS"));
    EXPECT_EQ(std::vector<int>{0}, bytesOf(chunkData("tRNS")));
    EXPECT_EQ(12u, chunkData("PLTE").size());
}

// The transparent index 3 is named in the graphic control block, but no pixel has it, so nothing
// is exchanged and the pixels keep their values.
TEST_F(GifToPngTest, UnusedTransparentIndexWritesNoTransparency) {
    ImageSpec frame = ImageSpec().sized(2, 1).with(Bytes{0, 1}).code(2);
    Decoded d = convertOk(singleImage(kFour, frame, 3));
    EXPECT_EQ(nullptr, findChunk(chunks_, "tRNS"));
    EXPECT_EQ((std::vector<int>{0, 1}), d.pixels);
}

struct GreyCase {
    const char* name;
    std::vector<Rgb> map;
    Bytes pixels;
    int depth;
    std::vector<int> decoded;  // what Pillow reports (samples scaled to 8 bits)
};

TEST_F(GifToPngTest, GreyPalettesBecomeGreyImagesOfTheSmallestDepth) {
    Bytes all16;
    std::vector<int> scaled16;
    for (int k = 0; k < 16; ++k) {
        all16.push_back(uint8_t(k));
        // A four-bit sample k stands for 255 * k / 15, which is 17 * k when scaled to eight bits.
        scaled16.push_back(17 * k);
    }
    // A grey ramp gets a low depth only if its values are exact steps at that depth: 17 for four
    // bits, 85 for two, 255 for one. The steps of 7 in the last case fit none of them and need
    // eight bits, so index 20 decodes as 140.
    const GreyCase cases[] = {
        {"16 steps of 17", greyRamp(16, 17), all16, 4, scaled16},
        {"black and white", {{0, 0, 0}, {255, 255, 255}}, {1, 0, 0, 1}, 1, {255, 0, 0, 255}},
        {"four steps of 85", greyRamp(4, 85), {3, 2, 1, 0}, 2, {255, 170, 85, 0}},
        {"greys off the ramps", greyRamp(32, 7), {0, 1, 2, 20}, 8, {0, 7, 14, 140}},
    };
    for (const GreyCase& c : cases) {
        SCOPED_TRACE(c.name);
        int w = int(c.pixels.size());
        // Picks the smallest code size that covers the map, but at least 2, the lowest GIF allows
        // even for two colours: 32 entries give 5.
        int code = 2;
        while ((size_t(1) << code) < c.map.size()) ++code;
        ImageSpec frame = ImageSpec().sized(w, 1).with(c.pixels).code(code);
        Decoded d = convertOk(singleImage(c.map, frame));
        EXPECT_EQ(0, colourType());
        EXPECT_EQ(c.depth, bitDepth());
        EXPECT_EQ(c.decoded, d.pixels);
        // The next case should not inherit the interlacing choice of this one.
        gifConvertResetInterlace();
    }
}

TEST_F(GifToPngTest, GreyValuesThatDoNotFitTheDepthStayAPalette) {
    // Two entries need one bit, but one-bit grey can only show 0 and 255. The value 100 would be
    // changed, so a palette has to hold it.
    std::vector<Rgb> map = {{0, 0, 0}, {100, 100, 100}};
    ImageSpec frame = ImageSpec().sized(2, 1).with(Bytes{1, 0}).code(2);
    Decoded d = convertOk(singleImage(map, frame));
    EXPECT_EQ(3, colourType());
    EXPECT_EQ(1, bitDepth());
    EXPECT_EQ((std::vector<int>{1, 0}), d.pixels);
    EXPECT_EQ(palette(map), std::vector<int>(d.palette.begin(), d.palette.begin() + 6));
}

TEST_F(GifToPngTest, GreyWithTransparencyUsesAGreyTransparentValue) {
    ImageSpec frame = ImageSpec().sized(4, 1).with(Bytes{0, 1, 2, 3}).code(2);
    Decoded d = convertOk(singleImage(greyRamp(4, 85), frame, 1));
    EXPECT_EQ(0, colourType());
    EXPECT_EQ(2, bitDepth());
    ASSERT_NE(nullptr, findChunk(chunks_, "tRNS"));
    // For grey images tRNS holds a two-byte sample at the image's own depth and not an alpha
    // value. Index 1 is grey 85, which is sample 1 at two bits.
    EXPECT_EQ((std::vector<int>{0, 1}), bytesOf(chunkData("tRNS")));
}

TEST_F(GifToPngTest, WithoutGlobalMapTheBuiltInColoursApply) {
    GifBuilder b;
    // An empty map leaves the global map flag clear, and the image has no local map either, so the
    // colours must come from the converter.
    b.screen(2, 1, {});
    Decoded d = convertOk(b.image(ImageSpec().sized(2, 1).with(Bytes{1, 0}).code(2)).trailer().bytes());
    EXPECT_EQ((std::vector<int>{0, 0, 0, 248, 248, 248}), std::vector<int>(d.palette.begin(), d.palette.begin() + 6));
    EXPECT_EQ((std::vector<int>{1, 0}), d.pixels);
}

TEST_F(GifToPngTest, OffsetsPhysicalSizeAndBackground) {
    struct Case {
        // Both offsets are nonzero only in the first case, and only there is an oFFs chunk
        // expected.
        int left, top;
        bool offs;
    } cases[] = {{3, 5, true}, {0, 10, false}, {10, 0, false}};
    for (const Case& c : cases) {
        // Makes a readable number from both offsets: 3 and 5 show as 305.
        SCOPED_TRACE(c.left * 100 + c.top);
        GifBuilder b;
        b.screen(20, 20, kFour, 3, 1);
        b.image(ImageSpec().at(c.left, c.top).sized(2, 1).with(Bytes{0, 1}).code(2)).trailer();
        Decoded d = convertOk(b.bytes());
        EXPECT_EQ(2, d.width);
        const Chunk* offs = findChunk(chunks_, "oFFs");
        ASSERT_EQ(c.offs, offs != nullptr);
        if (offs) {
            // Two four-byte numbers, high byte first, then a unit byte of 0, which means pixels.
            EXPECT_EQ((std::vector<int>{0, 0, 0, c.left, 0, 0, 0, c.top, 0}), bytesOf(offs->data));
        }
        const Chunk* phys = findChunk(chunks_, "pHYs");
        ASSERT_NE(nullptr, phys);
        // Aspect byte 1: a pixel is (1 + 15) / 64 as wide as it is high.
        EXPECT_EQ((std::vector<int>{0, 0, 0, 64, 0, 0, 0, 16, 0}), bytesOf(phys->data));
        ASSERT_NE(nullptr, findChunk(chunks_, "bKGD"));
        // The background is entry 3 although the pixels use just 0 and 1, so the palette has to
        // reach beyond the used colours.
        EXPECT_EQ(std::vector<int>{3}, bytesOf(chunkData("bKGD")));
        gifConvertResetInterlace();
    }
}

TEST_F(GifToPngTest, BackgroundEntryRaisesTheDepthToHoldThePalette) {
    // Pixels use entries 0..3 only, the background is entry 20.
    std::vector<Rgb> map = colourMap(32);
    GifBuilder b;
    b.screen(4, 1, map, 20);
    Decoded d = convertOk(b.image(ImageSpec().sized(4, 1).with(Bytes{0, 1, 2, 3}).code(5)).trailer().bytes());
    // The pixels alone would fit two bits, but index 20 needs five, and the next depth PNG offers
    // is eight. The palette is cut after the background entry, which makes 21 entries of three
    // bytes.
    EXPECT_EQ(8, bitDepth());
    EXPECT_EQ(21u * 3, chunkData("PLTE").size());
    EXPECT_EQ(std::vector<int>{20}, bytesOf(chunkData("bKGD")));
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), d.pixels);
}

TEST_F(GifToPngTest, BackgroundIndexFollowsTheTransparencyExchange) {
    GifBuilder b;
    b.screen(4, 1, kFour, 1).graphicControl(0, false, 0, 1);
    convertOk(b.image(ImageSpec().sized(4, 1).with(Bytes{0, 1, 2, 3}).code(2)).trailer().bytes());
    // Entry 1 (the background colour) now stands at index 0.
    EXPECT_EQ(std::vector<int>{0}, bytesOf(chunkData("bKGD")));
    // Compared as unsigned bytes because the green value is 200.
    EXPECT_EQ(palette({kFour[1]}), unsignedBytesOf(chunkData("PLTE").substr(0, 3)));
}

// Three frames of different size, place and content make it visible which one was written. The PNG
// takes the size of the last frame, 2 by 3, and not that of the 8 by 8 screen; the frame's
// position goes into oFFs.
TEST_F(GifToPngTest, AnimatedGifGivesItsLastFrame) {
    GifBuilder b;
    b.screen(8, 8, kFour);
    b.graphicControl(1, false, 10).image(ImageSpec().sized(8, 8).with(Bytes(64, 1)).code(2));
    b.graphicControl(1, false, 10).image(ImageSpec().at(1, 1).sized(3, 3).with(Bytes(9, 2)).code(2));
    b.graphicControl(1, false, 10).image(ImageSpec().at(2, 4).sized(2, 3).with(Bytes{0, 1, 2, 3, 3, 2}).code(2));
    Decoded d = convertOk(b.trailer().bytes());
    EXPECT_EQ(2, d.width);
    EXPECT_EQ(3, d.height);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 3, 2}), d.pixels);
    EXPECT_EQ((std::vector<int>{0, 0, 0, 2, 0, 0, 0, 4, 0}), bytesOf(chunkData("oFFs")));
    // Only the last frame's own graphic control travels with it.
    int gifg = 0;
    for (const Chunk& c : chunks_) gifg += c.type == "gIFg";
    EXPECT_EQ(1, gifg);
}

TEST_F(GifToPngTest, PrivateChunksAndTheirOrder) {
    GifBuilder b;
    b.screen(2, 2, kFour);
    // The sub-blocks are joined in gIFx without their length bytes: 11 for the identifier, then 3
    // and 1, which makes 15.
    b.extension(0xFF, {{'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'}, {1, 0, 0}, {7}});
    b.graphicControl(2, true, 0x0102, 3);
    b.image(ImageSpec().sized(2, 2).with(Bytes{0, 1, 2, 3}).code(2));
    b.comment({"after"});
    Decoded d = convertOk(b.trailer().bytes());
    // The comment follows the image in the GIF, so its tEXt chunk has to come after IDAT, while
    // the extensions before the image go ahead of it.
    EXPECT_EQ((std::vector<std::string>{"IHDR", "PLTE", "tRNS", "tEXt", "gIFx", "gIFg", "IDAT", "tEXt", "IEND"}),
              chunkTypes(chunks_));
    // The explicit length of 15 is needed because the data contain zero bytes, at which a plain C
    // string would end.
    EXPECT_EQ(std::string("NETSCAPE2.0\x01\x00\x00\x07", 15), chunkData("gIFx"));
    // Disposal 2, user input 1, then the delay 0x0102 high byte first, although the GIF stores its
    // low byte first.
    EXPECT_EQ((std::vector<int>{2, 1, 1, 2}), bytesOf(chunkData("gIFg")));
    EXPECT_EQ("gifconv version", d.text["Software"]);
    EXPECT_EQ("after", d.text["Comment"]);
}

// The converter has to fill in what a short block leaves out. With the transparency bit set and no
// index, index 0 is transparent; pixel 0 uses it, so tRNS appears, and exchanging entry 0 with
// itself leaves the pixels as they were. Where disposal, input flag and delay are all zero, no
// gIFg chunk is expected.
TEST_F(GifToPngTest, ShortGraphicControlBlockReadsMissingBytesAsZero) {
    struct Case {
        const char* name;
        Bytes block;
        std::vector<int> gifg;  // empty: no chunk
        bool transparent;
    } cases[] = {
        {"disposal only", {1 << 2}, {1, 0, 0, 0}, false},
        {"two bytes", {0, 5}, {0, 0, 0, 5}, false},
        {"transparency bit, index missing", {1}, {}, true},
        {"empty block", {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GifBuilder b;
        b.screen(2, 1, kFour);
        if (c.block.empty()) {
            // Written by hand because extension() with an empty block would add a zero length and
            // then the terminator, leaving a stray zero byte before the image.
            b.raw({'!', 0xF9, 0});
        } else {
            b.extension(0xF9, {c.block});
        }
        Decoded d = convertOk(b.image(ImageSpec().sized(2, 1).with(Bytes{0, 1}).code(2)).trailer().bytes());
        const Chunk* gifg = findChunk(chunks_, "gIFg");
        if (c.gifg.empty()) {
            EXPECT_EQ(nullptr, gifg);
        } else {
            ASSERT_NE(nullptr, gifg);
            EXPECT_EQ(c.gifg, bytesOf(gifg->data));
        }
        EXPECT_EQ(c.transparent, findChunk(chunks_, "tRNS") != nullptr);
        EXPECT_EQ((std::vector<int>{0, 1}), d.pixels);
        gifConvertResetInterlace();
    }
}

// The converter has to carry state across sub-blocks: a CR at the end of one and an LF at the
// start of the next count as a single line end. Characters move from code page 437 to Latin-1, and
// those without a counterpart become a similar plain one, such as a hyphen for 0xC4. A comment
// without sub-blocks still gives an empty text, and 510 characters are expected compressed, in
// zTXt.
TEST_F(GifToPngTest, CommentsAreTranslatedAndTheirLineEndsNormalised) {
    struct Case {
        const char* name;
        std::vector<std::string> blocks;
        std::string text;
        const char* chunk;
    } cases[] = {
        {"line ends across sub-blocks", {"a\r", "\nb\r", "c"}, "a\nb\nc", "tEXt"},
        {"CR at the very end", {"x\r\r"}, "x\n", "tEXt"},
        {"code page 437", {"\x81\xB0\x14\x15\xDB\xC4\xFF"}, "\xFC*\xB6\xA7 -\xA0", "tEXt"},
        {"no sub-block", {}, "", "tEXt"},
        {"long text", {std::string(255, 'q'), std::string(255, 'q')}, std::string(510, 'q'), "zTXt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GifBuilder b;
        b.screen(2, 1, kFour).comment(c.blocks);
        Decoded d = convertOk(b.image(ImageSpec().sized(2, 1).with(Bytes{0, 1}).code(2)).trailer().bytes());
        // Looked up before the comparison, as indexing the map would create an empty entry and
        // hide a missing comment.
        ASSERT_TRUE(d.text.count("Comment"));
        EXPECT_EQ(c.text, d.text["Comment"]);
        EXPECT_NE(nullptr, findChunk(chunks_, c.chunk));
        gifConvertResetInterlace();
    }
}

// With 256 colours the codes are 9 to 12 bits wide, so in one-byte sub-blocks every code crosses a
// block boundary. The other sizes put the boundaries at different bit positions, and the decoded
// pixels must not depend on them.
TEST_F(GifToPngTest, VeryShortSubBlocksDecode) {
    const int w = 96, h = 80;
    Bytes px = patternPixels(w, h, 256);
    std::vector<int> expected(px.begin(), px.end());
    for (int block : {1, 2, 3, 255}) {
        SCOPED_TRACE(block);
        GifBuilder b;
        b.screen(w, h, colourMap(256));
        Decoded d = convertOk(b.image(ImageSpec().sized(w, h).with(px).blocks(block)).trailer().bytes());
        EXPECT_EQ(expected, d.pixels);
        gifConvertResetInterlace();
    }
}

TEST_F(GifToPngTest, LargePictureRoundTrips) {
    // A width of 300 needs both bytes of the 16-bit size fields.
    const int w = 300, h = 211;
    Bytes px = patternPixels(w, h, 256);
    GifBuilder b;
    b.screen(w, h, colourMap(256));
    Decoded d = convertOk(b.image(ImageSpec().sized(w, h).with(px)).trailer().bytes());
    EXPECT_EQ(std::vector<int>(px.begin(), px.end()), d.pixels);
}

// Draws 40 pictures with varied maps, sizes, interlacing, sub-block lengths and transparency, and
// lets Pillow compare its own reading of each GIF with the PNG made from it. The fixed seed makes
// the run repeatable; adding, removing or reordering a draw changes all pictures after it.
TEST_F(GifToPngTest, RandomPicturesMatchPillowsOwnGifDecoding) {
    engine::Random::instance().seed(20261226);
    auto draw = [](uint32_t bound) { return int(engine::Random::instance().arc4randomUniform(bound)); };
    const std::string pairs = dir_ + "/pairs";
    ASSERT_EQ(0, std::system(("mkdir -p '" + pairs + "'").c_str()));
    for (int n = 0; n < 40; ++n) {
        SCOPED_TRACE(n);
        // One to eight bits, so maps of 2 to 256 entries.
        int bits = 1 + draw(8);
        int entries = 1 << bits;
        std::vector<Rgb> map;
        bool grey = draw(2) == 0;
        for (int i = 0; i < entries; ++i) {
            uint8_t v = uint8_t(draw(256));
            map.push_back(grey ? Rgb{v, v, v} : Rgb{v, uint8_t(draw(256)), uint8_t(draw(256))});
        }
        int w = 1 + draw(70), h = 1 + draw(70);
        Bytes px;
        int used = 1 + draw(uint32_t(entries));
        // Three pixels in four follow stripes, which give the compression repeated strings; the
        // rest are noise.
        for (int i = 0; i < w * h; ++i) px.push_back(uint8_t(draw(4) ? (i / (1 + draw(9))) % used : draw(uint32_t(used))));
        ImageSpec frame = ImageSpec().sized(w, h).interlace(draw(2) == 0).with(px).code(bits < 2 ? 2 : bits);
        frame.blocks(1 + draw(255));
        bool local = draw(3) == 0;
        GifBuilder b;
        // With a local map the global one is two equal dark greys, so a converter that used the
        // wrong map would give visibly different colours. The background is then 0, because other
        // random indices could lie outside those two entries.
        b.screen(w, h, local ? std::vector<Rgb>(2, Rgb{9, 9, 9}) : map, local ? 0 : draw(uint32_t(entries)));
        if (local) frame.localMap = map;
        if (draw(2)) b.graphicControl(0, false, 0, draw(uint32_t(entries)));
        Bytes gif = b.image(frame).trailer().bytes();
        std::string name = pairs + "/" + std::to_string(n);
        std::ofstream(name + ".gif", std::ios::binary).write(reinterpret_cast<const char*>(gif.data()), long(gif.size()));
        ASSERT_EQ(0, convert(gif));
        ASSERT_TRUE(pngcheckAccepts(path_));
        // The converted file is copied aside, since the next round overwrites path_. GIF and PNG
        // share their number as a name for the later comparison.
        ASSERT_EQ(0, std::system(("cp '" + path_ + "' '" + name + ".png'").c_str()));
    }
    std::string out;
    // One run of the script covers all pairs. It must report no difference and print 40 lines, so
    // a pair that was skipped is noticed too.
    ASSERT_TRUE(runProbe("--compare '" + pairs + "'", out)) << out;
    EXPECT_EQ(std::string::npos, out.find("differ")) << out;
    EXPECT_EQ(40, std::count(out.begin(), out.end(), '\n'));
}

// Strings copied from the pixels give what decoding value by value gives, for
// sound and damaged code streams alike.
TEST_F(GifToPngTest, CopiedStringsDecodeAsValueByValueDecodingDoes) {
    engine::Random::instance().seed(7);
    auto draw = [](uint32_t bound) { return int(engine::Random::instance().arc4randomUniform(bound)); };
    struct Result {
        int rc;
        std::string file, diagnostics;
    };
    // Converts under the chosen decoding mode and collects return code, file and messages. The
    // mode is set back to true before returning, so it does not carry over into later tests.
    auto run = [&](const Bytes& gif, bool runs) {
        gifConvertSetRunDecoding(runs);
        gifConvertResetInterlace();
        testing::internal::CaptureStderr();
        const int rc = convert(gif);
        std::string diagnostics = testing::internal::GetCapturedStderr();
        gifConvertSetRunDecoding(true);
        return Result{rc, readFile(path_), diagnostics};
    };
    // Counts the streams that still convert, damaged or not.
    int converted = 0;
    for (int n = 0; n < 400; ++n) {
        SCOPED_TRACE(n);
        const int bits = 2 + draw(7);
        const int mapBits = std::min(8, bits + draw(3));  // a map larger than the codes' colours, now and then
        const int w = 1 + draw(90), h = 1 + draw(90);
        const int used = 1 + draw(uint32_t(1 << bits));
        Bytes px;
        int v = draw(uint32_t(used));
        for (int i = 0; i < w * h; ++i) {
            if (draw(8) == 0) v = draw(uint32_t(used));  // long runs of one value, now and then another
            px.push_back(uint8_t(draw(6) ? v : draw(uint32_t(used))));
        }
        GifBuilder b;
        b.screen(w, h, colourMap(1 << mapBits));
        b.image(ImageSpec().sized(w, h).with(px).code(bits).blocks(1 + draw(255)));
        Bytes gif = b.trailer().bytes();
        // Skips 13 bytes of header and screen descriptor, the global map and the 10 bytes of the
        // image descriptor, and so lands on the minimum code size byte. A map of four colours
        // gives 13 + 12 + 10 = 35. Damage from here on can hit the code size, block lengths, codes
        // or trailer, but not the sizes and colours.
        const size_t dataStart = 13 + 3 * (size_t(1) << mapBits) + 10;
        // Damages up to three bytes. The XOR value is never 0, so each step really changes its
        // byte.
        for (int k = draw(4); k > 0; --k) gif[dataStart + size_t(draw(uint32_t(gif.size() - dataStart)))] ^= uint8_t(1 + draw(255));
        // One stream in five is also cut short, somewhere between the code size byte and the last
        // byte.
        if (draw(5) == 0) gif.resize(dataStart + size_t(draw(uint32_t(gif.size() - dataStart))));
        const Result copied = run(gif, true), walked = run(gif, false);
        ASSERT_EQ(walked.rc, copied.rc);
        ASSERT_EQ(walked.diagnostics, copied.diagnostics);
        // Files are compared only after success; for a failure the return code and the messages
        // have to agree.
        if (walked.rc == 0) {
            ++converted;
            ASSERT_EQ(walked.file, copied.file);
        }
    }
    // Guards against a test that passes because nearly everything fails in both modes.
    EXPECT_GT(converted, 100);
}

TEST_F(GifToPngTest, InterlacingFollowsTheFirstConversionOfTheRun) {
    // Eleven rows put at least one row in each of the four GIF passes and leave them of unequal
    // length.
    const int w = 5, h = 11;
    Bytes px = patternPixels(w, h, 4);
    std::vector<int> expected(px.begin(), px.end());
    auto gif = [&](bool interlaced) {
        GifBuilder b;
        b.screen(w, h, kFour);
        return b.image(ImageSpec().sized(w, h).interlace(interlaced).with(px).code(2))
            .trailer()
            .bytes();
    };
    // Each round resets the choice, converts one picture and then the opposite kind followed by
    // the first kind again. All three PNGs must have the interlacing of the first, and the decoded
    // pixels must be the same in every case, since interlacing only changes the order of storage.
    for (bool first : {false, true}) {
        SCOPED_TRACE(first);
        gifConvertResetInterlace();
        EXPECT_EQ(expected, convertOk(gif(first)).pixels);
        EXPECT_EQ(first ? 1 : 0, interlace());
        EXPECT_EQ(expected, convertOk(gif(!first)).pixels);
        EXPECT_EQ(first ? 1 : 0, interlace());
        EXPECT_EQ(expected, convertOk(gif(first)).pixels);
        EXPECT_EQ(first ? 1 : 0, interlace());
    }
}

// Every case has to return 1. Most start from the same good image, so that the named defect is the
// only reason to fail. The bogus block comes after a complete image, which shows that a good frame
// does not make up for a broken file structure.
TEST_F(GifToPngTest, FailedConversions) {
    ImageSpec good = ImageSpec().sized(2, 1).with(Bytes{0, 1}).code(2);
    ImageSpec code12 = good;
    code12.minCodeSize = 12;
    ImageSpec noWidth = ImageSpec().sized(0, 3).code(2);
    // Code size 3 lets index 6 through as a colour, but the map has four entries.
    ImageSpec badIndex = ImageSpec().sized(2, 1).with(Bytes{0, 6}).code(3);
    struct Case {
        const char* name;
        Bytes gif;
    } cases[] = {
        {"missing trailer", GifBuilder().screen(2, 1, kFour).image(good).bytes()},
        {"LZW minimum code size 12", GifBuilder().screen(2, 1, kFour).image(code12).trailer().bytes()},
        {"no image", GifBuilder().screen(2, 1, kFour).comment({"x"}).trailer().bytes()},
        {"not a GIF", {'P', 'N', 'G', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, ';'}},
        {"short magic", {'G', 'I'}},
        {"short screen", {'G', 'I', 'F', '8', '9', 'a', 1, 0}},
        {"short colour map", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x81, 0, 0, 1, 2, 3}},
        {"unknown extension", GifBuilder().screen(2, 1, kFour).extension(0x42, {{1}}).image(good).trailer().bytes()},
        {"bogus block", GifBuilder().screen(2, 1, kFour).image(good).raw({'x'}).trailer().bytes()},
        {"last image refused by libpng", GifBuilder().screen(2, 1, kFour).image(noWidth).trailer().bytes()},
        {"only image outside its map", GifBuilder().screen(2, 1, kFour).image(badIndex).trailer().bytes()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(1, convert(c.gif));
    }
    EXPECT_EQ(1, gifConvertPng((dir_ + "/missing").c_str()));
}

// The return code depends on the last image, so a refused frame before it does no harm. The same
// kind of frame standing last is a failure in the test above.
TEST_F(GifToPngTest, EarlierBrokenFramesDoNotSpoilTheLast) {
    GifBuilder b;
    b.screen(4, 4, kFour);
    b.image(ImageSpec().sized(0, 4).code(2));  // libpng refuses this frame
    b.image(ImageSpec().sized(2, 1).with(Bytes{3, 2}).code(2));
    Decoded d = convertOk(b.trailer().bytes());
    EXPECT_EQ((std::vector<int>{3, 2}), d.pixels);
}

TEST_F(GifToPngTest, FrameWhoseDataEndEarlyIsDroppedAndReadingGoesOn) {
    GifBuilder b;
    b.screen(4, 4, kFour);
    // Six pixels of data for a 4 x 4 frame: the end code comes before the last pixel.
    b.image(ImageSpec().sized(4, 4).with(Bytes{1, 2, 3, 1, 2, 3}).code(2));
    b.image(ImageSpec().sized(3, 1).with(Bytes{3, 0, 3}).code(2));
    // Capturing starts before the conversion because the message about the broken frame is the
    // proof that it was noticed and not silently padded.
    testing::internal::CaptureStderr();
    Decoded d = convertOk(b.trailer().bytes());
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("partial data of a broken image"));
    EXPECT_EQ((std::vector<int>{3, 0, 3}), d.pixels);
}

TEST_F(GifToPngTest, AnEndCodeRightAfterAClearCodeEndsTheImageData) {
    // Minimum code size 3 (clear code 8, end code 9, four-bit codes) with a map of
    // 16 colours, so the end code would fit the map as a colour.
    struct Case {
        const char* name;
        int width;
        // The low half of a byte comes first, so 0x98 is code 8 followed by code 9.
        Bytes codes;  // packed four-bit codes
    } cases[] = {
        {"clear, end", 1, {0x98}},
        {"clear, 1, clear, end", 2, {0x18, 0x98}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GifBuilder b;
        b.screen(4, 1, colourMap(16));
        // A good frame goes first. If 9 were taken as a colour, it would supply the missing last
        // pixel of the second frame, which would then count as complete and replace this one in
        // the result.
        b.image(ImageSpec().sized(3, 1).with(Bytes{3, 0, 3}).code(3));
        // The image is written by hand because lzwEncode() cannot produce these codes. After the
        // separator come left, top, width and height, low byte first, then the flags, the minimum
        // code size 3 and the length of the only sub-block.
        Bytes frame{',', 0, 0, 0, 0, uint8_t(c.width), 0, 1, 0, 0, 3, uint8_t(c.codes.size())};
        frame.insert(frame.end(), c.codes.begin(), c.codes.end());
        frame.push_back(0);
        b.raw(frame);
        testing::internal::CaptureStderr();
        Decoded d = convertOk(b.trailer().bytes());
        // Ends the capture; the messages themselves are not checked here.
        testing::internal::GetCapturedStderr();
        EXPECT_EQ((std::vector<int>{3, 0, 3}), d.pixels) << "the broken frame is dropped";
        gifConvertResetInterlace();
    }
}

TEST_F(GifToPngTest, StreamWithoutLeadingClearCodeDecodes) {
    // Codes 1, 2 and the end code 5, three bits each, with no clear code first.
    GifBuilder b;
    // Packed lowest bit first, the codes add up to 1 + (2 << 3) + (5 << 6) = 0x151, stored as
    // 0x51, 0x01.
    b.screen(2, 1, kFour).raw({',', 0, 0, 0, 0, 2, 0, 1, 0, 0, 2, 2, 0x51, 0x01, 0});
    Decoded d = convertOk(b.trailer().bytes());
    EXPECT_EQ((std::vector<int>{1, 2}), d.pixels);
}

TEST_F(GifToPngTest, TooLargeImageIsOutOfMemory) {
    GifBuilder b;
    b.screen(1, 1, kFour);
    // The frame claims 65535 * 65535 pixels, over four thousand million, while the file holds data
    // for just one. The failure must therefore come from the claimed size.
    b.image(ImageSpec().sized(65535, 65535).with(Bytes{0}).code(2));
    testing::internal::CaptureStderr();
    EXPECT_EQ(1, convert(b.trailer().bytes()));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("gifconv: fatal error, out of memory\n"));
}

TEST_F(GifToPngTest, FramesAndExtensionsBeyondTheMemoryLimitAreOutOfMemory) {
    // At one byte a pixel, five frames take 40500 of the 65536 bytes. Eight take 64800, so that
    // case goes over only if more than the pixels is counted; keep this in mind when changing the
    // sizes. The 300 comments hold 76500 bytes of text.
    const size_t limit = 64 * 1024;
    struct Case {
        const char* name;
        int frames;
        int comments;
        int result;
    } cases[] = {
        {"frames within the limit", 5, 0, 0},
        {"frames beyond the limit", 8, 0, 1},
        {"comments beyond the limit", 1, 300, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GifBuilder b;
        b.screen(90, 90, kFour);
        for (int i = 0; i < c.frames; ++i) b.image(ImageSpec().sized(90, 90).with(Bytes(8100, uint8_t(i % 4))).code(2));
        for (int i = 0; i < c.comments; ++i) b.comment({std::string(255, 'c')});
        gifConvertSetMemoryLimit(limit);
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.result, convert(b.trailer().bytes()));
        bool oom = testing::internal::GetCapturedStderr().find("gifconv: fatal error, out of memory\n") != std::string::npos;
        // Set back before the checks, so the limit does not reach the next case or another test.
        gifConvertSetMemoryLimit(0);
        EXPECT_EQ(c.result == 1, oom);
        gifConvertResetInterlace();
    }
}

TEST_F(GifToPngTest, FailedWriteOfTheLastPngIsAFailure) {
    GifBuilder b;
    b.screen(64, 64, colourMap(256));
    Bytes gif = b.image(ImageSpec().sized(64, 64).with(patternPixels(64, 64, 256))).trailer().bytes();
    // The GIF is written here, before the limit applies, because its colour map alone is larger
    // than 512 bytes.
    std::ofstream(path_, std::ios::binary).write(reinterpret_cast<const char*>(gif.data()), long(gif.size()));
    // The PNG outgrows a 512-byte file size limit.
    auto convertUnderLimit = [this] {
        // The default action of this signal would kill the process. When it is ignored, the write
        // fails with an error that the converter can report.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit;
        limit.rlim_cur = limit.rlim_max = 512;
        setrlimit(RLIMIT_FSIZE, &limit);
        // Hands the converter's return code on as the exit status and leaves without running exit
        // handlers.
        _exit(gifConvertPng(path_.c_str()));
    };
    // The statement runs in a child process, so neither the file size limit nor the ignored signal
    // affects the tests that follow. The pattern is matched against the child's standard error.
    EXPECT_EXIT(convertUnderLimit(), testing::ExitedWithCode(1), "Write Error|File too large");
}

}  // namespace
