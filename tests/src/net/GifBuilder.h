#pragma once
// Builds small GIF files byte by byte for the converter's tests and benchmark.
#include <cstdint>
#include <string>
#include <vector>

namespace giftest {

struct Rgb {
    uint8_t r, g, b;
};

using Bytes = std::vector<uint8_t>;

// LZW code stream of a GIF image (clear code first, end code last).
Bytes lzwEncode(const Bytes& pixels, int minCodeSize);
// Splits data into sub-blocks of at most blockSize bytes and adds the terminator.
Bytes subBlocks(const Bytes& data, int blockSize = 255);

struct ImageSpec {
    int left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    std::vector<Rgb> localMap;  // empty: use the global map; else a power of two, 2..256
    Bytes pixels;               // rows top to bottom; stored in GIF four-pass order when interlaced
    int minCodeSize = 8;
    int blockSize = 255;

    ImageSpec& at(int l, int t) { left = l; top = t; return *this; }
    ImageSpec& sized(int w, int h) { width = w; height = h; return *this; }
    ImageSpec& interlace(bool on) { interlaced = on; return *this; }
    ImageSpec& with(Bytes px) { pixels = std::move(px); return *this; }
    ImageSpec& code(int m) { minCodeSize = m; return *this; }
    ImageSpec& blocks(int n) { blockSize = n; return *this; }
};

class GifBuilder {
public:
    explicit GifBuilder(const char* version = "89a");
    // The logical screen; an empty map means no global map (its size must be a power of two).
    GifBuilder& screen(int width, int height, const std::vector<Rgb>& globalMap, int background = 0,
                       int aspect = 0);
    GifBuilder& graphicControl(int disposal, bool userInput, int delay, int transparent = -1);
    // Any extension, its data given as whole sub-blocks (each at most 255 bytes).
    GifBuilder& extension(uint8_t label, const std::vector<Bytes>& blocks);
    GifBuilder& comment(const std::vector<std::string>& blocks);
    GifBuilder& image(const ImageSpec& frame);
    GifBuilder& raw(const Bytes& bytes);
    GifBuilder& trailer();
    const Bytes& bytes() const { return out_; }

private:
    void put16(int v);
    Bytes out_;
};

// Rows of an image in the GIF four-pass order.
Bytes interlaceRows(const Bytes& pixels, int width, int height);

std::vector<Rgb> greyRamp(int entries, int step);

}  // namespace giftest
